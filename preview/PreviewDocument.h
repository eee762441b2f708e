#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "FontSpec.h"
#include "PageGeometry.h"
#include "PageResources.h"
#include "PreviewPage.h"
#include "PrintConstants.h"

class PrintJob;

// A printer device named by the host, to assign to PrintObject.
struct PrinterDevice {
    QString name;
};
Q_DECLARE_METATYPE(PrinterDevice)

// The page document of the preview control and its drawing interface. The host describes pages once,
// with device-like calls in its own units (millimetres unless it changes ScaleMode), measured from the
// top left corner of the device's printable area:
//   - text: PrintAt (a run at a position, optionally followed by a line feed), PrintParagraph (word
//     wrapped between limits, page breaks included), TextWidth, TextHeight;
//   - shapes: Ligne, Rectangle, Box, Cercle, Point, PaintPicture;
//   - state: font, pen, fill, current position, margins, line spacing (Interligne), scale.
// Every page is kept as a list of drawing operations (PreviewPage), never as a bitmap.
//
// Output 0 (preview): StartDoc empties the page store, each finished page is stored, EndDoc leaves
// them for the viewer (Preview21) and for PrintStoredPages. Output 1 (printer): pages are streamed to
// the selected device (PrinterDeviceName: an installed printer or the "PDF file" device, which writes
// PdfFileName) as each one ends, and only the page being drawn is held. The job takes effect at EndDoc
// only: KillDoc, a new StartDoc, an error raised by a drawing call, or destroying the document abandon
// it, leaving no partial PDF and no half-printed job.
//
// Page events: BeforeNewPage(n) when page n is about to end (NewPage, EndDoc), AfterNewPage(n) when
// page n has begun (StartDoc, NewPage); the host draws footers and headers there. The font, pen and
// fill in force before StartDoc or NewPage are in force after it, whatever the handlers changed. Inside a
// page event pages never break: neither a line feed at the bottom nor a call to NewPage starts another page.
//
// In printer mode a job is opened by StartDoc; pages drawn outside a job (before StartDoc, after KillDoc or
// after a failed call) are not printed.
//
// Errors are RunTimeError with the source "Preview21": 5 for a paragraph without width, 380 for an
// invalid value (a colour, a scale, a font size), 481 for an empty picture, -2147221504 for a print object
// that is neither a picture nor a printer, and the print job's errors (PrintJob.h).
//
// The document lives on one thread. Page numbers are 32-bit.
class PreviewDocument : public QObject {
    Q_OBJECT

public:
    using PageEventHandler = std::function<void(int pageNum)>;

    explicit PreviewDocument(QObject* parent = nullptr);
    ~PreviewDocument() override;

    // --- Document ---------------------------------------------------------------------------
    void Clear();
    void StartDoc();
    void NewPage(int newOrientation = ePrtOrientNoChange);
    void EndDoc(bool debugMode = false);
    void KillDoc();

    // --- Text -------------------------------------------------------------------------------
    void PrintAt(std::optional<double> x = {}, std::optional<double> y = {}, const QString& text = {},
                 bool crLf = false);
    void PrintParagraph(const QString& text, std::optional<double> posY = {},
                        std::optional<double> limitL = {}, std::optional<double> limitR = {},
                        std::optional<double> indent = {});
    double TextWidth(const QString& text) const;
    double TextHeight(const QString& text = {}) const;

    // --- Shapes ---------------------------------------------------------------------------------
    // A missing absolute coordinate is the current position's, a missing relative one 0; RelFrom
    // offsets the first point from the current position, RelTo the second point from the first.
    // Afterwards the current position is: Ligne and Box, the second point; Rectangle, the first point
    // (its outline ends there); Cercle, the centre; Point, the point. PaintPicture leaves it alone.
    void Ligne(bool relFrom = false, std::optional<double> fromX = {}, std::optional<double> fromY = {},
               bool relTo = false, std::optional<double> toX = {}, std::optional<double> toY = {});
    void Rectangle(bool relFrom = false, std::optional<double> fromX = {}, std::optional<double> fromY = {},
                   bool relTo = false, std::optional<double> toX = {}, std::optional<double> toY = {});
    void Box(bool relFrom = false, std::optional<double> fromX = {}, std::optional<double> fromY = {},
             bool relTo = false, std::optional<double> toX = {}, std::optional<double> toY = {});
    // Angles in radians from three o'clock, counterclockwise; a negative angle also draws its radius.
    void Cercle(bool relFrom = false, std::optional<double> fromX = {}, std::optional<double> fromY = {},
                double radius = 0, std::optional<QColor> color = {}, std::optional<double> startC = {},
                std::optional<double> endC = {}, double aspect = 1);
    void Point(bool relFrom = false, std::optional<double> x = {}, std::optional<double> y = {},
               std::optional<QColor> color = {});
    // A missing size is the picture's own at 96 pixels to the inch.
    void PaintPicture(const QImage& picture, std::optional<double> x = {}, std::optional<double> y = {},
                      std::optional<double> width = {}, std::optional<double> height = {});

