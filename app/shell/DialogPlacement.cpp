/*
 * An application-wide event filter places each top-level QDialog on its first Show. It measures
 * the dialog's content and frame border, asks PlacedDialogGeometry for a rectangle centred on the
 * owner or the screen, and applies it. A dynamic property marks the dialog, so later shows leave
 * it where the user moved it.
 */
#include "DialogPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QScreen>
#include <algorithm>

namespace {

constexpr const char* kPlaced = "tavoDialogPlaced";

QRect availableAround(const QWidget* widget) {
    // Falls back to the primary screen when the widget has none yet; no screen at all gives an
    // empty rectangle, and placement is then skipped.
    const QScreen* screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void place(QDialog* dialog) {
    // Marked before any early return, so each dialog is tried only once, even when no screen is
    // found.
    dialog->setProperty(kPlaced, true);
    const QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    const QRect available = availableAround(owner ? owner : dialog);
    if (available.isEmpty())
        return;
    // The largest of the size hint, the minimum size hint and the minimum size.
    const QSize content =
        dialog->sizeHint().expandedTo(dialog->minimumSizeHint()).expandedTo(dialog->minimumSize());
    // A hidden owner counts as none, so the dialog is centred on the screen.
    const QRect ownerFrame = owner && owner->isVisible() ? owner->frameGeometry() : QRect();
    // move() places the frame; the frame's border, when the system has told it, counts in the size.
    const QSize border = dialog->frameGeometry().size() - dialog->geometry().size();
    const QRect target = PlacedDialogGeometry(content + border, ownerFrame, available);
    dialog->resize(target.size() - border);
    dialog->move(target.topLeft());
}

class DialogPlacementFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* dialog = qobject_cast<QDialog*>(watched);
            if (dialog && dialog->isWindow() && !dialog->property(kPlaced).toBool())
                place(dialog);
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

QRect PlacedDialogGeometry(QSize content, QRect owner, QRect available) {
    // Content larger than the screen is cut to fit, so the clamps below can always keep it whole.
    const QSize size = content.boundedTo(available.size());
    const QPoint centre = owner.isValid() ? owner.center() : available.center();
    QRect target(QPoint(), size);
    target.moveCenter(centre);
    // Whole on the screen: pushed in from the right and bottom edges first, then the left and top.
    target.moveLeft(
        std::max(available.left(), std::min(target.left(), available.right() - size.width() + 1)));
    // Example: available top 0 and bottom 1079, height 400, centred top 900: min(900, 1079-400+1 =
    // 680) = 680, then max(0, 680) = 680.
    target.moveTop(std::max(available.top(), std::min(target.top(), available.bottom() - size.height() + 1)));
    return target;
}

QObject* InstallDialogPlacement(QApplication& app) {
    auto* filter = new DialogPlacementFilter(&app);
    app.installEventFilter(filter);
    return filter;
}
