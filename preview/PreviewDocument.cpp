/*
 * Records drawing into pages and either stores them for the viewer (preview output) or sends each
 * finished page to a print job (printer output). A document runs StartDoc, then drawing and
 * NewPage calls, then EndDoc, with an optional handler raised before and after each page break;
 * the pen state is saved around these handlers, and inPageEvent_ stops page breaks from nesting
 * inside them. Coordinates are given in scale units that map onto the millimetres of the printable
 * area of the current device and orientation. Fonts, styles and pictures are kept in resources_,
 * shared by every stored page and by the printer page.
 */
#include "PreviewDocument.h"

#include <QPixmap>
#include <cmath>

#include "PrintJob.h"
#include "PrinterDevices.h"
#include "RunTimeError.h"
#include "ScaleModes.h"

namespace {

constexpr const char* kSource = "Preview21";

[[noreturn]] void invalidValue(const char* what) {
    throw RunTimeError(ErrNo::InvalidPropertyValue, kSource, what);
}

}  // namespace

// The pen state a page handler may change; it is put back afterwards so that the handler's drawing
// settings do not carry over into the body.
struct PreviewDocument::SavedPen {
    FontSpec font;
    QColor foreColor, fillColor;
    int fillStyle, drawMode, drawStyle, drawWidth;
};

PreviewDocument::SavedPen PreviewDocument::savePen() const {
    return SavedPen{font_, foreColor_, fillColor_, fillStyle_, drawMode_, drawStyle_, drawWidth_};
}

void PreviewDocument::restorePen(const SavedPen& saved) {
    font_ = saved.font;
    foreColor_ = saved.foreColor;
    fillColor_ = saved.fillColor;
    fillStyle_ = saved.fillStyle;
    drawMode_ = saved.drawMode;
    drawStyle_ = saved.drawStyle;
    drawWidth_ = saved.drawWidth;
}

// The geometry is applied before the scale mode so that setScaleMode can derive the scale from the
// printable area. The empty first page means there is always a last page to draw on.
PreviewDocument::PreviewDocument(QObject* parent) : QObject(parent) {
    font_ = PrinterDevices::DefaultFont();
    orientation_ = PrinterDevices::DefaultOrientation();
    deviceName_ = PrinterDevices::DefaultDeviceName();
    pages_.emplace_back();
    applyGeometry(PrinterDevices::Geometry(deviceName_, orientation_));
    setScaleMode(ScaleModes::kMillimetres);
    resetSurface();
}

PreviewDocument::~PreviewDocument() = default;

// --- Document -----------------------------------------------------------------------------------

void PreviewDocument::Clear() {
    // A fresh page with the current geometry replaces every stored one. The tables stay while an
    // open job or an unflushed printer page may still refer to their positions.
    pages_.clear();
    pages_.emplace_back(geometry_);
    if (!job_ && printerPage_.IsEmpty())
        resources_.Clear();
    page_ = 0;
    emit PagesCleared();
}

void PreviewDocument::StartDoc() {
    // A job left open by an earlier document is cancelled before anything else, in either output
    // mode.
    abandonJob();
    if (output_ == ePrtDestPrinter) {
        printerPage_.Clear();
        applyGeometry(PrinterDevices::Geometry(deviceName_, orientation_));
        printerPage_.SetGeometry(geometry_);
        openJob();
    } else {
        Clear();
        resetSurface();
    }
    // The first page counts as page 1 and its after-new-page handler runs here; the pen it finds
    // afterwards is the one in place before StartDoc.
    guarded([&] {
        const SavedPen saved = savePen();
        page_ = 1;
        raisePageEvent(afterNewPage_, page_);
        restorePen(saved);
        currentX_ = marginLeft_;
        currentY_ = marginTop_;
    });
}