    // --- Coordinates --------------------------------------------------------------------------
    double ScaleX(double width, int fromScale, int toScale) const;
    double ScaleY(double height, int fromScale, int toScale) const;
    void ScaleTo(double x1, double y1, double x2, double y2);
    int ScaleMode() const { return scaleMode_; }
    void setScaleMode(int mode);
    double ScaleLeft() const { return scaleLeft_; }
    double ScaleTop() const { return scaleTop_; }
    double ScaleWidth() const { return scaleWidth_; }
    double ScaleHeight() const { return scaleHeight_; }
    void setScaleLeft(double v);
    void setScaleTop(double v);
    void setScaleWidth(double v);
    void setScaleHeight(double v);
    double CurrentX() const { return currentX_; }
    double CurrentY() const { return currentY_; }
    void setCurrentX(double v) { currentX_ = v; }
    void setCurrentY(double v) { currentY_ = v; }

    // --- Target and device ------------------------------------------------------------------
    QString DocTitle() const { return docTitle_; }
    void setDocTitle(const QString& title) { docTitle_ = title; }
    // The page being drawn (read); a QImage or QPixmap is drawn over the whole current page from its
    // top left corner at its own size, a PrinterDevice selects that printer (assign).
    const PreviewPage& PrintObject() const;
    void setPrintObject(const QVariant& object);
    QString PrinterDeviceName() const { return deviceName_; }
    void setPrinterDeviceName(const QString& name);
    int PrinterOrientation() const { return orientation_; }
    void setPrinterOrientation(int orientation);
    int Output() const { return output_; }
    void setOutput(int output);
    // The file the "PDF file" device writes.
    QString PdfFileName() const { return pdfFileName_; }
    void setPdfFileName(const QString& path) { pdfFileName_ = path; }

    // --- Font, pen, fill ----------------------------------------------------------------------
    QString FontName() const { return font_.family; }
    void setFontName(const QString& name) { font_.family = name; }
    double FontSize() const { return font_.sizePt; }
    void setFontSize(double points);
    bool FontBold() const { return font_.bold; }
    void setFontBold(bool v) { font_.bold = v; }
    bool FontItalic() const { return font_.italic; }
    void setFontItalic(bool v) { font_.italic = v; }
    bool FontStrikethru() const { return font_.strikethru; }
    void setFontStrikethru(bool v) { font_.strikethru = v; }
    bool FontUnderline() const { return font_.underline; }
    void setFontUnderline(bool v) { font_.underline = v; }
    bool FontTransparent() const { return fontTransparent_; }
    void setFontTransparent(bool v) { fontTransparent_ = v; }
    const FontSpec& Font() const { return font_; }
    void setFont(const FontSpec& font);
    // 13 copy pen (default), 1 black, 4 inverse of the pen, 11 nothing drawn, 16 white; any other
    // mode draws as 13 (devices such as PDF have no raster operations).
    int DrawMode() const { return drawMode_; }
    void setDrawMode(int mode) { drawMode_ = mode; }
    int DrawStyle() const { return drawStyle_; }
    void setDrawStyle(int style) { drawStyle_ = style; }
    // Pen width in screen pixels (96 to the inch); 0 or less gives 1.
    int DrawWidth() const { return drawWidth_; }
    void setDrawWidth(int width) { drawWidth_ = width <= 0 ? 1 : width; }
    QColor FillColor() const { return fillColor_; }
    void setFillColor(const QColor& color);
    int FillStyle() const { return fillStyle_; }
    void setFillStyle(int style) { fillStyle_ = style; }
    QColor ForeColor() const { return foreColor_; }
    void setForeColor(const QColor& color);
    // Kept for the hosts that set it; text is drawn left to right.
    bool RightToLeft() const { return rightToLeft_; }
    void setRightToLeft(bool v) { rightToLeft_ = v; }

