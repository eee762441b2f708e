/*
 * Redraws a stored PreviewPage on any QPainter: ReplayPage saves the painter state, turns on
 * smoothing and runs a Replayer, which walks the page's operations in order and maps each one from
 * millimetres to pixels as origin plus position times k. Styles, fonts and pictures come from
 * PageResources by index. Text is placed glyph by glyph from the face's em advances and drawn as a
 * glyph run in a raw font cached per thread by face and pixel size. The painter is restored
 * afterwards, so the caller keeps its pen, brush and hints.
 */
#include "PageReplay.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>
#include <unordered_map>

#include "PageResources.h"
#include "PerThread.h"
#include "PreviewPage.h"
#include "TextMetrics.h"

namespace {

// Style 0 and any unknown value draw solid lines; 5 means no outline.
Qt::PenStyle penStyleOf(uint8_t drawStyle) {
    switch (drawStyle) {
        case 1:
            return Qt::DashLine;
        case 2:
            return Qt::DotLine;
        case 3:
            return Qt::DashDotLine;
        case 4:
            return Qt::DashDotDotLine;
        case 5:
            return Qt::NoPen;
        default:
            return Qt::SolidLine;
    }
}

// Fill style 1 and any unknown value give no brush.
Qt::BrushStyle brushStyleOf(uint8_t fillStyle) {
    switch (fillStyle) {
        case 0:
            return Qt::SolidPattern;
        case 2:
            return Qt::HorPattern;
        case 3:
            return Qt::VerPattern;
        case 4:
            return Qt::BDiagPattern;
        case 5:
            return Qt::FDiagPattern;
        case 6:
            return Qt::CrossPattern;
        case 7:
            return Qt::DiagCrossPattern;
        default:
            return Qt::NoBrush;
    }
}

using SizedFonts = std::map<std::tuple<const FaceMetrics*, double>, QRawFont>;

// A face at a pixel size, made once per thread, like the faces (PerThread.h): every page of a print
// job and every paint of the viewer at the same zoom draws with the same few sizes. The cache forgets
// everything when it grows large (zooming through many sizes).
QRawFont SizedRawFont(const FontSpec& font, double pixelSize) {
    // One cache per thread, so threads that paint at the same time never share it.
    SizedFonts& cache = PerThread<SizedFonts>();
    const FaceMetrics& face = TextMetrics::Face(font);
    // Rounding to 1/1000 px puts near-equal sizes on one key: 33.33333 and 33.33334 both become
    // 33.333.
    const auto key = std::make_tuple(&face, std::round(pixelSize * 1000.0) / 1000.0);
    auto it = cache.find(key);
    if (it == cache.end()) {
        // Dropping everything at 256 entries bounds memory without tracking use.
        if (cache.size() >= 256)
            cache.clear();
        QRawFont raw = face.RawFont();
        // The rounded size, so the font matches its key.
        raw.setPixelSize(std::get<1>(key));
        it = cache.emplace(key, raw).first;
    }
    return it->second;
}

double degrees(float radians) {
    return radians * 180.0 / std::numbers::pi;
}

// Draws on one device: keeps the sized raw fonts and the glyph buffers of the page being drawn.
class Replayer {
public:
    Replayer(const PageResources& resources, QPainter& painter, double k, QPointF origin)
        : res_(resources), p_(painter), k_(k), origin_(origin) {}

    // Ops are drawn in stored order, so later ones paint over earlier ones; a kind not listed
    // draws nothing.
    void Draw(const PreviewPage& page) {
        for (const PageOp& op : page.Ops()) {
            switch (op.kind) {
                case PageOp::Text:
                    text(op, page.TextOf(op));
                    break;
                case PageOp::Line:
                    line(op);
                    break;
                case PageOp::FilledRect:
                    filledRect(op);
                    break;
                case PageOp::Ellipse:
                    ellipse(op);
                    break;
                case PageOp::Point:
                    point(op);
                    break;
                case PageOp::Picture:
                    picture(op);
                    break;
            }
        }
    }

private:
    // Positions are millimetres from the printable corner: origin (20, 30), k 2 and x 10 give a
    // pixel x of 40.
    QPointF at(float x, float y) const { return {origin_.x() + x * k_, origin_.y() + y * k_}; }

    QPen penOf(const PaintStyle& s, QRgb color) const {
        // Widths under one pixel are drawn one pixel wide so hairlines stay visible.
        QPen pen(QColor::fromRgba(color), std::max(s.penWidthMm * k_, 1.0), penStyleOf(s.drawStyle),
                 Qt::RoundCap, Qt::RoundJoin);
        return pen;
    }

    QRawFont rawFont(uint32_t fontIndex) {
        // Cached per Replayer by font index, since every text op in one font needs the same pixel
        // size.
        auto it = rawFonts_.find(fontIndex);
        if (it == rawFonts_.end()) {
            const FontSpec& font = res_.Font(fontIndex);
            it = rawFonts_.emplace(fontIndex, SizedRawFont(font, font.sizePt * TextMetrics::kMmPerPoint * k_))
                     .first;
        }
        return it->second;
    }

