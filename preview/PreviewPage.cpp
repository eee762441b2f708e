/*
 * Fills and measures a page's operation list. Each text operation records the offset and length of
 * its run in one shared string, so TextOf can slice it back out. Compact trims spare capacity once
 * the page is finished, and two helpers carry float angles through the 32-bit a and b fields.
 */
#include "PreviewPage.h"

#include <cstring>

void PreviewPage::AddText(uint32_t style, float x, float y, float width, float height, QStringView text) {
    PageOp op;
    op.kind = PageOp::Text;
    op.style = style;
    op.x1 = x;
    op.y1 = y;
    op.x2 = width;
    op.y2 = height;
    op.a = uint32_t(text_.size());
    op.b = uint32_t(text.size());
    text_.append(text);
    ops_.push_back(op);
}

void PreviewPage::Clear() {
    ops_.clear();
    text_.clear();
}

void PreviewPage::Compact() {
    ops_.shrink_to_fit();
    text_.squeeze();
}

size_t PreviewPage::ByteSize() const {
    return sizeof(*this) + ops_.capacity() * sizeof(PageOp) + size_t(text_.capacity()) * sizeof(QChar);
}

float FloatOfBits(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

uint32_t BitsOfFloat(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