void PreviewDocument::NewPage(int newOrientation) {
    // A handler that asks for a new page is ignored; otherwise the page break would recurse into
    // itself.
    if (inPageEvent_ > 0)
        return;
    guarded([&] {
        if (newOrientation != ePrtOrientNoChange)
            orientation_ = newOrientation;
        const SavedPen saved = savePen();
        // The before-page handler still draws on the page being finished.
        raisePageEvent(beforeNewPage_, page_);
        if (output_ == ePrtDestPreview) {
            page().Compact();
            pages_.emplace_back(geometry_);
            emit PageAdded(int(pages_.size()));
            restorePen(saved);
            ++page_;
            // This runs after the new page is appended: resetSurface then clears that empty page
            // and gives it the new orientation's geometry, leaving the finished page as it was.
            setPrinterOrientation(orientation_);
        } else {
            restorePen(saved);
            // After the flush the printer page is empty, so the resetSurface called through
            // setPrinterOrientation gives it the new sheet.
            flushPrinterPage();
            ++page_;
            setPrinterOrientation(orientation_);
        }
        raisePageEvent(afterNewPage_, page_);
        restorePen(saved);
        currentX_ = marginLeft_;
        currentY_ = marginTop_;
    });
}

void PreviewDocument::EndDoc(bool) {
    if (inPageEvent_ > 0)
        return;
    guarded([&] {
        raisePageEvent(beforeNewPage_, page_);
        if (output_ == ePrtDestPrinter) {
            flushPrinterPage();
            if (job_) {
                // The job is moved out first, so job_ is already null if Finish throws and guarded
                // has no job to cancel.
                std::unique_ptr<PrintJob> job = std::move(job_);
                job->Finish();
            }
        } else {
            page().Compact();
            // Page 0 means no page is being drawn; the viewer reacts to DocumentEnded by showing
            // the first page.
            page_ = 0;
            emit DocumentEnded();
        }
    });
}

void PreviewDocument::KillDoc() {
    if (output_ != ePrtDestPrinter)
        return;
    abandonJob();
    printerPage_.Clear();
}

void PreviewDocument::PrintStoredPages() {
    // A separate job prints every stored page against the shared tables, leaving any job_ in
    // progress alone.
    PrintJob job(deviceName_, docTitle_, pdfFileName_);
    for (const PreviewPage& stored : pages_) job.AddPage(stored, resources_);
    job.Finish();
}

void PreviewDocument::AdoptPages(PreviewDocument& built) {
    if (&built == this)
        return;
    abandonJob();
    printerPage_.Clear();
    // Pages and tables move together, since the page positions refer to these tables.
    pages_ = std::move(built.pages_);
    resources_ = std::move(built.resources_);
    if (pages_.empty())
        pages_.emplace_back(built.geometry_);
    deviceName_ = built.deviceName_;
    orientation_ = built.orientation_;
    geometry_ = built.geometry_;
    docTitle_ = built.docTitle_;
    scaleMode_ = built.scaleMode_;
    scaleLeft_ = built.scaleLeft_;
    scaleTop_ = built.scaleTop_;
    scaleWidth_ = built.scaleWidth_;
    scaleHeight_ = built.scaleHeight_;
    marginTop_ = built.marginTop_;
    marginBottom_ = built.marginBottom_;
    marginLeft_ = built.marginLeft_;
    marginRight_ = built.marginRight_;
    page_ = 0;
    // The source document is left with one empty page and empty tables, so it still has a last
    // page to draw on.
    built.pages_.clear();
    built.pages_.emplace_back(built.geometry_);
    built.resources_ = PageResources();
    built.page_ = 0;
    emit DocumentEnded();
}

size_t PreviewDocument::StoredBytes() const {
    size_t bytes = 0;
    for (const PreviewPage& stored : pages_) bytes += stored.ByteSize();
    return bytes;
}

PreviewPage& PreviewDocument::page() {
    return output_ == ePrtDestPrinter ? printerPage_ : pages_.back();
}

const PreviewPage& PreviewDocument::PrintObject() const {
    return output_ == ePrtDestPrinter ? printerPage_ : pages_.back();
}

// The page surface follows the selected device and orientation. In preview mode the page being drawn
// is cleared; in printer mode the page on the device keeps what it holds and the next page takes the
// new sheet.
void PreviewDocument::resetSurface() {
    // In the unit scale modes this also recomputes the scale for the new sheet.
    applyGeometry(PrinterDevices::Geometry(deviceName_, orientation_));
    if (output_ == ePrtDestPreview) {
        page().Clear();
        page().SetGeometry(geometry_);
        emit SurfaceReset();
    } else if (printerPage_.IsEmpty()) {
        printerPage_.SetGeometry(geometry_);
    }
}

