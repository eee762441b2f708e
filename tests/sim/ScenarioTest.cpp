/*
 * Checks Scenario, which reads a text of timed actions into steps sorted by time, and
 * ScenarioPlayer, which carries those steps out against a VigilUnit and a ModbusSlave as time
 * passes. Parsing is checked for every action and its arguments, for the source line kept on each
 * step and for the message given for each kind of bad line. Playing is checked step by step with
 * explicit time points instead of real waiting.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "ModbusSlave.h"
#include "Scenario.h"
#include "SimTestSupport.h"
#include "VigilUnit.h"

using namespace std::chrono_literals;
namespace sa = ScenarioAction;

namespace {

// Parses from memory under the name "test.scn", which error messages carry as their file part.
Scenario ParseText(const std::string& text) {
    std::istringstream in(text);
    return Scenario::Parse(in, "test.scn");
}

TEST(Scenario, ReadsEveryActionInTimeOrder) {
    // Text after # and blank lines is skipped, and steps come out sorted by time, not in their
    // order in the text.
    const Scenario s = ParseText(
        "# alarms on module 3\n"
        "\n"
        "at 4s lamp module=3 channel=7 code=2\n"
        "at 2.5s event module=3 channel=7 state=1   # alarm\n"
        "at 3s event module=5 code=0x20 type=4\n"
        "at 5s horn module=3 state=1\n"
        "at 6s busy 5\n"
        "at 8s silent 3s\n"
        "at 9s detect module=4 type=0\n"
        "at 10s polling off\n"
        "at 11s fault late:300,count=2\n"
        "at 12s clear-faults\n"
        "at 250ms event module=1 channel=2 state=0\n");
    const auto& steps = s.Steps();
    ASSERT_EQ(steps.size(), 11u);
    EXPECT_EQ(steps[0].at, 250ms);
    EXPECT_EQ(steps[0].line, 13);
    const auto& normal = std::get<sa::Event>(steps[0].action);
    // state= is turned into a code: 0xF0 for state=0 here and 0xF2 for state=1 below.
    EXPECT_EQ(normal.code, 0xF0);
    EXPECT_EQ(steps[1].at, 2500ms);
    const auto& alarm = std::get<sa::Event>(steps[1].action);
    EXPECT_EQ(alarm.module, 3);
    EXPECT_EQ(alarm.channel, 7);
    EXPECT_EQ(alarm.code, 0xF2);
    // A type= that is not given is kept as -1.
    EXPECT_EQ(alarm.type, -1);
    const auto& moduleEvent = std::get<sa::Event>(steps[2].action);
    EXPECT_EQ(moduleEvent.code, 0x20);
    // An event given by code= without channel= has channel 0.
    EXPECT_EQ(moduleEvent.channel, 0);
    EXPECT_EQ(moduleEvent.type, 4);
    EXPECT_EQ(std::get<sa::Lamp>(steps[3].action).code, 2);
    EXPECT_TRUE(std::get<sa::Horn>(steps[4].action).on);
    EXPECT_EQ(std::get<sa::Busy>(steps[5].action).polls, 5);
    EXPECT_EQ(std::get<sa::Silent>(steps[6].action).duration, 3000ms);
    EXPECT_EQ(std::get<sa::Detect>(steps[7].action).module, 4);
    EXPECT_FALSE(std::get<sa::Polling>(steps[8].action).on);
    EXPECT_EQ(std::get<sa::Fault>(steps[9].action).fault, SimFault::Parse("late:300,count=2"));
    EXPECT_TRUE(std::holds_alternative<sa::ClearFaults>(steps[10].action));
}

struct BadLine {
    const char* text;
    const char* message;
};

class ScenarioErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScenarioErrors, NameTheLineAndTheFault) {
    try {
        ParseText(std::string("at 1s busy 2\n") + GetParam().text + "\n");
        // This is reached only if the bad line was accepted without an exception.
        FAIL() << "accepted: " << GetParam().text;
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find(std::string("test.scn:2: ") + GetParam().message),
                  std::string::npos)
            << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScenarioErrors,
    ::testing::Values(BadLine{"after 2s busy 1", "expected: at TIME"}, BadLine{"at soon busy 1", "bad time"},
                      BadLine{"at -1s busy 1", "bad time"}, BadLine{"at 2s dance", "unknown action"},
                      BadLine{"at 2s event channel=3 state=1", "missing module="},
                      BadLine{"at 2s event module=65 channel=1 state=1", "module must be 0..64"},
                      BadLine{"at 2s event module=3 channel=1", "give either state= or code="},
                      BadLine{"at 2s event module=3 state=1", "state= needs a channel="},
                      BadLine{"at 2s lamp module=3 channel=25 code=1", "channel must be 1..24"},
                      BadLine{"at 2s lamp module=3 channel=2 code=1 colour=red", "unknown argument"},
                      BadLine{"at 2s lamp module=3 channel", "expected key=value"},
                      BadLine{"at 2s polling maybe", "expected on or off"},
                      BadLine{"at 2s busy many", "bad number of polls"},
                      BadLine{"at 2s silent", "expected one duration"},
                      BadLine{"at 2s fault sleepy", "unknown fault"},
                      BadLine{"at 2s clear-faults now", "clear-faults takes no argument"}));

TEST(Scenario, MissingFileIsReported) {
    EXPECT_THROW(Scenario::Load("/nonexistent/scenario.txt"), std::invalid_argument);
}

TEST(ScenarioPlayer, CarriesOutTheStepsAsTheirTimeComes) {
    simtest::ManualClock clock;
    VigilUnit unit(VigilUnit::Settings{}, clock.Source());
    ModbusSlave slave(unit, ModbusSlave::Settings{});
    ScenarioPlayer player;
    const auto start = ScenarioPlayer::Clock::now();
    player.Start(ParseText("at 1s event module=3 channel=7 state=1\n"
                           "at 1s lamp module=3 channel=8 code=4\n"
                           "at 2s silent 500ms\n"
                           "at 3s fault badcrc\n"
                           "at 3s busy 4\n"),
                 start);
    EXPECT_EQ(player.NextDue(), start + 1s);
    EXPECT_EQ(player.Advance(start + 999ms, unit, slave), 0u);
    // Advance carries out every step due by the given time and returns how many it ran, here the
    // two steps at 1 s.
    EXPECT_EQ(player.Advance(start + 1s, unit, slave), 2u);
    EXPECT_EQ(unit.Events().Count(), 1u);
    // The event with state=1 on channel 7 also leaves lamp code 2 there, next to the lamp set
    // directly on channel 8.
    EXPECT_EQ(unit.Bus().Lamp(3, 7), 2);
    EXPECT_EQ(unit.Bus().Lamp(3, 8), 4);
    EXPECT_EQ(player.Advance(start + 2s, unit, slave), 1u);
    EXPECT_TRUE(slave.Handle(simtest::ReadRequest(1, 1, 2), start + 2400ms).bytes.empty());
    // The silence starts at 2 s and lasts 500 ms: a request at 2.4 s gets no reply, and one at
    // exactly 2.5 s is answered.
    EXPECT_FALSE(slave.Handle(simtest::ReadRequest(1, 1, 2), start + 2500ms).bytes.empty());
    EXPECT_EQ(player.Advance(start + 10s, unit, slave), 2u);
    EXPECT_EQ(slave.Faults().All().size(), 1u);
    EXPECT_EQ(unit.BusyRemaining(), 4);
    // With every step carried out, nothing more is due.
    EXPECT_EQ(player.NextDue(), std::nullopt);
}

}  // namespace
