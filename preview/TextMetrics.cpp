/*
 * Measures a face's characters once per thread, then turns em widths into millimetres for a font
 * size. Each FaceMetrics keeps lazily filled advance and glyph tables.
 */
#include "TextMetrics.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>

#include "PerThread.h"

namespace {

constexpr int kReferencePixels = 1000;

// The faces measured in this thread (PerThread.h).
using FaceTable = QHash<QString, std::shared_ptr<FaceMetrics>>;

}  // namespace

QFont FaceMetrics::PlainFont(const QString& family, bool bold, bool italic) {
    QFont font(family);
    font.setBold(bold);
    font.setItalic(italic);
    font.setKerning(false);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferNoShaping | QFont::PreferOutline));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

FaceMetrics::FaceMetrics(const QString& family, bool bold, bool italic)
    : advance_(0x10000, -1.0f), glyph_(0x10000, 0) {
    QFont font = PlainFont(family, bold, italic);
    // Measuring at 1000 px and dividing by 1000 gives advances and ascent as fractions of the em.
    font.setPixelSize(kReferencePixels);
    raw_ = QRawFont::fromFont(font);
    const QFontMetricsF metrics(font);
    ascentEm_ = metrics.ascent() / kReferencePixels;
    descentEm_ = metrics.descent() / kReferencePixels;
}

void FaceMetrics::measure(char16_t c) const {
    const QChar ch(c);
    quint32 glyph = 0;
    int count = 1;
    // A surrogate unit is not looked up and keeps glyph 0. Each half of a surrogate pair is
    // measured, and summed, separately.
    if (!ch.isSurrogate())
        raw_.glyphIndexesForChars(&ch, 1, &glyph, &count);
    QPointF advance;
    raw_.advancesForGlyphIndexes(&glyph, &advance, 1, QRawFont::UseDesignMetrics);
    glyph_[c] = glyph;
    advance_[c] = float(advance.x() / kReferencePixels);
}

double FaceMetrics::AdvanceEm(char16_t c) const {
    if (advance_[c] < 0.0f)
        measure(c);
    return advance_[c];
}

quint32 FaceMetrics::Glyph(char16_t c) const {
    if (advance_[c] < 0.0f)
        measure(c);
    return glyph_[c];
}

double FaceMetrics::WidthEm(QStringView text) const {
    double sum = 0.0;
    for (const QChar ch : text) sum += AdvanceEm(ch.unicode());
    return sum;
}

namespace TextMetrics {

const FaceMetrics& Face(const FontSpec& font) {
    // The key is the family plus bold and italic flags, for example "Liberation SansB-".
    const QString key = font.family + QChar(font.bold ? 'B' : '-') + QChar(font.italic ? 'I' : '-');
    FaceTable& table = PerThread<FaceTable>();
    auto it = table.find(key);
    if (it == table.end())
        it = table.insert(key, std::make_shared<FaceMetrics>(font.family, font.bold, font.italic));
    return *it.value();
}

double WidthMm(const FontSpec& font, QStringView text) {
    // An advance sum of 5.0 em at 10 pt gives 5 × 10 × 0.3528 ≈ 17.64 mm.
    return Face(font).WidthEm(text) * font.sizePt * kMmPerPoint;
}

double LineHeightMm(const FontSpec& font) {
    const FaceMetrics& face = Face(font);
    return (face.AscentEm() + face.DescentEm()) * font.sizePt * kMmPerPoint;
}

double AscentMm(const FontSpec& font) {
    return Face(font).AscentEm() * font.sizePt * kMmPerPoint;
}

}  // namespace TextMetrics
