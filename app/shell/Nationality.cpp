/*
 * Applies translated texts to a window by walking its QObject tree. Each object's tag property is
 * looked up through a TextSource and written to the text, title or tooltip that fits its Qt class.
 * Tab controls take one text for each entry of their tabTags list. The walk does not enter any
 * child that is itself a TavoWindow. ApplyNationalityToAllWindows first collects every TavoWindow
 * and then calls the Nationality of each.
 */
#include "Nationality.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include "ErrorHandling.h"
#include "Global.h"
#include "TavoWindow.h"

namespace {

// Objects of any other class keep their text even when they carry a tag.
void setControlText(QObject* control, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* frame = qobject_cast<QGroupBox*>(control))
        frame->setTitle(text);
    else if (auto* menu = qobject_cast<QMenu*>(control))
        menu->setTitle(text);
    else if (auto* action = qobject_cast<QAction*>(control))
        action->setText(text);
}

void setControlToolTip(QObject* control, const QString& tip) {
    if (auto* widget = qobject_cast<QWidget*>(control))
        widget->setToolTip(tip);
    else if (auto* action = qobject_cast<QAction*>(control))
        action->setToolTip(tip);
}

void setTabTexts(QObject* control, const TextSource& texts) {
    const QStringList tags = control->property("tabTags").toStringList();
    auto* bar = qobject_cast<QTabBar*>(control);
    auto* tabs = qobject_cast<QTabWidget*>(control);
    // Entries beyond the control's tab count are skipped, and an empty entry leaves that tab's
    // text unchanged.
    for (qsizetype i = 0; i < tags.size(); ++i) {
        if (tags[i].isEmpty())
            continue;
        if (bar && i < bar->count())
            bar->setTabText(int(i), texts.text(tags[i]));
        if (tabs && i < tabs->count())
            tabs->setTabText(int(i), texts.text(tags[i]));
    }
}

void applyToControl(QObject* control, bool withToolTips, const TextSource& texts) {
    const QString tag = TagOf(control);
    if (!tag.isEmpty()) {
        setControlText(control, texts.text(tag));
        if (withToolTips)
            setControlToolTip(control, texts.toolTip(tag));
    }
    setTabTexts(control, texts);
}

// Controls of `parent`, depth first, without entering another TavoWindow: it has its own Nationality.
void applyToChildren(QObject* parent, bool withToolTips, const TextSource& texts) {
    for (QObject* child : parent->children()) {
        if (dynamic_cast<TavoWindow*>(child))
            continue;
        applyToControl(child, withToolTips, texts);
        applyToChildren(child, withToolTips, texts);
    }
}

QString windowName(const QWidget* window) {
    // A window with no objectName is named by its class, so its errors read like
    // "QDialog.Nationality".
    return window->objectName().isEmpty() ? QString(window->metaObject()->className()) : window->objectName();
}

}  // namespace

QString TagOf(const QObject* control) {
    // An integer property converts to its decimal text, and a missing property gives an empty
    // string.
    return control->property("tag").toString();
}

void SetTabTags(QObject* tabControl, const QStringList& tags) {
    tabControl->setProperty("tabTags", tags);
}

TextSource StoreTexts() {
    return TextSource{[](const QString& tag) { return GetText(tag); },
                      [](const QString& tag) { return GetToolTip(tag); }};
}

void ApplyNationality(QWidget* window, bool withToolTips) {
    ApplyNationality(window, withToolTips, StoreTexts());
}

void ApplyNationality(QWidget* window, bool withToolTips, const TextSource& texts) {
    // The caption and the whole walk run inside one trap named after the window.
    TrappedCall(windowName(window) + ".Nationality", [&] {
        const QString tag = TagOf(window);
        if (!tag.isEmpty())
            window->setWindowTitle(texts.text(tag));
        applyToChildren(window, withToolTips, texts);
    });
}

void ApplyNationalityToAllWindows() {
    // Collected before any call and held by QPointer, so a window deleted during an earlier
    // Nationality call is skipped rather than reached through a dangling pointer.
    QList<QPointer<QWidget>> windows;
    for (QWidget* widget : QApplication::allWidgets())
        if (dynamic_cast<TavoWindow*>(widget))
            windows.append(widget);
    for (const QPointer<QWidget>& widget : windows)
        if (widget)
            dynamic_cast<TavoWindow*>(widget.data())->Nationality();
}
