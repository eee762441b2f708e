// What the monitor's tests script on the simulated unit: the buffer's capacity, the scripted clock,
// events with a preset transfer flag or raw words, and the lines the unit logs about its events.
#include <gtest/gtest.h>

#include <sstream>

#include "ModbusSlave.h"
#include "Scenario.h"
#include "SimTestSupport.h"
#include "VigilUnit.h"

using namespace std::chrono_literals;
namespace sa = ScenarioAction;

namespace {

// Errors from Parse carry the name test.scn, which BadStepsNameTheirLine looks for as
// "test.scn:1:".
Scenario ParseText(const std::string& text) {
    std::istringstream in(text);
    return Scenario::Parse(in, "test.scn");
}

VigilUnit::Settings capacity(size_t events) {
    VigilUnit::Settings s;
    s.eventCapacity = events;
    return s;
}

// With 300 events and room for 255, the oldest 45 are dropped. The front event is then number 45,
// whose channel is 1 + 45 % 24 = 22. The low byte of the status word holds the count, and a
// requested capacity of 1000 is capped at 255.
TEST(EventScript, TheBufferKeepsUpTo255EventsAndDropsTheOldest) {
    VigilUnit unit(capacity(255));
    for (int i = 0; i < 300; ++i) unit.AddEvent(1, 1 + i % 24, 0xF2, -1);
    EXPECT_EQ(unit.Events().Count(), 255u);
    EXPECT_EQ(unit.StatusWord() & 0xFF, 255);
    EXPECT_EQ(unit.Events().Events().front().channel, 1 + 45 % 24);
    VigilUnit more(capacity(1000));
    EXPECT_EQ(more.Events().Capacity(), 255u);
}

// A frozen unit clock ignores the host's 5 s, so the event gets 23:59:59 exactly. Unfrozen, it
// runs 2 s later into the next month, reaching 2008-04-01 00:00:01. Parse takes T or a space
// between date and time, and rejects 30 February, trailing characters and other layouts.
TEST(EventScript, AFrozenClockGivesEveryEventTheScriptedTime) {
    simtest::ManualClock host;
    VigilUnit unit(VigilUnit::Settings{}, host.Source());
    ASSERT_TRUE(unit.Clock().Set(*UnitClock::Parse("2008-03-31T23:59:59")));
    unit.Clock().SetFrozen(true);
    host.now += 5s;
    unit.AddEvent(1, 1, 0xF2);
    EXPECT_EQ(unit.Events().Events().back().time, *UnitClock::Parse("2008-03-31 23:59:59"));
    unit.Clock().SetFrozen(false);  // ticks on from where it stood
    host.now += 2s;
    EXPECT_EQ(unit.Clock().Now(), *UnitClock::Parse("2008-04-01T00:00:01"));
    EXPECT_FALSE(UnitClock::Parse("2008-02-30T00:00:00"));
    EXPECT_FALSE(UnitClock::Parse("2008-03-31T23:59:59x"));
    EXPECT_FALSE(UnitClock::Parse("31/03/2008 23:59:59"));
}

// Playing to 3 s applies the clock step and stores the event and raw-event steps. Read at 256
// gives the first event's words. Day 31 and month 12 give 0x1F0C, 23:59 gives 0x3B17 (minute high,
// hour low), and flag 1 with second 59 gives 0x013B. The raw words follow exactly as written, even
// with the date 31/02.
TEST(EventScript, ScenarioStepsForClockFlagsAndRawWords) {
    const Scenario s = ParseText(
        "at 1s clock 2008-12-31T23:59:59 frozen\n"
        "at 2s event module=3 channel=12 state=1 flag=1\n"
        "at 3s raw-event 0x0301 0xF20C 2008 0x1F02 0x0000 0x0000   # 31/02\n"
        "at 4s clock running\n");
    ASSERT_EQ(s.Steps().size(), 4u);
    const auto& clock = std::get<sa::ClockSet>(s.Steps()[0].action);
    EXPECT_EQ(clock.time, UnitClock::Parse("2008-12-31T23:59:59"));
    EXPECT_EQ(clock.frozen, true);
    EXPECT_EQ(std::get<sa::Event>(s.Steps()[1].action).flag, 1);
    EXPECT_EQ(std::get<sa::RawEvent>(s.Steps()[2].action).words[3], 0x1F02);
    EXPECT_FALSE(std::get<sa::ClockSet>(s.Steps()[3].action).time);

    simtest::ManualClock host;
    VigilUnit unit(VigilUnit::Settings{}, host.Source());
    ModbusSlave slave(unit, ModbusSlave::Settings{});
    ScenarioPlayer player;
    const auto start = std::chrono::steady_clock::now();
    player.Start(s, start);
    player.Advance(start + 3s, unit, slave);
    ASSERT_EQ(unit.Events().Count(), 2u);
    const std::vector<uint16_t> words = unit.Read(256, 12);
    EXPECT_EQ(words[1], 0xF20C);
    EXPECT_EQ(words[2], 2008);
    EXPECT_EQ(words[3], 0x1F0C);  // day 31, month 12
    EXPECT_EQ(words[4], 0x3B17);  // 23:59
    EXPECT_EQ(words[5], 0x013B);  // flag 1, second 59
    const std::vector<uint16_t> raw(words.begin() + 6, words.end());
    EXPECT_EQ(raw, (std::vector<uint16_t>{0x0301, 0xF20C, 2008, 0x1F02, 0, 0}));
}

// Each line breaks one rule: raw-event needs six words of at most 16 bits, a clock step needs a
// setting, 30 February is not a date, frozen may appear only once, and a flag must fit in a byte.
// Every message must name file and line.
TEST(EventScript, BadStepsNameTheirLine) {
    for (const char* text : {"at 1s raw-event 1 2 3\n", "at 1s raw-event 1 2 3 4 5 0x10000\n",
                             "at 1s clock\n", "at 1s clock 2008-02-30T00:00:00\n",
                             "at 1s clock frozen frozen\n", "at 1s event module=1 code=0 flag=256\n"}) {
        try {
            ParseText(text);
            ADD_FAILURE() << text;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("test.scn:1:"), std::string::npos) << e.what();
        }
    }
}

// With capacity 2, the third event pushes out the oldest and is logged as doing so. Command 34
// with 2 marks both stored events, but only one counts as new, since the other was stored with
// flag 1.
TEST(EventScript, TheUnitLogsEveryEventStoredAndEveryMarkingBy34) {
    simtest::ManualClock host;
    VigilUnit unit(capacity(2), host.Source());
    std::vector<std::string> log;
    unit.SetEventLog([&](const std::string& line) { log.push_back(line); });
    ASSERT_TRUE(unit.Clock().Set(*UnitClock::Parse("2008-03-05T14:30:15")));
    unit.Clock().SetFrozen(true);
    unit.AddEvent(3, 12, 0xF2, 2);
    unit.AddEvent(3, 13, 0xF2, 2, 1);
    unit.AddEvent(3, 14, 0xF2, 2);
    unit.Execute(UnitCommand{34, 2});
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0],
              "event stored: code 0xF2 module 3 channel 12 type 2 at 2008-03-05 14:30:15 flag 0 (1 stored, "
              "counter 1)");
    EXPECT_NE(log[1].find("flag 1 (2 stored"), std::string::npos) << log[1];
    EXPECT_NE(log[2].find("the oldest event left the full buffer"), std::string::npos) << log[2];
    EXPECT_EQ(log[3], "events received (34): the first 2 of 2 marked, 1 of them new (counter 4)");
}

}  // namespace
