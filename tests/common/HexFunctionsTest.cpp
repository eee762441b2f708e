/*
 * Tests HexFunctions: splitting 16- and 32-bit values into bytes and words, upper-case zero-padded
 * hex text, and building words from their parts. Each splitter accepts both the signed and the
 * unsigned range of its width. Anything outside raises a RunTimeError numbered 6, which the
 * catalogue lists as Overflow. Words come back as signed 16-bit values.
 */
#include <gtest/gtest.h>

#include "HexFunctions.h"
#include "RaisedNumber.h"
#include "RunTimeError.h"

namespace {

TEST(HexFunctions, HiByteTakesTheSixteenBitPattern) {
    struct Case {
        int64_t word;
        uint8_t hi;
        uint8_t lo;
    };
    // HiByte and LoByte accept -32768 through 65535 and work on the 16-bit pattern: -1 and 65535
    // are both 0xFFFF, and -32768 is 0x8000.
    for (const Case& c : {Case{-1, 0xFF, 0xFF}, Case{65535, 0xFF, 0xFF}, Case{-32768, 0x80, 0x00},
                          Case{0x1234, 0x12, 0x34}, Case{0, 0, 0}, Case{256, 1, 0}}) {
        EXPECT_EQ(HexFunctions::HiByte(c.word), c.hi) << c.word;
        EXPECT_EQ(HexFunctions::LoByte(c.word), c.lo) << c.word;
    }
}

TEST(HexFunctions, OutOfRangeArgumentsRaiseOverflow) {
    // One past each end of the accepted range raises 6: 65536 and -32769 for bytes, 2^32 and -2^31
    // - 1 for words.
    EXPECT_EQ(RaisedNumber<RunTimeError>([] { HexFunctions::HiByte(65536); }), 6);
    EXPECT_EQ(RaisedNumber<RunTimeError>([] { HexFunctions::HiByte(-32769); }), 6);
    EXPECT_EQ(RaisedNumber<RunTimeError>([] { HexFunctions::HiWord(4294967296.0); }), 6);
    EXPECT_EQ(RaisedNumber<RunTimeError>([] { HexFunctions::LoWord(-2147483649.0); }), 6);
}

TEST(HexFunctions, WordsOfADoubleWord) {
    EXPECT_EQ(HexFunctions::HiWord(0x12345678), 0x1234);
    EXPECT_EQ(HexFunctions::LoWord(0x12345678), 0x5678);
    // 4294967295 is 0xFFFFFFFF, whose halves are both 0xFFFF and so read -1 as signed 16-bit
    // words. Likewise 2147483648 has a high word of 0x8000, which is -32768.
    EXPECT_EQ(HexFunctions::HiWord(4294967295.0), -1);
    EXPECT_EQ(HexFunctions::LoWord(4294967295.0), -1);
    EXPECT_EQ(HexFunctions::HiWord(-1), -1);
    EXPECT_EQ(HexFunctions::HiWord(2147483648.0), static_cast<int16_t>(0x8000));
    EXPECT_EQ(HexFunctions::LoWord(0xABCD), static_cast<int16_t>(0xABCD));
}

TEST(HexFunctions, HexTextIsUpperCaseAndPadded) {
    EXPECT_EQ(HexFunctions::Hex2(10), "0A");
    EXPECT_EQ(HexFunctions::Hex2(255), "FF");
    // Negative values are shown by their two's-complement pattern: 65536 - 21555 = 43981, which is
    // 0xABCD.
    EXPECT_EQ(HexFunctions::Hex4(-21555), "ABCD");
    EXPECT_EQ(HexFunctions::Hex4(-1), "FFFF");
    EXPECT_EQ(HexFunctions::Hex4(15), "000F");
    EXPECT_EQ(HexFunctions::Hex8(-1), "FFFFFFFF");
    EXPECT_EQ(HexFunctions::Hex8(0x1A2B), "00001A2B");
}

TEST(HexFunctions, MakeIntAndMakeLong) {
    // The low byte comes first: 0x34, 0x92 builds 0x9234 = 37428, which reads as 37428 - 65536 =
    // -28108.
    EXPECT_EQ(HexFunctions::MakeInt(0x34, 0x92), -28108);
    EXPECT_EQ(HexFunctions::MakeInt(0x34, 0x12), 0x1234);
    EXPECT_EQ(HexFunctions::MakeLong(0x5678, 0x1234), 0x12345678);
    // MakeLong also takes the low word first: a low word of -1 (0xFFFF) and a high word of 0x8000
    // give 0x8000FFFF.
    EXPECT_EQ(HexFunctions::Hex8(HexFunctions::MakeLong(-1, static_cast<int16_t>(0x8000))), "8000FFFF");
}

}  // namespace