    void text(const PageOp& op, QStringView text) {
        const PaintStyle& style = res_.Style(op.style);
        const FontSpec& font = res_.Font(style.font);
        const FaceMetrics& face = TextMetrics::Face(font);
        // The font size in points turned into millimetres, then into pixels by k.
        const double px = font.sizePt * TextMetrics::kMmPerPoint * k_;
        if (style.opaqueText)
            p_.fillRect(QRectF(at(op.x1, op.y1), QSizeF(op.x2 * k_, op.y2 * k_)), Qt::white);
        // Member buffers are reused across the text ops of the page.
        glyphs_.resize(text.size());
        positions_.resize(text.size());
        double x = 0.0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            glyphs_[i] = face.Glyph(c);
            positions_[i] = QPointF(x, 0.0);
            // Each glyph sits at the sum of the advances before it, taken from the same face
            // metrics as TextMetrics.
            x += face.AdvanceEm(c) * px;
        }
        QGlyphRun run;
        run.setRawFont(rawFont(style.font));
        run.setGlyphIndexes(glyphs_);
        run.setPositions(positions_);
        run.setUnderline(font.underline);
        run.setStrikeOut(font.strikethru);
        p_.setPen(QColor::fromRgba(style.color));
        // The op's y is the top of the text; the baseline lies one ascent lower.
        p_.drawGlyphRun(at(op.x1, op.y1) + QPointF(0.0, face.AscentEm() * px), run);
    }

    void line(const PageOp& op) {
        const PaintStyle& style = res_.Style(op.style);
        // A line with no pen would draw nothing.
        if (style.drawStyle == 5)
            return;
        p_.setPen(penOf(style, style.color));
        p_.drawLine(at(op.x1, op.y1), at(op.x2, op.y2));
    }

    void filledRect(const PageOp& op) {
        const PaintStyle& style = res_.Style(op.style);
        // A rectangle's outline takes fillColor, and its brush is always solid fillColor whatever
        // fillStyle says.
        p_.setPen(style.drawStyle == 5 ? QPen(Qt::NoPen) : penOf(style, style.fillColor));
        p_.setBrush(QColor::fromRgba(style.fillColor));
        // Normalized so the two corners may come in any order.
        p_.drawRect(QRectF(at(op.x1, op.y1), at(op.x2, op.y2)).normalized());
    }

    void ellipse(const PageOp& op) {
        const PaintStyle& style = res_.Style(op.style);
        const QPointF centre = at(op.x1, op.y1);
        // x2 and y2 are the radii: radii 5 and 3 mm give a 10 by 6 mm box around the centre.
        const QRectF box(centre.x() - op.x2 * k_, centre.y() - op.y2 * k_, 2 * op.x2 * k_, 2 * op.y2 * k_);
        p_.setPen(style.drawStyle == 5 ? QPen(Qt::NoPen) : penOf(style, style.color));
        // Only a whole ellipse or a pie closed at both ends is filled; an open arc gets only its
        // outline.
        const bool closed =
            !(op.flags & PageOp::Arc) || ((op.flags & PageOp::PieStart) && (op.flags & PageOp::PieEnd));
        p_.setBrush(closed ? QBrush(QColor::fromRgba(style.fillColor), brushStyleOf(style.fillStyle))
                           : QBrush());
        if (!(op.flags & PageOp::Arc)) {
            p_.drawEllipse(box);
            return;
        }
        const double start = degrees(FloatOfBits(op.a));
        // The span runs counter-clockwise from start to end: start 350° and end 10° give −340,
        // made 20.
        double span = degrees(FloatOfBits(op.b)) - start;
        if (span < 0)
            span += 360.0;
        QPainterPath path;
        // PieStart draws the radius from the centre to the arc's start; otherwise the path begins
        // on the arc.
        if (op.flags & PageOp::PieStart) {
            path.moveTo(centre);
            path.arcTo(box, start, span);
        } else {
            path.arcMoveTo(box, start);
            path.arcTo(box, start, span);
        }
        // PieEnd closes the path with the radius back to the centre.
        if (op.flags & PageOp::PieEnd)
            path.lineTo(centre);
        p_.drawPath(path);
    }

    void point(const PageOp& op) {
        const PaintStyle& style = res_.Style(op.style);
        // x2 is the dot's diameter in millimetres, at least one pixel.
        const double d = std::max(op.x2 * k_, 1.0);
        p_.setPen(Qt::NoPen);
        p_.setBrush(QColor::fromRgba(style.color));
        p_.drawEllipse(at(op.x1, op.y1), d / 2, d / 2);
    }

    void picture(const PageOp& op) {
        // The picture at index a is stretched to the box x2 by y2 millimetres.
        p_.drawImage(QRectF(at(op.x1, op.y1), QSizeF(op.x2 * k_, op.y2 * k_)), res_.Picture(op.a));
    }

    const PageResources& res_;
    QPainter& p_;
    double k_;
    QPointF origin_;
    std::unordered_map<uint32_t, QRawFont> rawFonts_;
    QList<quint32> glyphs_;
    QList<QPointF> positions_;
};

}  // namespace

void ReplayPage(const PreviewPage& page, const PageResources& resources, QPainter& painter, double pxPerMm,
                QPointF origin) {
    // Saved and restored so the hints and the pens and brushes set per op do not leak to the
    // caller.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    Replayer(resources, painter, pxPerMm, origin).Draw(page);
    painter.restore();
}
