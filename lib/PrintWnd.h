#pragma once

#include <QPixmap>

class QObject;
class QWidget;

// Pictures of the program's own windows, drawn by the windows themselves (QWidget::grab): what they
// show, without the window manager's frame and without what may cover them. A picture is a QPixmap.
// PrintWndInstance() is the one instance the process shares.
//
// Printing a picture fitted to the page is PictureFit (the computation) on a PicturePrinter (the
// preview library's printer layer does the printing itself).
class PrintWnd {
public:
    // The rectangle (leftSrc, topSrc, widthSrc, heightSrc) of the widget, or of its client area
    // (FormWidget::Client) when `client` is true, in that widget's pixels and cut to it. A null
    // picture when nothing of the rectangle lies on it. A null widget raises LibError 5.
    QPixmap CaptureWindow(QWidget* wnd, bool client, int leftSrc, int topSrc, int widthSrc, int heightSrc);
    // The part of the form that lies inside its screen (and inside its frame's area for a child
    // window). Raises LibError 1024 when frmSrc is not a form.
    QPixmap CaptureForm(QWidget* frmSrc);
    // The form's client area: a main window's central widget, a child window's widget. Raises LibError
    // 1024 when frmSrc is not a form.
    QPixmap CaptureClient(QWidget* frmSrc);
    // The program's active window, whole; a null picture when none of its windows is active.
    QPixmap CaptureActiveWindow();

    // Puts the picture on the clipboard; false for a null picture.
    bool CopyToClipboard(const QPixmap& picture);

    // Prints the picture alone on one page of the printer `prn`: in landscape when it is wider than
    // tall, else in portrait, at the top left corner of the printable area, as large as the area allows
    // while keeping its proportions (PictureFit). Raises LibError 1025 when `prn` is not a printer (a
    // PicturePrinter), LibError 5 for a picture without surface, and the printer's own errors.
    void PrintPictureToFitPage(QObject* prn, const QPixmap& pic);
};

PrintWnd& PrintWndInstance();
