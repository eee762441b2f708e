/*
 * Prints each picture as its own one-page job on the named device: PrintPicture fills a fresh
 * PreviewDocument with the device, orientation, PDF file name and title, paints the picture into
 * the target rectangle and ends the document, while PrintableArea reports the device's printable
 * size for the chosen orientation.
 */
#include "DevicePrinter.h"

#include "PreviewDocument.h"
#include "PrinterDevices.h"

DevicePrinter::DevicePrinter(const QString& deviceName, QObject* parent)
    : QObject(parent), deviceName_(deviceName) {}

QSizeF DevicePrinter::PrintableArea(bool landscape) const {
    return PrinterDevices::Geometry(deviceName_, landscape ? ePrtOrientLandscape : ePrtOrientPortrait)
        .printableMm.size();
}

void DevicePrinter::PrintPicture(const QImage& picture, const QRectF& target, bool landscape) {
    PreviewDocument document;
    document.setOutput(ePrtDestPrinter);
    document.setPrinterDeviceName(deviceName_);
    document.setPrinterOrientation(landscape ? ePrtOrientLandscape : ePrtOrientPortrait);
    document.setPdfFileName(pdfFileName_);
    document.setDocTitle(docTitle_);
    document.StartDoc();
    document.PaintPicture(picture, target.x(), target.y(), target.width(), target.height());
    document.EndDoc();
}
