#pragma once

#include <QRectF>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

#include "PageGeometry.h"

// One drawing operation of a page, in millimetres from the printable area's top left corner.
struct PageOp {
    enum Kind : uint8_t { Text, Line, FilledRect, Ellipse, Point, Picture };
    // Ellipse flags: an arc (angles in a, b as float bits), and the radii drawn at either end of it.
    enum Flags : uint8_t { Arc = 1, PieStart = 2, PieEnd = 4 };

    Kind kind = Text;
    uint8_t flags = 0;
    uint32_t style = 0;  // PaintStyle index (Picture: none)
    // Text: top left corner, width, line height. Line: both ends. FilledRect: two corners.
    // Ellipse: centre, radius across, radius down. Point: centre, diameter. Picture: top left, size.
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Text: offset and length in the page's text. Picture: picture index. Arc: start and end angle.
    uint32_t a = 0, b = 0;
};

// A page as the list of its drawing operations: what the screen, a PDF and a printer replay. Texts
// of all text operations are kept end to end in one string.
class PreviewPage {
public:
    PreviewPage() = default;
    explicit PreviewPage(const PageGeometry& geometry) : geometry_(geometry) {}

    const PageGeometry& Geometry() const { return geometry_; }
    void SetGeometry(const PageGeometry& geometry) { geometry_ = geometry; }

    const std::vector<PageOp>& Ops() const { return ops_; }
    QStringView TextOf(const PageOp& op) const { return QStringView(text_).mid(op.a, op.b); }
    bool IsEmpty() const { return ops_.empty(); }

    void AddText(uint32_t style, float x, float y, float width, float height, QStringView text);
    void Add(const PageOp& op) { ops_.push_back(op); }

    // Drops every operation (the sheet stays).
    void Clear();
    // Gives back what the page reserved for growth: run when the page is finished.
    void Compact();
    // Memory the page holds, in bytes.
    size_t ByteSize() const;

private:
    PageGeometry geometry_;
    std::vector<PageOp> ops_;
    QString text_;
};

float FloatOfBits(uint32_t bits);
uint32_t BitsOfFloat(float value);
