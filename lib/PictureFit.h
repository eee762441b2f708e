#pragma once

#include <QRectF>
#include <QSizeF>

// Where a picture goes when it is printed fitted to the page: in landscape when it is wider than
// tall, else in portrait; at the top left corner of the printable area, as large as that area allows
// while keeping the picture's proportions. Sizes in any one unit (the printer's).
struct PictureFit {
    bool landscape = false;
    QRectF target;  // in the printable area of the chosen orientation, from its top left corner

    // The fit of `picture` on a page whose printable area is `portraitArea` in portrait and
    // `landscapeArea` in landscape. A picture or an area without surface (a side of zero or less)
    // raises LibError 5 (invalid call) instead of dividing by zero.
    static PictureFit ToPage(const QSizeF& picture, const QSizeF& portraitArea, const QSizeF& landscapeArea);
};
