#pragma once

#include <QHash>
#include <QImage>
#include <QRgb>
#include <cstdint>
#include <vector>

#include "FontSpec.h"

// How an operation is drawn: colours, pen, fill and font. Pages refer to styles, fonts and pictures
// by index into the document's tables, so a page holds numbers and text only.
struct PaintStyle {
    QRgb color = 0xff000000;  // pen and text
    QRgb fillColor = 0xff000000;
    float penWidthMm = 0.0f;
    uint32_t font = 0;        // index into the font table
    uint8_t drawStyle = 0;    // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none, 6 inside solid
    uint8_t fillStyle = 1;    // 0 solid, 1 transparent, 2 horizontal, 3 vertical, 4 up diagonal,
                              // 5 down diagonal, 6 cross, 7 diagonal cross
    bool opaqueText = false;  // text on a white background

    friend bool operator==(const PaintStyle& a, const PaintStyle& b);
};

// The tables a document's pages refer to. Each entry is added once and never changes, so a page can
// be replayed as long as the tables live.
class PageResources {
public:
    uint32_t FontIndex(const FontSpec& font);
    uint32_t StyleIndex(const PaintStyle& style);
    uint32_t PictureIndex(const QImage& picture);

    const FontSpec& Font(uint32_t index) const { return fonts_.at(index); }
    const PaintStyle& Style(uint32_t index) const { return styles_.at(index); }
    const QImage& Picture(uint32_t index) const { return pictures_.at(index); }

    size_t FontCount() const { return fonts_.size(); }
    size_t PictureCount() const { return pictures_.size(); }
    void Clear();

private:
    std::vector<FontSpec> fonts_;
    std::vector<PaintStyle> styles_;
    std::vector<QImage> pictures_;
    QHash<QByteArray, uint32_t> styleIndex_;
    QHash<qint64, uint32_t> pictureIndex_;
};
