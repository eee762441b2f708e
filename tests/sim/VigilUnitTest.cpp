/*
 * Exercises VigilUnit directly, with no line between them. It covers blocks keyed by start and
 * count, commands written at register 3, busy polls, lamps and horns on the module bus, the event
 * buffer, the unit clock and configuration sessions. The fixture builds a unit with two busy polls
 * and a ManualClock as its wall-clock source. now_ is a steady-clock instant passed to every Read
 * and Write. Tests move calendar time by assigning clock_.now, and steady time by passing now_
 * plus an offset.
 */
#include <gtest/gtest.h>

#include "ConfigMemory.h"
#include "SimTestSupport.h"
#include "VigilUnit.h"

using namespace simtest;
using namespace std::chrono_literals;
using W = std::vector<uint16_t>;

namespace {

class VigilUnitTest : public ::testing::Test {
protected:
    // clock_ is declared before unit_, so it is constructed first and its Source() can be handed
    // to the unit here.
    VigilUnitTest() : unit_(Settings(), clock_.Source()) {}

    static VigilUnit::Settings Settings() {
        VigilUnit::Settings s;
        s.busyPolls = 2;
        return s;
    }
    void Command(uint8_t code, uint8_t p1 = 0, uint8_t p2 = 0, uint8_t p3 = 0, uint8_t p4 = 0,
                 uint8_t p5 = 0) {
        // An ASSERT inside a void helper only returns from the helper; the calling test continues.
        ASSERT_EQ(unit_.Write(3, UnitCommand{code, p1, p2, p3, p4, p5}.Words(), now_), UnitException::None);
    }
    uint16_t ReadStatus() { return unit_.Read(1, 2, now_)[0]; }
    // The one-word block at 4 is the command reply, separate from the five-word module settings
    // that also start at 4.
    uint16_t Reply() { return unit_.Read(4, 1, now_)[0]; }