void PreviewDocument::applyGeometry(const PageGeometry& geometry) {
    geometry_ = geometry;
    // Only the unit modes follow the sheet; a user scale is kept as set. Example: a printable
    // width of 190 mm at 25.4 mm per unit gives a scale width of about 7.48.
    if (ScaleModes::IsUnit(scaleMode_)) {
        scaleLeft_ = scaleTop_ = 0.0;
        scaleWidth_ = geometry_.printableMm.width() / ScaleModes::MmPerUnitX(scaleMode_);
        scaleHeight_ = geometry_.printableMm.height() / ScaleModes::MmPerUnitY(scaleMode_);
    }
}

void PreviewDocument::raisePageEvent(const PageEventHandler& handler, int pageNum) {
    if (!handler)
        return;
    // The counter and the font are restored on both the normal and the throwing path, so a failing
    // handler does not leave page breaks blocked.
    const FontSpec kept = font_;
    ++inPageEvent_;
    try {
        handler(pageNum);
    } catch (...) {
        --inPageEvent_;
        font_ = kept;
        throw;
    }
    --inPageEvent_;
    font_ = kept;
}

void PreviewDocument::checkPageEnd() {
    if (inPageEvent_ > 0)
        return;
    const double bottom = scaleTop_ + scaleHeight_ - marginBottom_;
    // The tolerance grows with the scale height, so a position short of the bottom only by
    // rounding still breaks the page. Example: top 0, height 277 and bottom margin 10 give a
    // bottom of 267, and y = 266.9999999999 is within 2.77e-7 of it, so a new page starts.
    const double tolerance = 1e-9 * std::max(1.0, std::abs(scaleHeight_));
    if (currentY_ >= bottom - tolerance)
        NewPage(ePrtOrientNoChange);
}

void PreviewDocument::flushPrinterPage() {
    if (job_)
        job_->AddPage(printerPage_, resources_);
    // The page is emptied even with no job, and it takes the current geometry for what is drawn
    // next.
    printerPage_.Clear();
    printerPage_.SetGeometry(geometry_);
}

void PreviewDocument::openJob() {
    job_ = std::make_unique<PrintJob>(deviceName_, docTitle_, pdfFileName_);
}

void PreviewDocument::abandonJob() {
    if (job_) {
        job_->Cancel();
        job_.reset();
    }
}

void PreviewDocument::guarded(const std::function<void()>& body) {
    try {
        body();
    } catch (...) {
        // In printer mode a failure cancels the job and drops the partial page before the error is
        // passed on; preview pages are kept.
        if (output_ == ePrtDestPrinter) {
            abandonJob();
            printerPage_.Clear();
        }
        throw;
    }
}

// --- Target and device --------------------------------------------------------------------------

void PreviewDocument::setPrintObject(const QVariant& object) {
    // A PrinterDevice selects the device; a QImage or QPixmap is drawn at the scale origin; any
    // other value throws BadPrintTarget.
    if (object.canConvert<PrinterDevice>() && object.metaType() == QMetaType::fromType<PrinterDevice>()) {
        setPrinterDeviceName(object.value<PrinterDevice>().name);
        return;
    }
    if (object.metaType() == QMetaType::fromType<QImage>() ||
        object.metaType() == QMetaType::fromType<QPixmap>()) {
        const QImage picture = object.metaType() == QMetaType::fromType<QImage>()
                                   ? object.value<QImage>()
                                   : object.value<QPixmap>().toImage();
        PaintPicture(picture, scaleLeft_, scaleTop_);
        return;
    }
    throw RunTimeError(ErrNo::BadPrintTarget, kSource, "Cible d'impression non conforme");
}

void PreviewDocument::setPrinterDeviceName(const QString& name) {
    if (PrinterDevices::IsInstalled(name))
        deviceName_ = name;
    // The surface is reset even when the name is not installed, so in preview mode the current
    // page is cleared either way.
    resetSurface();
}

void PreviewDocument::setPrinterOrientation(int orientation) {
    orientation_ = orientation;
    resetSurface();
}

void PreviewDocument::setOutput(int output) {
    // Any other value leaves the output unchanged.
    if (output == ePrtDestPreview || output == ePrtDestPrinter)
        output_ = output;
}

