/*
 * Paints each toolbar icon on a transparent 48-pixel pixmap with antialiasing, choosing the
 * drawing by key. Navigation keys draw filled blue triangles, with a bar for the first and last
 * pages. Zoom keys draw a magnifier, and the remaining keys draw a printer or a red cross. An
 * unknown key gives a blank, transparent icon.
 */
#include "ViewerIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int kSize = 48;  // drawn large, shown at the toolbar's size

// The triangle spans from 10 px to 10 px short of the bottom, with its tip at mid-height on the
// side it points to.
QPainterPath triangle(bool pointsRight, qreal left, qreal right) {
    QPainterPath path;
    if (pointsRight) {
        path.moveTo(left, 10);
        path.lineTo(right, kSize / 2.0);
        path.lineTo(left, kSize - 10);
    } else {
        path.moveTo(right, 10);
        path.lineTo(left, kSize / 2.0);
        path.lineTo(right, kSize - 10);
    }
    path.closeSubpath();
    return path;
}

void magnifier(QPainter& p, int sign) {
    p.setPen(QPen(QColor(40, 40, 40), 5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(QColor(220, 235, 250));
    p.drawEllipse(QPointF(20, 20), 13, 13);
    p.drawLine(QPointF(30, 30), QPointF(42, 42));
    // A sign of 0 draws a plain lens. Any nonzero sign adds the minus bar, and a positive sign
    // adds the vertical bar that makes a plus.
    if (sign != 0) {
        p.drawLine(QPointF(13, 20), QPointF(27, 20));
        if (sign > 0)
            p.drawLine(QPointF(20, 13), QPointF(20, 27));
    }
}

void printer(QPainter& p) {
    p.setPen(QPen(QColor(40, 40, 40), 3));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(14, 6, 20, 14));
    p.setBrush(QColor(150, 150, 150));
    p.drawRoundedRect(QRectF(6, 18, 36, 16), 3, 3);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(14, 28, 20, 14));
}

}  // namespace

QIcon ViewerIcon(const QString& key) {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor arrow(30, 90, 170);
    p.setPen(Qt::NoPen);
    p.setBrush(arrow);
    if (key == "First") {
        p.drawRect(QRectF(8, 10, 6, kSize - 20));
        p.drawPath(triangle(false, 16, 38));
    } else if (key == "Previous") {
        p.drawPath(triangle(false, 12, 36));
    } else if (key == "Next") {
        p.drawPath(triangle(true, 12, 36));
    } else if (key == "Last") {
        p.drawPath(triangle(true, 10, 32));
        p.drawRect(QRectF(34, 10, 6, kSize - 20));
    } else if (key == "Print") {
        printer(p);
    } else if (key == "Zoom") {
        magnifier(p, 0);
    } else if (key == "ZoomPlus") {
        magnifier(p, 1);
    } else if (key == "ZoomMinus") {
        magnifier(p, -1);
    } else if (key == "Close") {
        p.setPen(QPen(QColor(170, 30, 30), 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12, 12), QPointF(36, 36));
        p.drawLine(QPointF(36, 12), QPointF(12, 36));
    }
    // Painting is ended before the pixmap is handed to the icon.
    p.end();
    return QIcon(pixmap);
}
