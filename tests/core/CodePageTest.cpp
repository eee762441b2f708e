/*
 * Checks conversions between ANSI (CP1252), the OEM code page and Unicode: single known mappings,
 * ASCII left unchanged, accented French text surviving ANSI→OEM→ANSI, and all 256 CP1252 bytes
 * surviving a round trip through Unicode.
 */
#include <gtest/gtest.h>

#include "CodePage.h"

namespace {

// Builds bytes from int codes, so values above 0x7F are written without char sign problems.
QByteArray bytes(std::initializer_list<int> codes) {
    QByteArray out;
    for (int c : codes) out.append(static_cast<char>(c));
    return out;
}

TEST(CodePage, KnownCharacters) {
    EXPECT_EQ(AnsiToOem(bytes({0xE9})), bytes({0x82}));  // é
    EXPECT_EQ(OemToAnsi(bytes({0xB3})), "|");            // box-drawing vertical line
    EXPECT_EQ(OemToAnsi(bytes({0x82})), bytes({0xE9}));
    EXPECT_EQ(AnsiToOem(bytes({0x80})), bytes({0xEE}));  // euro sign has a look-alike
    // 0x79 is ASCII and passes back unchanged, so ANSI 0xFF does not survive an OEM round trip.
    EXPECT_EQ(AnsiToOem(bytes({0xFF})), bytes({0x79}));
    EXPECT_EQ(OemToAnsi(bytes({0xFF})), bytes({0xA0}));
}

TEST(CodePage, AsciiPassesUnchangedBothWays) {
    QByteArray ascii;
    for (int c = 0; c < 128; ++c) ascii.append(static_cast<char>(c));
    EXPECT_EQ(AnsiToOem(ascii), ascii);
    EXPECT_EQ(OemToAnsi(ascii), ascii);
}

TEST(CodePage, FrenchAccentsSurviveTheRoundTrip) {
    const QByteArray pc =
        UnicodeToCp1252(QString::fromUtf8("Défaut pompe à eau çà et là, Ç É è ê ë ï î ô ù û ü"));
    EXPECT_EQ(OemToAnsi(AnsiToOem(pc)), pc);
}

TEST(CodePage, Cp1252AndUnicode) {
    EXPECT_EQ(Cp1252ToUnicode(bytes({0x80, 0xE9, 0x41})), QString::fromUtf8("€éA"));
    EXPECT_EQ(UnicodeToCp1252(QString::fromUtf8("€éA")), bytes({0x80, 0xE9, 0x41}));
    // A character that has no CP1252 byte becomes '?'.
    EXPECT_EQ(UnicodeToCp1252(QString::fromUtf8("Ω")), "?");
    QByteArray all;
    for (int c = 0; c < 256; ++c) all.append(static_cast<char>(c));
    EXPECT_EQ(UnicodeToCp1252(Cp1252ToUnicode(all)), all);
}

}  // namespace
