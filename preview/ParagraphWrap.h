#pragma once

#include <QStringView>
#include <functional>
#include <vector>

// The lines of a word-wrapped paragraph. Characters are collected into a line while its measured
// width is below the width available (the character that reaches it is part of the line). A line cut
// by the width ends just after the last space it holds, not counting a space in its first position;
// with no such space the line is cut after the character that reached the width. A line end (CR LF,
// a lone CR or a lone LF) ends the line and is dropped; a line that ends (at a line end or the text's end)
// within the width is kept whole. An empty text gives one empty line. The first line has `firstWidth`,
// the others `width`; a width that is not above zero throws std::invalid_argument. `advance` is the width of
// one character: widths add up (text shaping is off).
std::vector<QStringView> WrapParagraph(QStringView text, double firstWidth, double width,
                                       const std::function<double(QChar)>& advance);
