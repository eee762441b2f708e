/*
 * Streams a print job's pages onto one output device, either a PDF written through an atomic
 * temporary file or an installed printer, chosen from the device name when the job is built.
 * PrintJob owns one Output behind a pointer. AddPage starts a device page, computes the offset
 * from the device origin to the page's printable corner, and replays the page with its resources
 * through the painter. Finish closes the job and hands the result over. Cancel, a failed page, or
 * destroying an unfinished job discards everything painted so far. After any of these the pointer
 * is null, and further pages are refused as a closed job.
 */
#include "PrintJob.h"

#include <QIODevice>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include "AtomicFileWriter.h"
#include "FileError.h"
#include "PageReplay.h"
#include "PreviewPage.h"
#include "PrinterDevices.h"
#include "RunTimeError.h"

namespace {

constexpr const char* kSource = "Preview21";

// Any orientation value other than landscape, including ePrtOrientNoChange, becomes portrait.
QPageLayout::Orientation orientationOf(const PageGeometry& g) {
    return g.orientation == ePrtOrientLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// The sheet of a page as a page layout without margins: the sheet's portrait size and its orientation.
QPageLayout sheetLayout(const PageGeometry& g) {
    // Forces the size to portrait and lets the orientation turn it: a 297 x 210 mm landscape sheet
    // becomes a 210 x 297 page size with Landscape orientation.
    QSizeF portrait = g.sheetMm;
    if (portrait.width() > portrait.height())
        portrait.transpose();
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter), orientationOf(g), QMarginsF(0, 0, 0, 0));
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

// The PDF writer's device: every byte goes to the atomic writer's temporary file.
class AtomicFileDevice : public QIODevice {
public:
    explicit AtomicFileDevice(const QString& path) : writer_(path) {}

    // The temporary file is opened first, then the device is marked open write-only; the PDF
    // writer needs both.
    bool Begin() { return writer_.Open() && open(QIODevice::WriteOnly); }
    bool Commit() { return writer_.Commit(); }
    void Abandon() { writer_.Abandon(); }
    const AtomicFileWriter::Failure& Error() const { return writer_.Error(); }
    // Reports the device as sequential, since it only appends to the temporary file and has no
    // random access.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        // A failed write returns -1 to the PDF writer; the failure's details stay in the atomic
        // writer for pdfFailure.
        return writer_.Write(data, size_t(size)) ? size : -1;
    }

private:
    AtomicFileWriter writer_;
};

[[noreturn]] void pdfFailure(const AtomicFileWriter::Failure& failure, const QString& path) {
    // Uses the path the failure names, or the job's file when it names none. System failures map
    // their error number through FileError, and any other kind becomes a path/file access error.
    const QString file = failure.path.isEmpty() ? path : failure.path;
    const long number = failure.kind == AtomicFileWriter::Failure::Kind::System
                            ? FileError::Number(failure.error, file, false)
                            : ErrNo::PathFileAccess;
    throw RunTimeError(number, kSource, (file + ": " + failure.description).toStdString());
}

class PdfOutput : public PrintJob::Output {
public:
    // An empty name is rejected before anything is opened. The writer is created only once the
    // temporary file is open.
    PdfOutput(const QString& fileName, const QString& title) : fileName_(fileName), file_(fileName) {
        if (fileName.isEmpty())
            throw RunTimeError(ErrNo::BadFileName, kSource, "no file name for the PDF device");
        if (!file_.Begin())
            pdfFailure(file_.Error(), fileName_);
        // writer_ is declared after file_, so it is destroyed first and never outlives the device
        // it writes to.
        writer_ = std::make_unique<QPdfWriter>(&file_);
        writer_->setTitle(title);
        writer_->setCreator(QStringLiteral("Tavo"));
    }
    ~PdfOutput() override { Cancel(); }

    QPainter& StartPage(const PageGeometry& page, bool first) override {
        // The layout is set before the painter begins or a new page is started, so each page gets
        // its own sheet and orientation.
        writer_->setPageLayout(sheetLayout(page));
        if (first) {
            if (!painter_.begin(writer_.get()))
                failed();
        } else if (!writer_->newPage()) {
            failed();
        }
        return painter_;
    }
    double PxPerMm() const override { return writer_->resolution() / 25.4; }
    // PDF layouts have zero margins, so the device origin is the sheet's corner.
    QPointF DeviceOriginMm() const override { return {0.0, 0.0}; }

