#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>

// A printer as the function library sees it: the printable area of its page in either orientation,
// and a page printed with one picture on it. The library's picture printing (PrintWnd) works on any
// object that is one; the preview library's printer layer provides it for every device it offers
// (DevicePrinter).
class PicturePrinter {
public:
    virtual ~PicturePrinter() = default;

    // The printable area of a page, in millimetres, in landscape or in portrait.
    virtual QSizeF PrintableArea(bool landscape) const = 0;
    // Prints one page in that orientation with `picture` drawn in `target` (millimetres from the
    // printable area's top left corner). Errors of the device reach the caller.
    virtual void PrintPicture(const QImage& picture, const QRectF& target, bool landscape) = 0;

protected:
    PicturePrinter() = default;
    PicturePrinter(const PicturePrinter&) = default;
    PicturePrinter& operator=(const PicturePrinter&) = default;
};
