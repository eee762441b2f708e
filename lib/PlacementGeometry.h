#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// The geometry of keeping a window on screen, without any window: which screen a rectangle belongs
// to, and where it must go to be seen whole there. Areas are the screens' available geometries (or,
// for a child of a multiple-document frame, the frame's area).
namespace PlacementGeometry {

// The area that holds the largest part of `rect`; the first area when none holds any of it; an empty
// rectangle when there is no area at all.
QRect BestArea(const QRect& rect, const QList<QRect>& areas);

// `rect` moved, and when `resizable` shrunk, so that it lies wholly inside `area`. A rectangle that
// cannot be shrunk and is larger than the area is put at the area's top left corner, so that its
// title stays reachable. An empty area changes nothing.
QRect FitInside(const QRect& rect, const QRect& area, bool resizable);

// FitInside the best area: a window restored there is never off-screen.
QRect KeepOnScreens(const QRect& rect, const QList<QRect>& areas, bool resizable);

// The top left corner that centres `size` in `area`.
QPoint Centred(const QSize& size, const QRect& area);

}  // namespace PlacementGeometry
