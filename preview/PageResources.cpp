/*
 * Builds the tables that pages index into: fonts, paint styles and pictures, each added once and
 * then found again by its position. A page stores only these positions, so the tables must outlive
 * every page replayed against them, and Clear empties all of them together.
 */
#include "PageResources.h"

#include <cstring>

bool operator==(const PaintStyle& a, const PaintStyle& b) {
    return a.color == b.color && a.fillColor == b.fillColor && a.penWidthMm == b.penWidthMm &&
           a.font == b.font && a.drawStyle == b.drawStyle && a.fillStyle == b.fillStyle &&
           a.opaqueText == b.opaqueText;
}

namespace {

// The key joins the raw bytes of each field one after another, so two styles get the same key only
// when every field matches byte for byte. The fields take 19 bytes, which fits within the 24
// reserved.
QByteArray keyOf(const PaintStyle& s) {
    QByteArray key;
    key.reserve(24);
    auto add = [&key](const auto& v) { key.append(reinterpret_cast<const char*>(&v), sizeof v); };
    add(s.color);
    add(s.fillColor);
    add(s.penWidthMm);
    add(s.font);
    add(s.drawStyle);
    add(s.fillStyle);
    add(s.opaqueText);
    return key;
}

}  // namespace

// Linear search using FontSpec equality: an equal font returns its old position, and a new one is
// appended at the end.
uint32_t PageResources::FontIndex(const FontSpec& font) {
    for (size_t i = 0; i < fonts_.size(); ++i)
        if (fonts_[i] == font)
            return uint32_t(i);
    fonts_.push_back(font);
    return uint32_t(fonts_.size() - 1);
}

uint32_t PageResources::StyleIndex(const PaintStyle& style) {
    const QByteArray key = keyOf(style);
    const auto it = styleIndex_.constFind(key);
    if (it != styleIndex_.constEnd())
        return it.value();
    styles_.push_back(style);
    const auto index = uint32_t(styles_.size() - 1);
    styleIndex_.insert(key, index);
    return index;
}

// Pictures are found by QImage::cacheKey, so copies sharing one image's data map to one entry,
// while an equal image with its own data gets a new one.
uint32_t PageResources::PictureIndex(const QImage& picture) {
    const auto it = pictureIndex_.constFind(picture.cacheKey());
    if (it != pictureIndex_.constEnd())
        return it.value();
    pictures_.push_back(picture);
    const auto index = uint32_t(pictures_.size() - 1);
    pictureIndex_.insert(picture.cacheKey(), index);
    return index;
}

// The lookup hashes are cleared with their tables; otherwise they would hand out positions that no
// longer exist.
void PageResources::Clear() {
    fonts_.clear();
    styles_.clear();
    pictures_.clear();
    styleIndex_.clear();
    pictureIndex_.clear();
}
