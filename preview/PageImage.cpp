/*
 * Shows one page of a PreviewDocument scaled to the widget's width by replaying its operations,
 * draws a frame over it, and emits DoubleClicked on a double click.
 */
#include "PageImage.h"

#include <QMouseEvent>
#include <QPainter>

#include "PageReplay.h"
#include "PreviewDocument.h"

PageImage::PageImage(QWidget* parent) : QWidget(parent) {
    // Allowed because paintEvent fills the whole rect first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PageImage::SetPage(const PreviewDocument* document, int index) {
    document_ = document;
    index_ = index;
    update();
}

void PageImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (document_ && index_ >= 0 && index_ < document_->PageCount()) {
        const PreviewPage& page = document_->Page(index_);
        // Pixels per millimetre come from the width; the scaled printable corner is the drawing
        // origin.
        const double k = width() / page.Geometry().sheetMm.width();
        ReplayPage(page, document_->Resources(), painter, k, page.Geometry().printableMm.topLeft() * k);
    }
    painter.setPen(QColor(60, 60, 60));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void PageImage::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    emit DoubleClicked();
}
