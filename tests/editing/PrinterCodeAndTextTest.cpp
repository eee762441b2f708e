// The printer code boxes and the characters the unit can hold.
#include <gtest/gtest.h>

#include "PrinterCodeBoxes.h"
#include "UnitText.h"

namespace {

// Puts each text into the next box, starting at box 0. Boxes after the last text keep whatever a
// default-constructed Boxes holds.
PrinterCodeBoxes::Boxes boxes(std::initializer_list<const char*> texts) {
    PrinterCodeBoxes::Boxes b;
    int i = 0;
    for (const char* t : texts) b[i++] = t;
    return b;
}

TEST(PrinterCodeBoxes, TypingIsUpperCaseHexadecimalOfTwoDigits) {
    struct Case {
        const char* typed;
        const char* kept;  // nullptr: discarded
    };
    // Lower-case digits come back upper-case and empty typing is kept as empty. A non-hexadecimal
    // character or a third digit discards the whole typing.
    const Case cases[] = {
        {"a", "A"},     {"1b", "1B"},   {"F", "F"},      {"", ""},
        {"G", nullptr}, {" ", nullptr}, {"1G", nullptr}, {"123", nullptr},
    };
    for (const Case& c : cases) {
        const auto kept = PrinterCodeBoxes::AcceptTyping(c.typed);
        if (c.kept)
            EXPECT_EQ(kept.value_or("<discarded>"), c.kept) << c.typed;
        else
            EXPECT_FALSE(kept.has_value()) << c.typed;
    }
}

TEST(PrinterCodeBoxes, ParsingStopsAtTheFirstZero) {
    struct Case {
        PrinterCodeBoxes::Boxes boxes;
        QByteArray code;
    };
    // An empty box and a "00" box both end the code, so the "41" after them is never read.
    // Lower-case digits parse like upper-case ones, and nineteen boxes of "FF" give nineteen
    // bytes.
    const Case cases[] = {
        {boxes({"1B", "", "41"}), "\x1B"},
        {boxes({"1B", "00", "41"}), "\x1B"},
        {boxes({"1b", "45"}), "\x1B\x45"},
        {boxes({}), ""},
        {boxes({"FF", "FF", "FF", "FF", "FF", "FF", "FF", "FF", "FF", "FF", "FF", "FF", "FF", "FF", "FF",
                "FF", "FF", "FF", "FF"}),
         QByteArray(19, '\xFF')},
    };
    for (const Case& c : cases) {
        // Every case here is valid, so FirstInvalid must name no box before Parse is checked.
        EXPECT_FALSE(PrinterCodeBoxes::FirstInvalid(c.boxes).has_value());
        EXPECT_EQ(PrinterCodeBoxes::Parse(c.boxes), c.code);
    }
}

TEST(PrinterCodeBoxes, TheFirstInvalidBoxIsNamed) {
    // The index is that of the first bad box: "G1" at 1 even though "ZZ" follows, and "123" at 2
    // for its third digit. A single digit such as "7" counts as valid.
    EXPECT_EQ(PrinterCodeBoxes::FirstInvalid(boxes({"1B", "G1", "ZZ"})), 1);
    EXPECT_EQ(PrinterCodeBoxes::FirstInvalid(boxes({"", "", "123"})), 2);
    EXPECT_EQ(PrinterCodeBoxes::FirstInvalid(boxes({"7", "0A"})), std::nullopt);
}

TEST(PrinterCodeBoxes, FormatGivesTwoUpperCaseDigitsPerByte) {
    // A byte below 16 keeps its leading zero ("0A"), and the box after the last byte is left
    // empty.
    const auto shown = PrinterCodeBoxes::Format("\x1B\x0A\xFF");
    EXPECT_EQ(shown[0], "1B");
    EXPECT_EQ(shown[1], "0A");
    EXPECT_EQ(shown[2], "FF");
    EXPECT_EQ(shown[3], "");
}

TEST(UnitText, OnlyCharactersThatComeBackFromTheUnit) {
    struct Case {
        QChar c;
        bool held;
    };
    // A character is held only if the unit gives it back. Tab, 0x7F and characters outside the
    // code page are refused, while é and € are accepted.
    const Case cases[] = {
        {QChar('A'), true},
        {QChar('?'), true},
        {QChar(0xE9), true} /* é */,
        {QChar(0x20AC), true} /* € */,
        {QChar(0xC0), false} /* À: the unit has no capital A grave */,
        {QChar('\t'), false},
        {QChar(0x4E2D), false} /* not in code page 1252 */,
        {QChar(0x7F), false},
    };
    for (const Case& c : cases) EXPECT_EQ(UnitText::CanHold(c.c), c.held) << int(c.c.unicode());
    // A string is held only when each of its characters is, so one À refuses "À côté".
    EXPECT_TRUE(UnitText::CanHold(QString("Réservoir 2")));
    EXPECT_FALSE(UnitText::CanHold(QString("À côté")));
    // ToImage and FromImage are inverses for é, which is a single byte in the unit's image.
    EXPECT_EQ(UnitText::ToImage(QString("é")), QByteArray("\xE9"));
    EXPECT_EQ(UnitText::FromImage(QByteArray("\xE9")), QString("é"));
}

}  // namespace
