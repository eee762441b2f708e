/*
 * Helpers that build a window's controls through NewControl, so each control gets its objectName
 * and, where one is given, its text number as tag. They also set bold fonts, wire the Cancel/OK
 * pair and resolve menu captions.
 */
#include "WindowControls.h"

#include <QAction>
#include <QFont>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "Global.h"

void SetBold(QWidget* control, qreal scale) {
    QFont font = control->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * scale);
    control->setFont(font);
}

QLineEdit* NewPasswordBox(QWidget* parent, const QString& name) {
    auto* box = NewControl<QLineEdit>(parent, name);
    box->setEchoMode(QLineEdit::Password);
    return box;
}

void NewCancelOkButtons(QWidget* parent, QPushButton* (&buttons)[2], const std::function<void(int)>& click) {
    // Button 0 gets text number 12 and button 1 gets 15. The lambda captures i by value, so each
    // button reports its own index to click.
    const int captions[2] = {12, 15};
    for (int i = 0; i < 2; ++i) {
        buttons[i] = NewControl<QPushButton>(parent, QString("cmdBoutons_%1").arg(i), captions[i]);
        QObject::connect(buttons[i], &QPushButton::clicked, parent, [click, i] { click(i); });
    }
    buttons[1]->setDefault(true);
}

QAction* NewMenuItem(QWidget* window, QMenu* menu, const QString& name, const QString& shortcut) {
    auto* item = new QAction(name, window);
    item->setObjectName(name);
    if (!shortcut.isEmpty())
        item->setShortcut(QKeySequence(shortcut));
    menu->addAction(item);
    return item;
}

QString MenuCaptionOr(const QString& name) {
    bool found = false;
    // MenuCaption reports through found whether the texts have a caption. Without one, the item's
    // name itself is returned, for example "mnuFileQuit".
    const QString caption = MenuCaption(name, &found);
    return found ? caption : name;
}
