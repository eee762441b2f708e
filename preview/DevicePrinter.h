#pragma once

#include <QObject>
#include <QString>

#include "PicturePrinter.h"

// A device of the printer layer (PrinterDevices: an installed printer or the "PDF file" device) as
// the function library's printer, what PrintWnd::PrintPictureToFitPage prints on. Each picture is
// one job of one page, written whole or not at all like every job (PrintJob.h); the PDF device writes
// PdfFileName().
class DevicePrinter : public QObject, public PicturePrinter {
    Q_OBJECT

public:
    explicit DevicePrinter(const QString& deviceName, QObject* parent = nullptr);

    QString DeviceName() const { return deviceName_; }
    QString PdfFileName() const { return pdfFileName_; }
    void setPdfFileName(const QString& path) { pdfFileName_ = path; }
    // The title of the jobs.
    QString DocTitle() const { return docTitle_; }
    void setDocTitle(const QString& title) { docTitle_ = title; }

    QSizeF PrintableArea(bool landscape) const override;
    void PrintPicture(const QImage& picture, const QRectF& target, bool landscape) override;

private:
    QString deviceName_;
    QString pdfFileName_;
    QString docTitle_;
};
