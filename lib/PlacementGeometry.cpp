/*
 * BestArea picks the area that shares the most surface with the rectangle, FitInside moves (and
 * may shrink) the rectangle into one area, and KeepOnScreens chains the two. Centred is a separate
 * helper. Every function works on plain rectangles only.
 */
#include "PlacementGeometry.h"

#include <algorithm>

namespace PlacementGeometry {

namespace {

qint64 AreaOf(const QRect& r) {
    // An empty intersection, including one from disjoint rectangles, counts as 0 rather than a
    // negative product.
    return r.isEmpty() ? 0 : qint64(r.width()) * r.height();
}

// The start of a segment of `length` kept inside [areaStart, areaStart + areaLength).
int KeepInside(int start, int length, int areaStart, int areaLength) {
    // A segment as long as the area or longer starts at the area's start; otherwise it is clamped.
    // Example: start 900 and length 300 in [0, 1000) give 700.
    if (length >= areaLength)
        return areaStart;
    return std::clamp(start, areaStart, areaStart + areaLength - length);
}

}  // namespace

QRect BestArea(const QRect& rect, const QList<QRect>& areas) {
    if (areas.isEmpty())
        return {};
    QRect best = areas.first();
    qint64 bestShared = AreaOf(rect.intersected(best));
    for (const QRect& area : areas) {
        const qint64 shared = AreaOf(rect.intersected(area));
        // Only a strictly larger share replaces the current best, so ties keep the earlier area,
        // and the first area stays when no area holds any part of the rectangle.
        if (shared > bestShared) {
            best = area;
            bestShared = shared;
        }
    }
    return best;
}

QRect FitInside(const QRect& rect, const QRect& area, bool resizable) {
    if (area.isEmpty())
        return rect;
    QSize size = rect.size();
    // Only a resizable rectangle shrinks; a fixed one keeps its size, and KeepInside then puts it
    // at the area's start on each axis where it is too big.
    if (resizable)
        size = size.boundedTo(area.size());
    return {KeepInside(rect.x(), size.width(), area.x(), area.width()),
            KeepInside(rect.y(), size.height(), area.y(), area.height()), size.width(), size.height()};
}

QRect KeepOnScreens(const QRect& rect, const QList<QRect>& areas, bool resizable) {
    return FitInside(rect, BestArea(rect, areas), resizable);
}

QPoint Centred(const QSize& size, const QRect& area) {
    // Integer halving; a size larger than the area gives a corner left of or above the area.
    return {area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2};
}

}  // namespace PlacementGeometry
