/*
 * Chooses the orientation from the picture's shape, then scales the picture by the smaller of the
 * two area-to-picture ratios so that both sides fit.
 */
#include "PictureFit.h"

#include <algorithm>

#include "LibError.h"

namespace {

bool HasSurface(const QSizeF& size) {
    return size.width() > 0 && size.height() > 0;
}

}  // namespace

PictureFit PictureFit::ToPage(const QSizeF& picture, const QSizeF& portraitArea,
                              const QSizeF& landscapeArea) {
    PictureFit fit;
    // A square picture is not wider than tall, so it goes in portrait.
    fit.landscape = picture.width() > picture.height();
    const QSizeF area = fit.landscape ? landscapeArea : portraitArea;
    if (!HasSurface(picture) || !HasSurface(area))
        throw LibError(ErrNo::InvalidCall);
    // Example: a 400×300 picture in a 270×180 landscape area gives ratios 0.675 and 0.6, so the
    // scale is 0.6 and the target is 240×180.
    const double scale = std::min(area.width() / picture.width(), area.height() / picture.height());
    fit.target = QRectF(0, 0, picture.width() * scale, picture.height() * scale);
    return fit;
}