    // --- Layout -------------------------------------------------------------------------------
    double MarginTop() const { return marginTop_; }
    double MarginBottom() const { return marginBottom_; }
    double MarginLeft() const { return marginLeft_; }
    double MarginRight() const { return marginRight_; }
    void setMarginTop(double v) { marginTop_ = v; }
    void setMarginBottom(double v) { marginBottom_ = v; }
    void setMarginLeft(double v) { marginLeft_ = v; }
    void setMarginRight(double v) { marginRight_ = v; }
    double Interligne() const { return interligne_; }
    void setInterligne(double v) { interligne_ = v; }

    // --- Page events --------------------------------------------------------------------------
    void setBeforeNewPage(PageEventHandler handler) { beforeNewPage_ = std::move(handler); }
    void setAfterNewPage(PageEventHandler handler) { afterNewPage_ = std::move(handler); }

    // --- Stored pages (preview) ---------------------------------------------------------------
    // While building: the number of the page being drawn (1 for the first); after EndDoc: 0.
    int CurrentPage() const { return page_; }
    int PageCount() const { return int(pages_.size()); }
    const PreviewPage& Page(int index) const { return pages_.at(size_t(index)); }
    const PageResources& Resources() const { return resources_; }
    // The sheet and printable area of the selected device in the current orientation.
    const PageGeometry& Geometry() const { return geometry_; }
    // Sends the stored pages, as previewed, to the selected device in one job.
    void PrintStoredPages();
    // Takes the stored pages of `built` in place of this document's: a document built in preview
    // mode and ended, possibly on another thread (which has finished with it), so that a long
    // document is built off the viewer's thread and shown at once when it is complete. The device,
    // orientation, coordinate system, margins and title come with the pages; `built` is left with
    // one empty page. The viewer shows the first page (DocumentEnded). Any print job of this document
    // is abandoned.
    void AdoptPages(PreviewDocument& built);
    // Memory the stored pages hold, in bytes.
    size_t StoredBytes() const;

signals:
    // For the viewer: the page store was emptied; the surface was reset (page images hidden); a page
    // was added while building (count of pages so far); the document ended (lay out and show).
    void PagesCleared();
    void SurfaceReset();
    void PageAdded(int count);
    void DocumentEnded();

private:
    struct SavedPen;
    SavedPen savePen() const;
    void restorePen(const SavedPen& saved);
    PreviewPage& page();
    void resetSurface();
    void applyGeometry(const PageGeometry& geometry);
    void raisePageEvent(const PageEventHandler& handler, int pageNum);
    void checkPageEnd();
    void flushPrinterPage();
    void openJob();
    void abandonJob();
    // Runs a drawing call; in printer mode an error abandons the job before it reaches the caller.
    void guarded(const std::function<void()>& body);

    // Coordinates: user units to millimetres from the printable origin.
    double mmX(double x) const;
    double mmY(double y) const;
    double mmPerUnitX() const;
    double mmPerUnitY() const;
    uint32_t penStyle(const QColor& color);
    uint32_t textStyle();
    QRgb drawColor(const QColor& color) const;
    void addLine(double x1, double y1, double x2, double y2);
    struct Corners {
        double x1, y1, x2, y2;
    };
    Corners corners(bool relFrom, std::optional<double> fromX, std::optional<double> fromY, bool relTo,
                    std::optional<double> toX, std::optional<double> toY) const;

    // Device and destination
    int output_ = ePrtDestPreview;
    QString deviceName_;
    int orientation_ = ePrtOrientPortrait;
    PageGeometry geometry_;
    QString docTitle_;
    QString pdfFileName_;
    // Layout
    double marginTop_ = 0, marginBottom_ = 0, marginLeft_ = 0, marginRight_ = 0;
    double interligne_ = 1.0;
    // Coordinate system
    int scaleMode_ = 6;
    double scaleLeft_ = 0, scaleTop_ = 0, scaleWidth_ = 0, scaleHeight_ = 0;
    double currentX_ = 0, currentY_ = 0;
    // Font, pen, fill
    FontSpec font_;
    bool fontTransparent_ = true;
    bool rightToLeft_ = false;
    QColor foreColor_ = Qt::black;
    QColor fillColor_ = Qt::black;
    int fillStyle_ = 1;
    int drawMode_ = 13;
    int drawStyle_ = 0;
    int drawWidth_ = 1;
    // Pages
    int page_ = 0;
    std::vector<PreviewPage> pages_;
    PreviewPage printerPage_;
    PageResources resources_;
    std::unique_ptr<PrintJob> job_;
    int inPageEvent_ = 0;
    PageEventHandler beforeNewPage_;
    PageEventHandler afterNewPage_;
};
