/*
 * Checks the byte and hex helpers on words passed as int. HiByte, LoByte and Hex4 take -32768 to
 * 65535 as 16-bit words, so -1 and 65535 both mean 0xFFFF, while Hex2 takes 0 to 255. Out of
 * range, HiByte gives 0 and Hex2 or Hex4 an empty string, each after one report numbered 6 that
 * names HexFunctions and the function.
 */
#include <gtest/gtest.h>

#include "ReportRecorder.h"
#include "ReportingHex.h"

namespace {

TEST(ReportingHex, ValuesInRangeAsTheSharedHelpers) {
    // The recorder gathers the reports made during the test, proving that none arise for values in
    // range.
    ReportRecorder recorder;
    EXPECT_EQ(ReportingHex::HiByte(-1), 0xFF);
    EXPECT_EQ(ReportingHex::HiByte(65535), 0xFF);
    EXPECT_EQ(ReportingHex::HiByte(0x1234), 0x12);
    // -32768 is the word 0x8000.
    EXPECT_EQ(ReportingHex::HiByte(-32768), 0x80);
    EXPECT_EQ(ReportingHex::LoByte(-1), 0xFF);
    EXPECT_EQ(ReportingHex::LoByte(0x1234), 0x34);
    EXPECT_EQ(ReportingHex::LoByte(70000), 0x70);  // bits 0..7 whatever the range
    EXPECT_EQ(ReportingHex::Hex2(10), "0A");
    EXPECT_EQ(ReportingHex::Hex2(0), "00");
    EXPECT_EQ(ReportingHex::Hex2(255), "FF");
    // -21555 as a 16-bit word is 65536 - 21555 = 43981, which is 0xABCD.
    EXPECT_EQ(ReportingHex::Hex4(-21555), "ABCD");
    EXPECT_EQ(ReportingHex::Hex4(-1), "FFFF");
    EXPECT_EQ(ReportingHex::Hex4(65535), "FFFF");
    EXPECT_EQ(ReportingHex::Hex4(0x2A), "002A");
    EXPECT_TRUE(recorder.reports.empty());
}

TEST(ReportingHex, OverflowIsReportedAndGivesTheDefault) {
    ReportRecorder recorder;
    // 65536 and -32769 lie just outside the word range; 256 and -1 lie just outside the range Hex2
    // takes.
    EXPECT_EQ(ReportingHex::HiByte(65536), 0);
    EXPECT_EQ(ReportingHex::HiByte(-32769), 0);
    EXPECT_EQ(ReportingHex::Hex2(256), "");
    EXPECT_EQ(ReportingHex::Hex2(-1), "");
    EXPECT_EQ(ReportingHex::Hex4(65536), "");
    EXPECT_EQ(ReportingHex::Hex4(-32769), "");
    const char* where[] = {"HexFunctions.HiByte", "HexFunctions.HiByte", "HexFunctions.Hex2",
                           "HexFunctions.Hex2",   "HexFunctions.Hex4",   "HexFunctions.Hex4"};
    ASSERT_EQ(recorder.reports.size(), std::size(where));
    for (size_t i = 0; i < std::size(where); ++i) {
        EXPECT_EQ(recorder.reports[i].where, where[i]);
        EXPECT_EQ(recorder.reports[i].number, 6);
    }
    EXPECT_TRUE(recorder.reports[0].message.startsWith("Error Nr 6 : Overflow"));
    // The location HexFunctions.HiByte ends the message as a module line and a function line.
    EXPECT_TRUE(recorder.reports[0].message.endsWith("Module : HexFunctions\nFunction : HiByte"));
}

}  // namespace