    ManualClock clock_;
    VigilUnit unit_;
    VigilUnit::SteadyClock::time_point now_ = VigilUnit::SteadyClock::now();
};

TEST_F(VigilUnitTest, CommandWordsPairTheBytesLowFirst) {
    const UnitCommand command{39, 12, 0, 3, 1, 0};
    // Bytes pair low first: 39 and 12 give 39 + 256 × 12, 0 and 3 give 0x0300, and 1 and 0 give 1.
    EXPECT_EQ(command.Words(), (W{39 + 256 * 12, 0x0300, 1}));
    EXPECT_EQ(UnitCommand::FromWords(command.Words()), command);
}

TEST_F(VigilUnitTest, BlocksAreKeyedByStartAndCount) {
    // The clock (4106, 6 words) and the version (4107, 5 words) overlap in numbering only.
    EXPECT_EQ(unit_.Read(4107, 5, now_), (W{3, 12, 15, 6, 2007}));
    EXPECT_EQ(unit_.Read(4106, 6, now_)[0], 2008);  // the host clock of the test is in January 2008
    // The module settings (4, 5 words) and the command reply (4, 1 word) are different data too.
    ASSERT_EQ(unit_.Write(4, {1, 255, 7, 9, 2}, now_), UnitException::None);
    EXPECT_EQ(unit_.Read(4, 5, now_), (W{1, 255, 7, 9, 2}));
    EXPECT_EQ(unit_.Read(4, 1, now_), W{0});
}

TEST_F(VigilUnitTest, UnknownBlocksReadAsZerosAndKeepWhatIsWrittenUnderTheirKey) {
    EXPECT_EQ(unit_.Read(0x2000, 3, now_), (W{0, 0, 0}));
    ASSERT_EQ(unit_.Write(0x2000, {1, 2, 3}, now_), UnitException::None);
    EXPECT_EQ(unit_.Read(0x2000, 3, now_), (W{1, 2, 3}));
    // A shorter read at the same start, or a read at the next start, is another key and reads as
    // zeros.
    EXPECT_EQ(unit_.Read(0x2000, 2, now_), (W{0, 0}));
    EXPECT_EQ(unit_.Read(0x2001, 2, now_), (W{0, 0}));
}

TEST_F(VigilUnitTest, ReadOnlyBlocksRefuseWrites) {
    // Status, version, event buffer, module status block, the two maps and the text mask all
    // refuse writes with IllegalAddress.
    for (auto [address, count] :
         {std::pair{1, 2}, {4107, 5}, {256, 6}, {4608, 27}, {0x1000, 96}, {0x1002, 2}})
        EXPECT_EQ(unit_.Write(address, W(count, 0), now_), UnitException::IllegalAddress) << address;
}

TEST_F(VigilUnitTest, EveryCommandShowsBusyForTheConfiguredNumberOfStatusPolls) {
    Command(51);
    EXPECT_TRUE(unit_.Peek(1, 2, now_)[0] & 0x2000);  // looking does not use a poll up
    EXPECT_TRUE(ReadStatus() & 0x2000);
    EXPECT_TRUE(ReadStatus() & 0x2000);
    EXPECT_FALSE(ReadStatus() & 0x2000);
    unit_.SetBusyPolls(1);
    EXPECT_TRUE(ReadStatus() & 0x2000);
    EXPECT_FALSE(ReadStatus() & 0x2000);
}

TEST_F(VigilUnitTest, PollingCommandsSwitchBitFourteen) {
    EXPECT_TRUE(unit_.StatusWord() & 0x4000);
    Command(35);
    EXPECT_FALSE(unit_.StatusWord() & 0x4000);
    Command(36);
    EXPECT_TRUE(unit_.StatusWord() & 0x4000);
}

TEST_F(VigilUnitTest, HornCommandsAndHornStateReply) {
    // Command 2 turns on the horn of module 5. Command 3 puts a module's horn state in the reply,
    // and module 0 asks about any module.
    Command(2, 5, 0, 1);
    Command(3, 5);
    EXPECT_EQ(Reply(), 1);
    Command(3, 6);
    EXPECT_EQ(Reply(), 0);
    Command(3, 0);  // any module
    EXPECT_EQ(Reply(), 1);
    Command(1, 5, 0, 1);  // horn acknowledgement
    Command(3, 5);
    EXPECT_EQ(Reply(), 0);
}

TEST_F(VigilUnitTest, DetectionGivesTheConfiguredTypeOrTheOverride) {
    // Command 52 puts the detected type of a module in the reply; an address with no module gives
    // 0.
    Command(52, 1);
    EXPECT_EQ(Reply(), 1);  // the demonstration configuration has a KT410 at 1
    Command(52, 2);
    EXPECT_EQ(Reply(), 2);
    Command(52, 3);
    EXPECT_EQ(Reply(), 0);
    // SetDetectedType changes only what detection reports; the configured types at 4109 keep their
    // values.
    unit_.Bus().SetDetectedType(1, 0);
    Command(52, 1);
    EXPECT_EQ(Reply(), 0);
    EXPECT_EQ(unit_.Read(4109, 64, now_)[0], 1);  // the configured type stays
}

TEST_F(VigilUnitTest, ModuleSettingsAreFetchedAndANewSlaveNumberMovesTheModule) {
    // Command 38 fetches module 2's settings into the five-word block at 4. The test writes new
    // settings with slave number 9, and command 39 applies them, so detection finds the module at
    // 9 and nothing at 2.
    Command(38, 2, 0, 0, 2);
    EXPECT_EQ(unit_.Read(4, 5, now_), (W{0, 254, 0, 2, 0}));
    ASSERT_EQ(unit_.Write(4, {0, 255, 0, 9, 3}, now_), UnitException::None);
    Command(39, 2, 0, 3, 2);
    Command(52, 9);
    EXPECT_EQ(Reply(), 2);
    Command(52, 2);
    EXPECT_EQ(Reply(), 0);
    Command(38, 9, 0, 0, 2);
    EXPECT_EQ(unit_.Read(4, 5, now_), (W{0, 255, 0, 9, 3}));
}

TEST_F(VigilUnitTest, ForcingAndLampsShowInTheModuleStatusBlock) {
    Command(6, 12, 7, 4, 1);         // channel 7 (index 6): word 2 + 3, low byte
    unit_.Bus().SetLamp(12, 24, 3);  // channel 24 (index 23): word 13, high byte
    unit_.Bus().SetLamp(12, 2, 2);   // channel 2 (index 1): word 2, high byte
    // The status block of module 12 starts at 4608 + 11. Word 0 is the module number, and channel
    // index i sits in word 2 + i/2: the low byte for even i, the high byte for odd i.
    const W block = unit_.Read(4608 + 12 - 1, 27, now_);
    ASSERT_EQ(block.size(), 27u);
    EXPECT_EQ(block[0], 12);
    EXPECT_EQ(block[2], 0x0200);
    EXPECT_EQ(block[5], 0x0004);
    EXPECT_EQ(block[13], 0x0300);
}

TEST_F(VigilUnitTest, LampTestLightsEveryLampForAWhile) {
    Command(0, 4);
    // Command 0 on module 4 sets every lamp to 1, so word 7 (indices 10 and 11) reads 0x0101.
    // Module 5 is untouched, and 4 s later the test is over.
    EXPECT_EQ(unit_.Read(4608 + 3, 27, now_)[7], 0x0101);
    EXPECT_EQ(unit_.Read(4608 + 4, 27, now_)[7], 0);
    EXPECT_EQ(unit_.Read(4608 + 3, 27, now_ + 4s)[7], 0);
}

TEST_F(VigilUnitTest, AlarmAcknowledgementAndFaultResetFollowTheLamps) {
    // An event with code 0xF2 sets the channel's lamp to 2 and turns on the module's horn.
    unit_.AddEvent(3, 7, 0xF2);
    EXPECT_EQ(unit_.Bus().Lamp(3, 7), 2);
    EXPECT_TRUE(unit_.Bus().Horn(3));
    // Acknowledgement turns lamp state 2 into 1 and stores an event with code 0xF1 for that
    // channel.
    Command(1, 0, 0, 2);  // blink acknowledgement of all modules
    EXPECT_EQ(unit_.Bus().Lamp(3, 7), 1);
    ASSERT_EQ(unit_.Events().Count(), 2u);
    EXPECT_EQ(unit_.Events().Events()[1].code, 0xF1);
    EXPECT_EQ(unit_.Events().Events()[1].channel, 7);
    // Fault reset turns the lamp to 0 and stores a 0xF0 event. The next acknowledgement finds no
    // lamp at 2 and stores nothing.
    Command(1, 3, 0, 3);  // fault reset of module 3
    EXPECT_EQ(unit_.Bus().Lamp(3, 7), 0);
    ASSERT_EQ(unit_.Events().Count(), 3u);
    EXPECT_EQ(unit_.Events().Events()[2].code, 0xF0);
    Command(1, 0, 0, 2);  // nothing left to acknowledge
    EXPECT_EQ(unit_.Events().Count(), 3u);
}

TEST_F(VigilUnitTest, TotalResetPutsTheModulesAtRest) {
    unit_.AddEvent(3, 7, 0xF2);
    Command(6, 4, 1, 1);
    // Command 1 with type 0 turns off lamps, forcing and horns on every module, but the event
    // history is kept.
    Command(1, 0, 0, 0);
    EXPECT_EQ(unit_.Bus().Lamp(3, 7), 0);
    EXPECT_EQ(unit_.Bus().Lamp(4, 1), 0);
    EXPECT_FALSE(unit_.Bus().Horn(0));
    EXPECT_EQ(unit_.Events().Count(), 1u);  // the history stays
}

TEST_F(VigilUnitTest, EventBufferShowsSixWordsPerEventFromAnyStart) {
    // The wall clock starts at the epoch and the unit clock is set to the given date, so new
    // events carry that stamp.
    clock_.now = std::chrono::system_clock::from_time_t(0);
    UnitDateTime time{2008, 3, 5, 9, 7, 3};
    ASSERT_TRUE(unit_.Clock().Set(time));
    const uint16_t counter = unit_.Events().Counter();
    unit_.AddEvent(3, 12, 0xF2);
    unit_.AddEvent(7, 0, 0x00, 9);
    unit_.AddEvent(64, 24, 0xF0);
    EXPECT_EQ(unit_.StatusWord() & 0xFF, 3);
    EXPECT_NE(unit_.Events().Counter(), counter);
    const W first = unit_.Read(256, 6, now_);
    // Word 0 is module and type (0x0300 for module 3), word 1 is code and channel, then the year.
    // Next come day high and month low (0x0503), minute high and hour low (0x0709), and seconds
    // low with the transfer flag high.
    EXPECT_EQ(first, (W{0x0300, 0xF20C, 2008, 0x0503, 0x0709, 0x0003}));
    // Reading from 257 starts at the second event. There are only three events, so the last 6 of
    // the 18 words are zeros.
    const W rest = unit_.Read(257, 18, now_);
    EXPECT_EQ(rest[0], 0x0709);  // module 7, type 9
    EXPECT_EQ(rest[6], 0x4000);  // module 64, configured type 0
    EXPECT_EQ(W(rest.begin() + 12, rest.end()), W(6, 0));
}

TEST_F(VigilUnitTest, EventsReceivedMarksTheFirstNAndErasingEmptiesTheHistory) {
    for (int c = 1; c <= 3; ++c) unit_.AddEvent(1, c, 0xF2);
    const uint16_t before = unit_.Events().Counter();
    // Command 34 with 2 sets the transfer flag of the first two events and changes the counter.
    // Repeating it marks nothing new, so the counter stays.
    Command(34, 2);
    EXPECT_EQ(unit_.Events().Events()[0].transferFlag, 1);
    EXPECT_EQ(unit_.Events().Events()[1].transferFlag, 1);
    EXPECT_EQ(unit_.Events().Events()[2].transferFlag, 0);
    EXPECT_EQ(unit_.Read(256 + 1, 6, now_)[5] >> 8, 1);
    EXPECT_NE(unit_.Events().Counter(), before);
    const uint16_t marked = unit_.Events().Counter();
    Command(34, 2);  // nothing new: the contents and the counter stay
    EXPECT_EQ(unit_.Events().Counter(), marked);
    EXPECT_EQ(unit_.StatusWord() & 0xFF, 3);
    // Command 33 erases the history, which sets the status count to 0 and changes the counter.
    Command(33);
    EXPECT_EQ(unit_.StatusWord() & 0xFF, 0);
    EXPECT_NE(unit_.Events().Counter(), marked);
}

TEST(EventBuffer, AFullBufferDropsItsOldestEvent) {
    // With capacity 3, five adds leave codes 3, 4 and 5.
    EventBuffer buffer(3);
    for (uint8_t code = 1; code <= 5; ++code) buffer.Add(UnitEvent{1, 1, 1, code, {}, 0});
    ASSERT_EQ(buffer.Count(), 3u);
    EXPECT_EQ(buffer.Events().front().code, 3);
    W lastThenNothing = buffer.Events().back().Words();
    lastThenNothing.resize(12, 0);
    // Words(2, 12) starts at the last event and pads with zeros past the end.
    EXPECT_EQ(buffer.Words(2, 12), lastThenNothing);
}

TEST_F(VigilUnitTest, ClockWrittenReadsBackAndTicksOn) {
    ASSERT_EQ(unit_.Write(4106, {2004, 2, 1, 9, 5, 7}, now_), UnitException::None);
    EXPECT_EQ(unit_.Read(4106, 6, now_), (W{2004, 2, 1, 9, 5, 7}));
    // 65 s moves 9:05:07 to 9:06:12.
    clock_.now += 65s;
    EXPECT_EQ(unit_.Read(4106, 6, now_), (W{2004, 2, 1, 9, 6, 12}));
    clock_.now += 24h;
    EXPECT_EQ(unit_.Read(4106, 6, now_)[2], 2);
}

TEST_F(VigilUnitTest, ClockRefusesAnImpossibleDateAndKeepsItsTime) {
    ASSERT_EQ(unit_.Write(4106, {2008, 2, 29, 12, 0, 0}, now_), UnitException::None);  // a leap day
    // 2009 has no 29 February and hour 24 is out of range. A refused write leaves the time that
    // was set before.
    EXPECT_EQ(unit_.Write(4106, {2009, 2, 29, 12, 0, 0}, now_), UnitException::IllegalValue);
    EXPECT_EQ(unit_.Write(4106, {2009, 1, 1, 24, 0, 0}, now_), UnitException::IllegalValue);
    EXPECT_EQ(unit_.Read(4106, 6, now_), (W{2008, 2, 29, 12, 0, 0}));
}

TEST_F(VigilUnitTest, ALostClockReadsAsZerosUntilATimeIsWritten) {
    unit_.Clock().Lose();
    EXPECT_EQ(unit_.Read(4106, 6, now_), (W{0, 0, 0, 0, 0, 0}));
    clock_.now += 5s;
    EXPECT_EQ(unit_.Read(4106, 6, now_), (W{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(unit_.Write(4106, {2009, 2, 29, 12, 0, 0}, now_), UnitException::IllegalValue);
    EXPECT_TRUE(unit_.Clock().Lost()) << "an impossible date does not bring it back";
    ASSERT_EQ(unit_.Write(4106, {2026, 3, 29, 2, 30, 0}, now_), UnitException::None);
    EXPECT_FALSE(unit_.Clock().Lost());
    EXPECT_EQ(unit_.Read(4106, 6, now_), (W{2026, 3, 29, 2, 30, 0}));
}

TEST_F(VigilUnitTest, ResetCountersSetsThemToZero) {
    // Command 51 resets the request and CRC error counters.
    unit_.Counters().requests = 12;
    unit_.Counters().crcErrors = 3;
    Command(51);
    EXPECT_EQ(unit_.Counters().requests, 0u);
    EXPECT_EQ(unit_.Counters().crcErrors, 0u);
}

class ConfigurationWrite : public VigilUnitTest {
protected:
    void Write(uint16_t address, const W& values) {
        ASSERT_EQ(unit_.Write(address, values, now_), UnitException::None);
    }
};

TEST_F(ConfigurationWrite, MapsAndMaskReflectTheObjectsWrittenBetweenFortyAndFiftyThree) {
    Write(ConfigMemory::kLibraryTexts + 7, W(6, 0x4141));  // written before: erased by command 40
    Command(53);
    // Without a session, the text written at 7 shows in the mask as 0x0080.
    EXPECT_EQ(unit_.Read(0x1002, 2, now_), (W{0x0080, 0}));

    Command(40);
    Write(ConfigMemory::kLibraryTexts + 0, W(6, 0x4242));
    Write(ConfigMemory::kLibraryTexts + 24, W(6, 0x4343));
    Write(ConfigMemory::kScribes + 1 * 24 + 3, W(33, 1));       // module 1, channel 3
    Write(ConfigMemory::kMirrors + 0 * 24 + 2, W(20, 0x2304));  // module 0, channel 2
    Write(ConfigMemory::kMirrors + 63 * 24 + 23, W(20, 1));     // module 63, channel 23
    Command(53);

    EXPECT_EQ(unit_.Read(0x1002, 2, now_), (W{0x0001, 0x0100}));  // texts 0 and 24
    const W scribes = unit_.Read(0x1001, 96, now_);
    const W mirrors = unit_.Read(0x1000, 96, now_);
    // Module m owns bytes 3m..3m+2 of the map, two bytes per word, the low byte first.
    W expectedScribes(96, 0), expectedMirrors(96, 0);
    expectedScribes[1] = 0x0800;   // bit 24 + 3 = 27
    expectedMirrors[0] = 0x0004;   // bit 2
    expectedMirrors[95] = 0x8000;  // bit 63 * 24 + 23 = 1535
    EXPECT_EQ(scribes, expectedScribes);
    EXPECT_EQ(mirrors, expectedMirrors);
    EXPECT_EQ(unit_.Read(ConfigMemory::kLibraryTexts + 7, 6, now_), W(6, 0));
    EXPECT_EQ(unit_.Read(ConfigMemory::kMirrors + 2, 20, now_), W(20, 0x2304));
}

TEST_F(ConfigurationWrite, EveryObjectReadsBackAsWritten) {
    // Every write below lies between 40 and 53, and each object is read back with its own start
    // and count.
    Command(40);
    const std::vector<std::pair<uint16_t, W>> objects = {{0x1003, W(20, 0x421B)},
                                                         {0x1004, {1}},
                                                         {0x1007, {15}},
                                                         {0x1008, {12}},
                                                         {0x1009, {0xFF0E}},
                                                         {0x100C, {0}},
                                                         {0x100D, W(64, 5)},
                                                         {0x1105, W(6, 0x6261)},
                                                         {0x4000 + 100, W(33, 0x8001)},
                                                         {0x3000 + 1535, W(20, 0x4107)},
                                                         {0x5000 + 63, W(12, 0x0105)}};
    for (const auto& [address, values] : objects) Write(address, values);
    Command(53);
    for (const auto& [address, values] : objects)
        EXPECT_EQ(unit_.Read(address, static_cast<uint16_t>(values.size()), now_), values)
            << std::hex << address;
    EXPECT_EQ(unit_.Read(4109, 64, now_), W(64, 5));  // the configured types are the module types object
    // TakeConfigurationEnd reports the end of the session once; the second call returns false.
    EXPECT_TRUE(unit_.TakeConfigurationEnd());
    EXPECT_FALSE(unit_.TakeConfigurationEnd());
}

}  // namespace
