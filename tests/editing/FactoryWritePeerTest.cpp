// The event-transmission option at the unit: read from register 0x1004, and written by a whole
// configuration round trip that gives the unit its own texts back byte for byte.
#include <gtest/gtest.h>

#include <map>

#include "ConfigMemory.h"
#include "FactorySettings.h"
#include "ReportRecorder.h"
#include "SimulatedLink.h"
#include "VigilMemClass.h"

namespace {

using W = std::vector<uint16_t>;
using Blocks = std::map<BlockStore::Key, W>;

// Two unit bytes per word, the low byte first.
W packed(const std::vector<uint8_t>& bytes, size_t words) {
    W out(words, 0);
    for (size_t i = 0; i < bytes.size(); ++i) out[i / 2] |= static_cast<uint16_t>(bytes[i] << (8 * (i % 2)));
    return out;
}

// Unit bytes 1..255 in turn, never 0 (a zero ends a text).
std::vector<uint8_t> unitBytes(int first, int count) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < count; ++i) bytes.push_back(static_cast<uint8_t>(1 + (first + i) % 255));
    return bytes;
}

class FactoryOnSimulator : public ::testing::Test {
protected:
    FactoryOnSimulator() {
        // Every non-zero byte value in the library texts and in three special texts.
        unit.sim.WithUnit([](VigilUnit& u) {
            for (int i = 0; i < ConfigMemory::kLibraryTextCount; ++i)
                u.Memory().Write(ConfigMemory::kLibraryTexts + i, packed(unitBytes(11 * i, 11), 6));
            const std::pair<int, int> channels[] = {{0, 3}, {1, 23}, {0, 0}};
            for (int k = 0; k < 3; ++k) {
                const auto [module, channel] = channels[k];
                W scribe = {static_cast<uint16_t>(0x0741),
                            static_cast<uint16_t>(100 + k)};  // printed, text 100+k
                const W text = packed(unitBytes(60 * k + 5, 60), 30);
                scribe.insert(scribe.end(), text.begin(), text.end());
                scribe.push_back(0);
                u.Memory().Write(static_cast<uint16_t>(ConfigMemory::kScribes + module * 24 + channel),
                                 scribe);
            }
            ConfigMemory::RebuildMaps(u.Memory());
        });
    }

    // The configuration memory: every block from 0x1000 on.
    Blocks configuration() {
        Blocks blocks;
        unit.sim.WithUnit([&](VigilUnit& u) {
            for (const auto& [key, words] : u.Memory().Blocks())
                if (key.first >= 0x1000)
                    blocks[key] = words;
        });
        return blocks;
    }

    int32_t roundTrip(VigilMemClass& image, bool option) {
        const int32_t read = image.ReadFromVigil(1);
        if (!FactorySettings::ReadCompleted(read, image))
            return read != 0 ? read : -1;
        image.setValidationAlerion(option);
        return image.SaveToVigil(1);
    }

    SimulatedLink unit;
};

TEST_F(FactoryOnSimulator, WriteGivesTheUnitItsConfigurationBackWithOnlyTheOptionChanged) {
    Blocks before = configuration();
    ASSERT_EQ(before.at({0x1004, 1}), W{1});
    VigilMemClass image = FactorySettings::UnitImage(*unit.link);
    EXPECT_EQ(image.TextCoding(), UnitTextCoding::Raw);
    ASSERT_EQ(roundTrip(image, false), 0);

    before[{0x1004, 1}] = W{0};
    const Blocks after = configuration();
    EXPECT_EQ(after.size(), before.size());
    for (const auto& [key, words] : before)
        EXPECT_EQ(after.count(key) ? after.at(key) : W{}, words)
            << std::hex << key.first << " " << key.second;
}

// The same round trip with the texts converted both ways does not keep them: the reason for the raw
// mode.
TEST_F(FactoryOnSimulator, ConvertedTextsWouldNotComeBackUnchanged) {
    const Blocks before = configuration();
    VigilMemClass image(unit.link);
    ASSERT_EQ(roundTrip(image, true), 0);
    const Blocks after = configuration();
    int changed = 0;
    for (const auto& [key, words] : before) changed += after.count(key) && after.at(key) != words;
    EXPECT_GT(changed, 0);
}

TEST_F(FactoryOnSimulator, StoppedReadWritesNothing) {
    ReportRecorder recorder;
    unit.sim.SetFault("silent,address=4352,count=1");  // the first library text (0x1100)
    unit.sim.ClearCommands();
    VigilMemClass image = FactorySettings::UnitImage(*unit.link);
    EXPECT_EQ(roundTrip(image, false), eCommErrTimeOut);
    for (int code : unit.CommandCodes()) EXPECT_NE(code, 40);  // no write began
    EXPECT_EQ(unit.sim.ReadBlock(0x1004, 1), W{1});
}

TEST_F(FactoryOnSimulator, OptionReadFromTheUnitIsOnWhenNotZero) {
    const std::pair<uint16_t, bool> cases[] = {{0, false}, {1, true}, {2, true}, {0xFFFF, true}};
    for (const auto& [word, on] : cases) {
        ASSERT_EQ(unit.sim.WriteBlock(0x1004, {word}), UnitException::None);
        bool read = !on;
        EXPECT_EQ(FactorySettings::ReadTransmissionFromUnit(*unit.link, 1, read), 0) << word;
        EXPECT_EQ(read, on) << word;
    }
    unit.sim.SetFault("silent,count=1");
    bool untouched = true;
    EXPECT_EQ(FactorySettings::ReadTransmissionFromUnit(*unit.link, 1, untouched), eCommErrTimeOut);
    EXPECT_TRUE(untouched);
}

}  // namespace