// --- Coordinates --------------------------------------------------------------------------------

double PreviewDocument::mmPerUnitX() const {
    // The scale width and height may be negative, which flips the axis. Example: ScaleTo(0, 100,
    // 100, 0) gives a scale height of -100, so mmY(100) is 0 and mmY(0) is the full printable
    // height.
    return geometry_.printableMm.width() / scaleWidth_;
}

double PreviewDocument::mmPerUnitY() const {
    return geometry_.printableMm.height() / scaleHeight_;
}

double PreviewDocument::mmX(double x) const {
    return (x - scaleLeft_) * mmPerUnitX();
}

double PreviewDocument::mmY(double y) const {
    return (y - scaleTop_) * mmPerUnitY();
}

void PreviewDocument::setScaleMode(int mode) {
    // Choosing the user mode keeps the current scale values; the unit modes recompute them from
    // the geometry.
    if (mode == ScaleModes::kUser) {
        scaleMode_ = mode;
        return;
    }
    if (!ScaleModes::IsUnit(mode))
        invalidValue("unknown scale mode");
    scaleMode_ = mode;
    applyGeometry(geometry_);
}

void PreviewDocument::setScaleLeft(double v) {
    scaleMode_ = ScaleModes::kUser;
    scaleLeft_ = v;
}

void PreviewDocument::setScaleTop(double v) {
    scaleMode_ = ScaleModes::kUser;
    scaleTop_ = v;
}

void PreviewDocument::setScaleWidth(double v) {
    // Zero and non-finite values are rejected because mmPerUnitX divides by the scale width.
    if (v == 0.0 || !std::isfinite(v))
        invalidValue("scale width of zero");
    scaleMode_ = ScaleModes::kUser;
    scaleWidth_ = v;
}

void PreviewDocument::setScaleHeight(double v) {
    if (v == 0.0 || !std::isfinite(v))
        invalidValue("scale height of zero");
    scaleMode_ = ScaleModes::kUser;
    scaleHeight_ = v;
}

void PreviewDocument::ScaleTo(double x1, double y1, double x2, double y2) {
    if (x1 == x2 || y1 == y2)
        invalidValue("empty scale");
    scaleMode_ = ScaleModes::kUser;
    scaleLeft_ = x1;
    scaleTop_ = y1;
    scaleWidth_ = x2 - x1;
    scaleHeight_ = y2 - y1;
}

double PreviewDocument::ScaleX(double width, int fromScale, int toScale) const {
    auto mmPer = [this](int mode) {
        if (mode == ScaleModes::kUser)
            return mmPerUnitX();
        if (!ScaleModes::IsUnit(mode))
            invalidValue("unknown scale mode");
        return ScaleModes::MmPerUnitX(mode);
    };
    // The conversion goes through millimetres. Example: 10 user units at 2 mm per unit into a mode
    // of 1 mm per unit gives 20.
    return width * mmPer(fromScale) / mmPer(toScale);
}

double PreviewDocument::ScaleY(double height, int fromScale, int toScale) const {
    auto mmPer = [this](int mode) {
        if (mode == ScaleModes::kUser)
            return mmPerUnitY();
        if (!ScaleModes::IsUnit(mode))
            invalidValue("unknown scale mode");
        return ScaleModes::MmPerUnitY(mode);
    };
    return height * mmPer(fromScale) / mmPer(toScale);
}

// --- Font, pen, fill ----------------------------------------------------------------------------

void PreviewDocument::setFontSize(double points) {
    // NaN fails the comparison and infinity fails isfinite, so only a finite positive size gets
    // through.
    if (!(points > 0.0) || !std::isfinite(points))
        invalidValue("font size");
    font_.sizePt = points;
}

void PreviewDocument::setFont(const FontSpec& font) {
    if (!(font.sizePt > 0.0) || !std::isfinite(font.sizePt))
        invalidValue("font size");
    font_ = font;
}

void PreviewDocument::setFillColor(const QColor& color) {
    if (!color.isValid())
        invalidValue("invalid colour");
    fillColor_ = color;
}

void PreviewDocument::setForeColor(const QColor& color) {
    if (!color.isValid())
        invalidValue("invalid colour");
    foreColor_ = color;
}
