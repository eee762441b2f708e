// Word wrapping on a fixed advance: every character is one unit wide, so a width of 10 holds ten.
#include <gtest/gtest.h>

#include <QStringList>
#include <stdexcept>

#include "ParagraphWrap.h"

namespace {

// Turns WrapParagraph's line views into strings so that whole results can be compared with
// EXPECT_EQ.
QStringList wrap(const QString& text, double firstWidth, double width) {
    QStringList lines;
    for (QStringView line : WrapParagraph(text, firstWidth, width, [](QChar) { return 1.0; }))
        lines << line.toString();
    return lines;
}

// One table row: the text, the width of the first line, the width of the later lines, and the
// expected lines; the name labels failures.
struct Case {
    const char* name;
    const char* text;
    double firstWidth;
    double width;
    QStringList lines;
};

}  // namespace

TEST(ParagraphWrap, Cases) {
    // For "abcd efgh ijkl" at width 10, "abcd efgh " is already ten characters, so the line is cut
    // after that space and keeps it.
    const Case cases[] = {
        {"fits on one line, last word included", "one two", 10, 10, {"one two"}},
        {"empty text gives one empty line", "", 10, 10, {""}},
        {"ends exactly at the width", "abcde fghi", 10, 10, {"abcde fghi"}},
        {"cut after the last space, the space kept", "abcd efgh ijkl", 10, 10, {"abcd efgh ", "ijkl"}},
        {"the space that reaches the width is kept", "abcdefghi jk", 10, 10, {"abcdefghi ", "jk"}},
        {"cut at an earlier space, the rest moves down", "abc defghijkl", 10, 10, {"abc ", "defghijkl"}},
        {"word wider than the width cut after the reaching character",
         "abcdefghijklmnopqrstuv",
         10,
         10,
         {"abcdefghij", "klmnopqrst", "uv"}},
        {"space in first position is no break point", " bcdefghijklm", 10, 10, {" bcdefghij", "klm"}},
        {"CR LF breaks the line", "ab\r\ncd", 10, 10, {"ab", "cd"}},
        {"two line ends give an empty line", "ab\r\n\r\ncd", 10, 10, {"ab", "", "cd"}},
        {"a closing line end adds no line", "ab\r\n", 10, 10, {"ab"}},
        {"a lone CR keeps the next character", "ab\rcd", 10, 10, {"ab", "cd"}},
        {"a lone LF ends the line", "ab\ncd", 10, 10, {"ab", "cd"}},
        {"only the first line is narrower", "aaa bbb ccc ddd", 5, 10, {"aaa ", "bbb ccc ", "ddd"}},
        {"a line end right at the width", "abcdefghij\r\nk", 10, 10, {"abcdefghij", "k"}},
    };
    // For "aaa bbb ccc ddd" with widths 5 and 10, the first line holds "aaa ", and the second
    // holds "bbb ccc " because adding "ddd" would make eleven.
    for (const Case& c : cases) EXPECT_EQ(wrap(c.text, c.firstWidth, c.width), c.lines) << c.name;
}

TEST(ParagraphWrap, NoWidthIsRefused) {
    // The first width is always checked, since there is always a first line.
    EXPECT_THROW(wrap("abc", 0, 10), std::invalid_argument);
    EXPECT_THROW(wrap("abc", -1, 10), std::invalid_argument);
    // "abcdef ghijkl" does not fit in 5, so the wrap reaches the later width and fails there.
    EXPECT_THROW(wrap("abcdef ghijkl", 5, 0), std::invalid_argument);  // the second line has none
    EXPECT_EQ(wrap("abc", 5, 0), QStringList{"abc"});                  // one line needs no second width
}
