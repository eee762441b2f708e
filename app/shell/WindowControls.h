#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QAction;
class QMenu;

class QLineEdit;
class QPushButton;

// Creation of a window's controls: each control carries its name as objectName (an indexed control
// `cmdBoutons(1)` is named "cmdBoutons_1") and its text number, when it has one, as property `tag`.

template <class W>
W* NewControl(QWidget* parent, const QString& name, int tag = 0) {
    auto* control = new W(parent);
    control->setObjectName(name);
    if (tag != 0)
        control->setProperty("tag", tag);
    return control;
}

// Bold type, `scale` times the control's size.
void SetBold(QWidget* control, qreal scale = 1.0);

// A password entry, masked with "*".
QLineEdit* NewPasswordBox(QWidget* parent, const QString& name);

// The pair `cmdBoutons(0)` Cancel (text 12) and `cmdBoutons(1)` OK (text 15, the default button);
// a click calls `click` with the button's index.
void NewCancelOkButtons(QWidget* parent, QPushButton* (&buttons)[2], const std::function<void(int)>& click);

// A menu item of a window's own menu bar: named `name` (its caption until the texts are applied), with
// `shortcut` when one is given, added at the end of `menu`.
QAction* NewMenuItem(QWidget* window, QMenu* menu, const QString& name, const QString& shortcut = {});

// The caption of a menu item in the user's language, or its name when the texts have none.
QString MenuCaptionOr(const QString& name);
