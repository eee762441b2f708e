/*
 * Decides what counts as a form, and gives a form's client widget, the areas it may occupy, and
 * whether it can be resized. A QMdiSubWindow counts as an MDI child only while it is not a window
 * of its own. For such a child, Areas returns its parent's rect, which uses the same coordinates
 * as the child's geometry().
 */
#include "FormWidget.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>

#include "LibError.h"

namespace FormWidget {

bool IsMdiChild(const QWidget* f) {
    // A sub-window that has become a window of its own is not a child; Require still accepts it as
    // a top-level window.
    return qobject_cast<const QMdiSubWindow*>(f) != nullptr && !f->isWindow();
}

QWidget* Require(QWidget* f) {
    if (f == nullptr || !(f->isWindow() || IsMdiChild(f)))
        throw LibError(ErrNo::FormRequired);
    return f;
}

QWidget* Client(QWidget* f) {
    QWidget* inner = nullptr;
    if (auto* main = qobject_cast<QMainWindow*>(f))
        inner = main->centralWidget();
    else if (auto* child = qobject_cast<QMdiSubWindow*>(f))
        inner = child->widget();
    // When there is no inner widget (no central widget set, or some other kind of window), the
    // form itself is the client.
    return inner ? inner : f;
}

QList<QRect> Areas(const QWidget* f) {
    if (IsMdiChild(f))
        return {f->parentWidget()->rect()};
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) areas.append(screen->availableGeometry());
    return areas;
}

bool Resizable(const QWidget* f) {
    return f->minimumSize() != f->maximumSize();
}

}  // namespace FormWidget
