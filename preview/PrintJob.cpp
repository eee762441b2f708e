#include "PrintJob.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <fcntl.h>
#include <unistd.h>

#include "PageReplay.h"
#include "PreviewPage.h"
#include "PrinterDevices.h"
#include "RunTimeError.h"

namespace {

constexpr const char* kSource = "Preview21";

QPageLayout::Orientation orientationOf(const PageGeometry& g) {
    return g.orientation == ePrtOrientLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// The sheet of a page as a page layout without margins: the sheet's portrait size and its orientation.
QPageLayout sheetLayout(const PageGeometry& g) {
    QSizeF portrait = g.sheetMm;
    if (portrait.width() > portrait.height())
        portrait.transpose();
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter), orientationOf(g), QMarginsF(0, 0, 0, 0));
}

void syncFolder(const QString& path) {
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

// A device with pages: where a job's pages are painted.
class PrintJob::Output {
public:
    virtual ~Output() = default;
    // Starts the next page (the first included) with the sheet of `page` and gives its painter.
    virtual QPainter& StartPage(const PageGeometry& page, bool first) = 0;
    // Device pixels per millimetre, and where the device's own origin lies on the sheet (mm).
    virtual double PxPerMm() const = 0;
    virtual QPointF DeviceOriginMm() const = 0;
    virtual void Finish() = 0;
    virtual void Cancel() = 0;
};

namespace {

class PdfOutput : public PrintJob::Output {
public:
    PdfOutput(const QString& fileName, const QString& title) : file_(fileName) {
        if (fileName.isEmpty())
            throw RunTimeError(ErrNo::BadFileName, kSource, "no file name for the PDF device");
        if (!file_.open(QIODevice::WriteOnly))
            throw RunTimeError(ErrNo::PathFileAccess, kSource,
                               (fileName + ": " + file_.errorString()).toStdString());
        writer_ = std::make_unique<QPdfWriter>(&file_);
        writer_->setTitle(title);
        writer_->setCreator(QStringLiteral("Tavo"));
    }
    ~PdfOutput() override { Cancel(); }

    QPainter& StartPage(const PageGeometry& page, bool first) override {
        writer_->setPageLayout(sheetLayout(page));
        if (first) {
            if (!painter_.begin(writer_.get()))
                throw RunTimeError(ErrNo::PathFileAccess, kSource, (file_.fileName() + ": cannot start the PDF").toStdString());
        } else if (!writer_->newPage()) {
            throw RunTimeError(ErrNo::PathFileAccess, kSource, (file_.fileName() + ": cannot add a page").toStdString());
        }
        return painter_;
    }
    double PxPerMm() const override { return writer_->resolution() / 25.4; }
    QPointF DeviceOriginMm() const override { return {0.0, 0.0}; }

    void Finish() override {
        if (painter_.isActive())
            painter_.end();
        writer_.reset();
        const bool synced = file_.error() == QFileDevice::NoError && file_.flush() && ::fsync(file_.handle()) == 0;
        if (!synced || !file_.commit()) {
            const QString why = file_.errorString();
            file_.cancelWriting();
            throw RunTimeError(ErrNo::PathFileAccess, kSource, (file_.fileName() + ": " + why).toStdString());
        }
        syncFolder(file_.fileName());
    }
    void Cancel() override {
        if (painter_.isActive())
            painter_.end();
        writer_.reset();
        if (file_.isOpen())
            file_.cancelWriting();
    }

private:
    QSaveFile file_;
    std::unique_ptr<QPdfWriter> writer_;
    QPainter painter_;
};

class PrinterOutput : public PrintJob::Output {
public:
    PrinterOutput(const QString& deviceName, const QString& title)
        : printer_(QPrinterInfo::printerInfo(deviceName), QPrinter::HighResolution), name_(deviceName) {
        if (printer_.printerName() != deviceName)
            throw RunTimeError(ErrNo::PrinterError, kSource, (deviceName + ": no such printer").toStdString());
        printer_.setDocName(title);
        printer_.setFullPage(false);
    }
    ~PrinterOutput() override { Cancel(); }

    QPainter& StartPage(const PageGeometry& page, bool first) override {
        printer_.setPageOrientation(orientationOf(page));
        if (first) {
            if (!painter_.begin(&printer_))
                throw RunTimeError(ErrNo::PrinterError, kSource, (name_ + ": the printer refused the job").toStdString());
        } else if (!printer_.newPage()) {
            throw RunTimeError(ErrNo::PrinterError, kSource, (name_ + ": the printer refused a page").toStdString());
        }
        return painter_;
    }
    double PxPerMm() const override { return printer_.resolution() / 25.4; }
    QPointF DeviceOriginMm() const override {
        return printer_.pageLayout().paintRect(QPageLayout::Millimeter).topLeft();
    }

    void Finish() override {
        if (painter_.isActive() && !painter_.end())
            throw RunTimeError(ErrNo::PrinterError, kSource, (name_ + ": the job could not be sent").toStdString());
        if (printer_.printerState() == QPrinter::Error)
            throw RunTimeError(ErrNo::PrinterError, kSource, (name_ + ": the job could not be sent").toStdString());
        done_ = true;
    }
    void Cancel() override {
        if (done_)
            return;
        if (painter_.isActive()) {
            printer_.abort();
            painter_.end();
        }
        done_ = true;
    }

private:
    QPrinter printer_;
    QString name_;
    QPainter painter_;
    bool done_ = false;
};

}  // namespace

PrintJob::PrintJob(const QString& deviceName, const QString& title, const QString& pdfFileName)
    : deviceName_(deviceName) {
    if (PrinterDevices::IsPdfDevice(deviceName))
        output_ = std::make_unique<PdfOutput>(pdfFileName, title);
    else
        output_ = std::make_unique<PrinterOutput>(deviceName, title);
}

PrintJob::~PrintJob() {
    Cancel();
}

void PrintJob::AddPage(const PreviewPage& page, const PageResources& resources) {
    if (!output_)
        throw RunTimeError(ErrNo::PrinterError, kSource, "the print job is closed");
    try {
        QPainter& painter = output_->StartPage(page.Geometry(), pages_ == 0);
        const double k = output_->PxPerMm();
        const QPointF origin = (page.Geometry().printableMm.topLeft() - output_->DeviceOriginMm()) * k;
        ReplayPage(page, resources, painter, k, origin);
        ++pages_;
    } catch (...) {
        Cancel();
        throw;
    }
}

void PrintJob::Finish() {
    if (!output_)
        throw RunTimeError(ErrNo::PrinterError, kSource, "the print job is closed");
    std::unique_ptr<Output> output = std::move(output_);
    output->Finish();
}

void PrintJob::Cancel() {
    if (output_) {
        output_->Cancel();
        output_.reset();
    }
}

bool PrintJob::IsOpen() const {
    return output_ != nullptr;
}

int PrintJob::PagesSent() const {
    return pages_;
}
