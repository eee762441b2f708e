// The drawing calls of the page document: text, paragraphs, shapes and pictures.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "ParagraphWrap.h"
#include "PreviewDocument.h"
#include "RunTimeError.h"
#include "ScaleModes.h"
#include "TextMetrics.h"

namespace {

constexpr const char* kSource = "Preview21";

// Line ends in a text: CR LF, a lone CR and a lone LF each count once.
int lineEndsIn(const QString& text) {
    // Counts line ends for TextHeight: "a\r\nb\nc" has two, so it measures as three lines.
    int ends = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r') {
            ++ends;
            // A CR followed by an LF skips the LF, so the pair counts once.
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (text[i] == u'\n') {
            ++ends;
        }
    }
    return ends;
}

}  // namespace

// --- Styles -------------------------------------------------------------------------------------

QRgb PreviewDocument::drawColor(const QColor& color) const {
    // Maps a colour through DrawMode. Mode 4 inverts red, green and blue but keeps alpha, so
    // (255,0,0) becomes (0,255,255). Mode 11 gives a fully transparent colour. Any unlisted mode
    // returns the colour unchanged.
    switch (drawMode_) {
        case 1:
            return qRgb(0, 0, 0);
        case 4:
            return qRgba(255 - color.red(), 255 - color.green(), 255 - color.blue(), color.alpha());
        case 11:
            return qRgba(0, 0, 0, 0);
        case 16:
            return qRgb(255, 255, 255);
        default:
            return color.rgba();
    }
}

// Builds a shape style from the given colour and the current fill, pen width and styles, and
// returns the index resources_ gives it. The pen width goes from pixels to millimetres, and
// out-of-range styles are clamped to the nearest end (7 becomes 6 for DrawStyle).
uint32_t PreviewDocument::penStyle(const QColor& color) {
    PaintStyle style;
    style.color = drawColor(color);
    style.fillColor = drawColor(fillColor_);
    style.penWidthMm = float(drawWidth_ * ScaleModes::kMmPerPixel);
    style.drawStyle = uint8_t(std::clamp(drawStyle_, 0, 6));
    style.fillStyle = uint8_t(std::clamp(fillStyle_, 0, 7));
    return resources_.StyleIndex(style);
}

// Text takes ForeColor directly, not through drawColor, so DrawMode never changes text colour.
// FontTransparent false asks for opaque text.
uint32_t PreviewDocument::textStyle() {
    PaintStyle style;
    style.color = foreColor_.rgba();
    style.font = resources_.FontIndex(font_);
    style.opaqueText = !fontTransparent_;
    return resources_.StyleIndex(style);
}

// --- Text ---------------------------------------------------------------------------------------

double PreviewDocument::TextWidth(const QString& text) const {
    // Measured in millimetres, then divided by millimetres per user unit.
    return TextMetrics::WidthMm(font_, text) / mmPerUnitX();
}

double PreviewDocument::TextHeight(const QString& text) const {
    // One line plus one per line end, times the font's line height. Empty text gives one line's
    // height, which PrintAt's line feed relies on.
    return (1 + lineEndsIn(text)) * TextMetrics::LineHeightMm(font_) / mmPerUnitY();
}

void PreviewDocument::PrintAt(std::optional<double> x, std::optional<double> y, const QString& text,
                              bool crLf) {
    guarded([&] {
        // A missing coordinate keeps the current position.
        if (x)
            currentX_ = *x;
        if (y)
            currentY_ = *y;
        // Empty text adds no operation, but a line feed still follows when crLf is set.
        if (!text.isEmpty()) {
            const double widthMm = TextMetrics::WidthMm(font_, text);
            page().AddText(textStyle(), float(mmX(currentX_)), float(mmY(currentY_)), float(widthMm),
                           float(TextMetrics::LineHeightMm(font_)), text);
            // Advancing by the run's width lets the next PrintAt without x continue on the same
            // line.
            currentX_ += widthMm / mmPerUnitX();
        }
        if (crLf) {
            // In millimetre mode, a 5 mm line height with Interligne 1.5 moves down 7.5 mm. The
            // return goes to the left margin, not to the run's start x. checkPageEnd then decides
            // on a page break.
            currentY_ += TextHeight() * interligne_;
            currentX_ = marginLeft_;
            checkPageEnd();
        }
    });
}

