// The check of a whole image before a write: every value sent, every index used.
#include <gtest/gtest.h>

#include "ImageCheck.h"
#include "MaximalConfig.h"
#include "RawImage.h"
#include "VigilMemLayout.h"

namespace {

namespace L = VigilMemLayout;
using Bytes = std::vector<uint8_t>;

// These are the bits that setScribPrint and setScribCdg set in a scribe record's first byte, so an
// edit with one of them marks the record as sent.
constexpr uint8_t kPrintFlag = 0x40;
constexpr uint8_t kWatchdogFlag = 0x80;

// Images built only through setters, whether new, maximal or read from the demonstration file,
// give no fault at all.
TEST(ImageCheck, ImagesTheSettersBuildPass) {
    EXPECT_EQ(ImageCheck::FirstFault(VigilMemClass()), std::nullopt);
    EXPECT_EQ(ImageCheck::FirstFault(MaximalConfig::Make()), std::nullopt);
    VigilMemClass demo;
    ASSERT_EQ(demo.ReadFromFile(TAVO_DEMO_CONFIG), 0);
    EXPECT_EQ(ImageCheck::FirstFault(demo), std::nullopt);
}

// Each case holds an edit of a new image's raw bytes, the field the first fault must name and the
// value it must report.
struct FaultCase {
    const char* name;
    std::function<void(Bytes&)> edit;
    const char* field;  // empty: the image passes
    long value;
};

class ImageFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ImageFaults, NameTheFieldAndItsValue) {
    const FaultCase& c = GetParam();
    // The edited bytes reach the image through a file read, so values the setters would refuse are
    // present for the check to find.
    const std::optional<ImageFault> fault = ImageCheck::FirstFault(RawImage(c.edit));
    if (std::string(c.field).empty()) {
        EXPECT_EQ(fault, std::nullopt);
        return;
    }
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->field.toStdString(), c.field);
    EXPECT_EQ(fault->value, c.value);
    // For example, the first case must produce text that begins with "VitesseModbusE holds 25;
    // allowed: ".
    EXPECT_TRUE(fault->Text().startsWith(QString("%1 holds %2; allowed: ").arg(c.field).arg(c.value)))
        << fault->Text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    ImageCheck, ImageFaults,
    ::testing::Values(
        FaultCase{"SpeedE", [](Bytes& b) { PutRawWord(b, L::SpeedIndexE, 25); }, "VitesseModbusE", 25},
        FaultCase{"SpeedM", [](Bytes& b) { PutRawWord(b, L::SpeedIndexM, -1); }, "VitesseModbusM", -1},
        FaultCase{"PrinterSpeed", [](Bytes& b) { b[L::PrinterWord] = 19; }, "VitesseImp", 19},
        FaultCase{"SpecialTextOfAPrintedChannel",
                  [](Bytes& b) {
                      // The print flag makes the record one that is sent, so its special text
                      // index 400 is checked and found out of range.
                      b[L::ScribRecordAt(5, 3)] = kPrintFlag;
                      PutRawWord(b, L::ScribRecordAt(5, 3) + 2, 400);
                  },
                  "ScribSpeText[5][3]", 400},
        FaultCase{"SpecialText320IsBeyondWhatAChannelMayUse",
                  [](Bytes& b) {
                      // 319 is the highest special text a setter accepts, so 320 is refused even
                      // though ScribTexte(320) has storage.
                      b[L::ScribRecordAt(0, 0)] = kWatchdogFlag;
                      PutRawWord(b, L::ScribRecordAt(0, 0) + 2, 320);
                  },
                  "ScribSpeText[0][0]", 320},
        FaultCase{"LibraryTextOfAWatchedChannel",
                  [](Bytes& b) { b[L::ScribRecordAt(63, 23)] = kWatchdogFlag | 40; }, "ScribStdText[63][23]",
                  40},
        FaultCase{"UnsentScribeRecordsAreNotLookedAt",
                  [](Bytes& b) { PutRawWord(b, L::ScribRecordAt(5, 3) + 2, 400); }, "", 0},
        FaultCase{"MirrorTargetModule",
                  [](Bytes& b) {
                      // A nonzero module in entry 0 makes the mirror one that is sent. Entry 7
                      // then holds module 65, one past the highest module accepted (64).
                      b[L::MirrorAt(2, 4, 0)] = 1;
                      b[L::MirrorAt(2, 4, 7)] = 65;
                  },
                  "MiroirModule[2][4][7]", 65},
        FaultCase{"MirrorTargetChannel",
                  [](Bytes& b) {
                      // 25 is one past the highest channel accepted (24), and the fault names
                      // entry 0 with its byte at offset + 1.
                      b[L::MirrorAt(2, 4, 0)] = 1;
                      b[L::MirrorAt(2, 4, 0) + 1] = 25;
                  },
                  "MiroirVoie[2][4][0]", 25},
        FaultCase{"UnsentMirrorsAreNotLookedAt", [](Bytes& b) { b[L::MirrorAt(2, 4, 7)] = 65; }, "", 0},
        FaultCase{"ModuleTypesAndChannelBytesTakeAnyValue",
                  [](Bytes& b) {
                      // Module types and channel configuration bytes are not range-checked, so -7
                      // and 0xFF pass.
                      PutRawWord(b, L::ModuleTypeAt(3), -7);
                      b[L::VoieConfigAt(3, 1)] = 0xFF;
                  },
                  "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Three faults in one image. The speed word sits at offset 8, ahead of the scribe records at 352
// and the mirrors at 27741, so the speed is the one reported.
TEST(ImageCheck, TheFirstFaultIsTheFirstTheWriteWouldMeet) {
    const VigilMemClass image = RawImage([](Bytes& b) {
        b[L::MirrorAt(0, 0, 0)] = 99;
        b[L::ScribRecordAt(9, 9)] = kPrintFlag | 30;
        PutRawWord(b, L::SpeedIndexM, 30);
    });
    EXPECT_EQ(ImageCheck::FirstFault(image)->field, "VitesseModbusM");
}

}  // namespace
