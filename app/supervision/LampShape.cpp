/*
 * A fixed 18 by 18 round widget whose fill follows its LampColour and which repaints only when
 * that colour changes.
 */
#include "LampShape.h"

#include <QPainter>

LampShape::LampShape(QWidget* parent) : QWidget(parent) {
    setFixedSize(sizeHint());
}

void LampShape::setColour(LampColour colour) {
    // No repaint when the colour is unchanged.
    if (colour == colour_)
        return;
    colour_ = colour;
    update();
}

QColor LampShape::Fill(LampColour colour) {
    switch (colour) {
        case LampColour::Grey:
            return QColor(160, 160, 160);
        case LampColour::Red:
            return QColor(255, 0, 0);
        case LampColour::Yellow:
            break;
    }
    // Yellow, and any value outside the enum, fall through to yellow.
    return QColor(255, 255, 0);
}

void LampShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Fill(colour_));
    // Inset by one pixel so the one-pixel black outline is not clipped.
    painter.drawEllipse(rect().adjusted(1, 1, -1, -1));
}