void PreviewDocument::PrintParagraph(const QString& text, std::optional<double> posY,
                                     std::optional<double> limitL, std::optional<double> limitR,
                                     std::optional<double> indent) {
    guarded([&] {
        // Defaults: the left margin, and the right edge of the scale minus the right margin.
        const double left = limitL.value_or(marginLeft_);
        const double right = limitR.value_or(scaleLeft_ + scaleWidth_ - marginRight_);
        const double firstIndent = indent.value_or(0.0);
        if (posY)
            currentY_ = *posY;
        const FaceMetrics& face = TextMetrics::Face(font_);
        // The font size in user units (X scale), so advances in em become user units for the
        // wrapper.
        const double unitsPerEm = font_.sizePt * TextMetrics::kMmPerPoint / mmPerUnitX();
        std::vector<QStringView> lines;
        try {
            // The first line is narrowed by the indent. When the wrapper rejects the widths, its
            // invalid_argument becomes the InvalidCall error.
            lines = WrapParagraph(text, right - left - firstIndent, right - left,
                                  [&](QChar c) { return face.AdvanceEm(c.unicode()) * unitsPerEm; });
        } catch (const std::invalid_argument&) {
            throw RunTimeError(ErrNo::InvalidCall, kSource, "no width for the paragraph");
        }
        for (size_t i = 0; i < lines.size(); ++i) {
            // Each line goes through PrintAt with a line feed, so line spacing and page breaks
            // apply per line. Only the first line is indented. The views point into text, which
            // outlives the loop.
            PrintAt(i == 0 ? left + firstIndent : left, std::nullopt, lines[i].toString(), true);
            checkPageEnd();
        }
    });
}

// --- Shapes -------------------------------------------------------------------------------------

PreviewDocument::Corners PreviewDocument::corners(bool relFrom, std::optional<double> fromX,
                                                  std::optional<double> fromY, bool relTo,
                                                  std::optional<double> toX,
                                                  std::optional<double> toY) const {
    Corners c{};
    // If current is (10,20), relFrom with fromX 5 gives x1 = 15, and relTo with toX 30 gives x2 =
    // 45. An absolute missing toX takes the current x, not x1.
    c.x1 = relFrom ? currentX_ + fromX.value_or(0.0) : fromX.value_or(currentX_);
    c.y1 = relFrom ? currentY_ + fromY.value_or(0.0) : fromY.value_or(currentY_);
    c.x2 = relTo ? c.x1 + toX.value_or(0.0) : toX.value_or(currentX_);
    c.y2 = relTo ? c.y1 + toY.value_or(0.0) : toY.value_or(currentY_);
    return c;
}

void PreviewDocument::addLine(double x1, double y1, double x2, double y2) {
    PageOp op;
    op.kind = PageOp::Line;
    // Outlines use ForeColor through the draw mode.
    op.style = penStyle(foreColor_);
    op.x1 = float(mmX(x1));
    op.y1 = float(mmY(y1));
    op.x2 = float(mmX(x2));
    op.y2 = float(mmY(y2));
    page().Add(op);
}

void PreviewDocument::Ligne(bool relFrom, std::optional<double> fromX, std::optional<double> fromY,
                            bool relTo, std::optional<double> toX, std::optional<double> toY) {
    guarded([&] {
        const Corners c = corners(relFrom, fromX, fromY, relTo, toX, toY);
        addLine(c.x1, c.y1, c.x2, c.y2);
        currentX_ = c.x2;
        currentY_ = c.y2;
    });
}

void PreviewDocument::Rectangle(bool relFrom, std::optional<double> fromX, std::optional<double> fromY,
                                bool relTo, std::optional<double> toX, std::optional<double> toY) {
    guarded([&] {
        const Corners c = corners(relFrom, fromX, fromY, relTo, toX, toY);
        // Four edges run from the first corner around and back to it, which is why the current
        // position ends there.
        addLine(c.x1, c.y1, c.x2, c.y1);
        addLine(c.x2, c.y1, c.x2, c.y2);
        addLine(c.x2, c.y2, c.x1, c.y2);
        addLine(c.x1, c.y2, c.x1, c.y1);
        currentX_ = c.x1;
        currentY_ = c.y1;
    });
}