    void Finish() override {
        if (painter_.isActive())
            painter_.end();
        // Destroying the writer before the commit means nothing reaches the device after the file
        // is put in place.
        writer_.reset();
        // A write error recorded during painting fails the job even when the painter and the
        // writer reported success.
        if (file_.Error().Failed() || !file_.Commit())
            pdfFailure(file_.Error(), fileName_);
        // Marks the output done so the destructor's Cancel does nothing. If Finish throws, done_
        // stays false and destruction abandons the temporary file.
        done_ = true;
    }
    void Cancel() override {
        if (done_)
            return;
        if (painter_.isActive())
            painter_.end();
        writer_.reset();
        file_.Abandon();
        done_ = true;
    }

private:
    [[noreturn]] void failed() {
        // Prefers the file error the atomic writer recorded, which names the cause, over the
        // generic message below.
        if (file_.Error().Failed())
            pdfFailure(file_.Error(), fileName_);
        throw RunTimeError(ErrNo::PathFileAccess, kSource,
                           (fileName_ + ": the PDF cannot be written").toStdString());
    }

    QString fileName_;
    AtomicFileDevice file_;
    std::unique_ptr<QPdfWriter> writer_;
    QPainter painter_;
    bool done_ = false;
};

class PrinterOutput : public PrintJob::Output {
public:
    PrinterOutput(const QString& deviceName, const QString& title)
        : printer_(QPrinterInfo::printerInfo(deviceName), QPrinter::HighResolution), name_(deviceName) {
        // An unknown name gives a null printer info, whose printer name does not match, so the job
        // is refused here.
        if (printer_.printerName() != deviceName)
            throw RunTimeError(ErrNo::PrinterError, kSource,
                               (deviceName + ": no such printer").toStdString());
        printer_.setDocName(title);
        // With full page off, the painter's origin is the corner of the printable area, which
        // DeviceOriginMm reports.
        printer_.setFullPage(false);
    }
    ~PrinterOutput() override { Cancel(); }

    QPainter& StartPage(const PageGeometry& page, bool first) override {
        // Only the orientation is set; the paper size stays the printer's own.
        printer_.setPageOrientation(orientationOf(page));
        if (first) {
            if (!painter_.begin(&printer_))
                throw RunTimeError(ErrNo::PrinterError, kSource,
                                   (name_ + ": the printer refused the job").toStdString());
        } else if (!printer_.newPage()) {
            throw RunTimeError(ErrNo::PrinterError, kSource,
                               (name_ + ": the printer refused a page").toStdString());
        }
        return painter_;
    }
    double PxPerMm() const override { return printer_.resolution() / 25.4; }
    QPointF DeviceOriginMm() const override {
        return printer_.pageLayout().paintRect(QPageLayout::Millimeter).topLeft();
    }

    void Finish() override {
        // end() returning false, or the printer ending in its error state, means the spooled job
        // was not sent.
        if (painter_.isActive() && !painter_.end())
            throw RunTimeError(ErrNo::PrinterError, kSource,
                               (name_ + ": the job could not be sent").toStdString());
        if (printer_.printerState() == QPrinter::Error)
            throw RunTimeError(ErrNo::PrinterError, kSource,
                               (name_ + ": the job could not be sent").toStdString());
        done_ = true;
    }
    void Cancel() override {
        if (done_)
            return;
        if (painter_.isActive()) {
            // Aborting before ending discards the spooled job instead of sending it.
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
    // pdfFailure's file name is used only by the PDF device; a printer uses its device name.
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
        // The first page is the one that begins the painter, signalled by no page having been
        // counted yet.
        QPainter& painter = output_->StartPage(page.Geometry(), pages_ == 0);
        const double k = output_->PxPerMm();
        // Maps millimetres on the page to device pixels. With a printer at 600 dpi, k is about
        // 23.62; a printable corner at (10, 8) mm and a device origin at (5, 5) mm give an origin
        // of (118.1, 70.9) px.
        const QPointF origin = (page.Geometry().printableMm.topLeft() - output_->DeviceOriginMm()) * k;
        ReplayPage(page, resources, painter, k, origin);
        // Counted only after the replay succeeds, so PagesSent never includes a failed page.
        ++pages_;
    } catch (...) {
        // Any failure closes the whole job, leaving nothing, and rethrows; later calls then throw
        // "the print job is closed".
        Cancel();
        throw;
    }
}

void PrintJob::Finish() {
    if (!output_)
        throw RunTimeError(ErrNo::PrinterError, kSource, "the print job is closed");
    // The output leaves the job before Finish runs, so the job is closed even if Finish throws. In
    // that case the local pointer's destructor cancels the output.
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
