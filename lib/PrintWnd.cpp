/*
 * Turns widgets into pixmaps by grabbing a rectangle cut to the widget, and prints a pixmap by
 * fitting it with PictureFit and handing it to a PicturePrinter found by dynamic_cast. CaptureForm
 * limits the grab to what the parents' rectangles and the virtual desktop leave visible; the other
 * captures take a given rectangle or the whole widget.
 */
#include "PrintWnd.h"

#include <QApplication>
#include <QClipboard>
#include <QScreen>
#include <QWidget>

#include "FormWidget.h"
#include "LibError.h"
#include "PictureFit.h"
#include "PicturePrinter.h"

namespace {

// The part of `w` that its parents and its screen let be seen, in the coordinates of `w`.
QRect VisiblePart(const QWidget* w) {
    // The rectangles are intersected in global coordinates, and the result is moved back into the
    // widget's own coordinates at the end.
    QRect visible(w->mapToGlobal(QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p != nullptr; p = p->parentWidget())
        visible &= QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
    // virtualGeometry spans the whole virtual desktop the screen belongs to, so a form spread over
    // several screens keeps every visible part.
    if (const QScreen* screen = w->screen())
        visible &= screen->virtualGeometry();
    return visible.translated(-w->mapToGlobal(QPoint(0, 0)));
}

QPixmap Grab(QWidget* w, const QRect& part) {
    // The rectangle is cut to the widget first. Example: (-10, -10, 50, 50) on a 100×100 widget
    // grabs (0, 0, 40, 40), and a rectangle wholly off the widget gives a null pixmap.
    const QRect kept = part & w->rect();
    return kept.isEmpty() ? QPixmap() : w->grab(kept);
}

}  // namespace

QPixmap PrintWnd::CaptureWindow(QWidget* wnd, bool client, int leftSrc, int topSrc, int widthSrc,
                                int heightSrc) {
    if (wnd == nullptr)
        throw LibError(ErrNo::InvalidCall);
    QWidget* source = client ? FormWidget::Client(wnd) : wnd;
    return Grab(source, QRect(leftSrc, topSrc, widthSrc, heightSrc));
}

QPixmap PrintWnd::CaptureForm(QWidget* frmSrc) {
    QWidget* form = FormWidget::Require(frmSrc);
    return Grab(form, VisiblePart(form));
}

QPixmap PrintWnd::CaptureClient(QWidget* frmSrc) {
    QWidget* client = FormWidget::Client(FormWidget::Require(frmSrc));
    return Grab(client, client->rect());
}

QPixmap PrintWnd::CaptureActiveWindow() {
    QWidget* active = QApplication::activeWindow();
    return active ? Grab(active, active->rect()) : QPixmap();
}

bool PrintWnd::CopyToClipboard(const QPixmap& picture) {
    if (picture.isNull())
        return false;
    QGuiApplication::clipboard()->setPixmap(picture);
    return true;
}

PrintWnd& PrintWndInstance() {
    static PrintWnd instance;
    return instance;
}

void PrintWnd::PrintPictureToFitPage(QObject* prn, const QPixmap& pic) {
    // Any QObject may be passed, a null one included; only an object that also derives from
    // PicturePrinter is accepted, and anything else raises PrinterRequired.
    auto* printer = dynamic_cast<PicturePrinter*>(prn);
    if (printer == nullptr)
        throw LibError(ErrNo::PrinterRequired);
    // An empty pixmap has zero size, so ToPage raises InvalidCall before anything is printed.
    const PictureFit fit =
        PictureFit::ToPage(QSizeF(pic.size()), printer->PrintableArea(false), printer->PrintableArea(true));
    printer->PrintPicture(pic.toImage(), fit.target, fit.landscape);
}