void PreviewDocument::Box(bool relFrom, std::optional<double> fromX, std::optional<double> fromY, bool relTo,
                          std::optional<double> toX, std::optional<double> toY) {
    guarded([&] {
        const Corners c = corners(relFrom, fromX, fromY, relTo, toX, toY);
        PageOp op;
        op.kind = PageOp::FilledRect;
        // The fill colour is passed as the style colour.
        op.style = penStyle(fillColor_);
        op.x1 = float(mmX(c.x1));
        op.y1 = float(mmY(c.y1));
        op.x2 = float(mmX(c.x2));
        op.y2 = float(mmY(c.y2));
        page().Add(op);
        currentX_ = c.x2;
        currentY_ = c.y2;
    });
}

void PreviewDocument::Cercle(bool relFrom, std::optional<double> fromX, std::optional<double> fromY,
                             double radius, std::optional<QColor> color, std::optional<double> startC,
                             std::optional<double> endC, double aspect) {
    guarded([&] {
        if (color && !color->isValid())
            throw RunTimeError(ErrNo::InvalidPropertyValue, kSource, "invalid colour");
        // The centre is found the same way as a first point in corners.
        const double cx = relFrom ? currentX_ + fromX.value_or(0.0) : fromX.value_or(currentX_);
        const double cy = relFrom ? currentY_ + fromY.value_or(0.0) : fromY.value_or(currentY_);
        // Converted with the X scale; the absolute value makes a negative radius draw the same
        // circle.
        const double r = std::abs(radius * mmPerUnitX());
        const double a = std::abs(aspect);
        PageOp op;
        op.kind = PageOp::Ellipse;
        op.style = penStyle(color.value_or(foreColor_));
        op.x1 = float(mmX(cx));
        op.y1 = float(mmY(cy));
        // With radius 10 and aspect 0.5, the radii are 10 across and 5 down. With aspect 2, they
        // are 5 across and 10 down, so the larger radius is always r.
        op.x2 = float(a <= 1.0 ? r : r / a);
        op.y2 = float(a <= 1.0 ? r * a : r);
        // It is an arc only when an angle is given; the missing one defaults to 0 or a full turn.
        // A negative angle sets its radius flag and is stored as its absolute value in float bits.
        if (startC || endC) {
            const double start = startC.value_or(0.0);
            const double end = endC.value_or(2 * std::numbers::pi);
            op.flags = PageOp::Arc | (start < 0 ? PageOp::PieStart : 0) | (end < 0 ? PageOp::PieEnd : 0);
            op.a = BitsOfFloat(float(std::abs(start)));
            op.b = BitsOfFloat(float(std::abs(end)));
        }
        page().Add(op);
        currentX_ = cx;
        currentY_ = cy;
    });
}

void PreviewDocument::Point(bool relFrom, std::optional<double> x, std::optional<double> y,
                            std::optional<QColor> color) {
    guarded([&] {
        if (color && !color->isValid())
            throw RunTimeError(ErrNo::InvalidPropertyValue, kSource, "invalid colour");
        const double px = relFrom ? currentX_ + x.value_or(0.0) : x.value_or(currentX_);
        const double py = relFrom ? currentY_ + y.value_or(0.0) : y.value_or(currentY_);
        PageOp op;
        op.kind = PageOp::Point;
        op.style = penStyle(color.value_or(foreColor_));
        op.x1 = float(mmX(px));
        op.y1 = float(mmY(py));
        // The diameter is the pen width in millimetres.
        op.x2 = float(drawWidth_ * ScaleModes::kMmPerPixel);
        page().Add(op);
        currentX_ = px;
        currentY_ = py;
    });
}

void PreviewDocument::PaintPicture(const QImage& picture, std::optional<double> x, std::optional<double> y,
                                   std::optional<double> width, std::optional<double> height) {
    guarded([&] {
        if (picture.isNull())
            throw RunTimeError(ErrNo::InvalidPicture, kSource, "no picture");
        // Only absolute placement is possible, and the current position is left unchanged.
        const double left = x.value_or(currentX_);
        const double top = y.value_or(currentY_);
        PageOp op;
        op.kind = PageOp::Picture;
        // The picture index goes in a; style stays 0.
        op.a = resources_.PictureIndex(picture);
        op.x1 = float(mmX(left));
        op.y1 = float(mmY(top));
        // Without a given size, pixels are converted at the screen rate, so 96 pixels make 25.4
        // mm.
        op.x2 = float(width ? *width * mmPerUnitX() : picture.width() * ScaleModes::kMmPerPixel);
        op.y2 = float(height ? *height * mmPerUnitY() : picture.height() * ScaleModes::kMmPerPixel);
        page().Add(op);
    });
}
