#pragma once

#include <QRectF>
#include <QSizeF>

#include "PrintConstants.h"

// Where a page lies on its sheet, in millimetres: the whole sheet, and the device's printable area
// inside it. Positions on a page are measured from the printable area's top left corner.
struct PageGeometry {
    QSizeF sheetMm{210.0, 297.0};
    QRectF printableMm{0.0, 0.0, 210.0, 297.0};
    int orientation = ePrtOrientPortrait;

    // Sheet height over sheet width: how the viewer keeps the page's proportions.
    double Aspect() const { return sheetMm.height() / sheetMm.width(); }

    friend bool operator==(const PageGeometry& a, const PageGeometry& b) {
        return a.sheetMm == b.sheetMm && a.printableMm == b.printableMm && a.orientation == b.orientation;
    }
};
