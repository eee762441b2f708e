#pragma once

#include <QRawFont>
#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

#include "FontSpec.h"

// Text measured once, the same for every device. A face (family, bold, italic) is measured with
// kerning, shaping and hinting off, at a large reference size, the first time it is asked for; each
// character's advance is kept as a fraction of the em. Widths are then sums of advances scaled to the
// font size, so a line measures the same whether the page goes to the screen, a PDF or a printer, and
// the replay places every glyph where the measure put it (PageReplay).
//
// Characters outside the basic multilingual plane, and characters the face lacks, are measured as the
// face's missing-glyph box. Each thread has its own cache (PerThread.h): the faces of one thread are
// never used by another, and measure the same in every thread.
class FaceMetrics {
public:
    FaceMetrics(const QString& family, bool bold, bool italic);

    // Advance of one character, in ems.
    double AdvanceEm(char16_t c) const;
    // Width of a text, in ems.
    double WidthEm(QStringView text) const;
    double AscentEm() const { return ascentEm_; }
    double DescentEm() const { return descentEm_; }
    // The glyph of one character in the face.
    quint32 Glyph(char16_t c) const;
    // The face as a raw font, for drawing glyph runs (set its pixel size on a copy).
    const QRawFont& RawFont() const { return raw_; }
    // The face's font as drawing uses it (no shaping, no hinting, no kerning).
    static QFont PlainFont(const QString& family, bool bold, bool italic);

private:
    void measure(char16_t c) const;

    QRawFont raw_;
    double ascentEm_ = 0.0;
    double descentEm_ = 0.0;
    mutable std::vector<float> advance_;  // per UTF-16 unit; negative until measured
    mutable std::vector<quint32> glyph_;
};

namespace TextMetrics {

// The metrics of a font's face, measured at its first use.
const FaceMetrics& Face(const FontSpec& font);

constexpr double kMmPerPoint = 25.4 / 72.0;

// Width of a text in millimetres.
double WidthMm(const FontSpec& font, QStringView text);
// Height of one line (ascent and descent) in millimetres.
double LineHeightMm(const FontSpec& font);
double AscentMm(const FontSpec& font);

}  // namespace TextMetrics
