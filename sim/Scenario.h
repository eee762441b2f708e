#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "SimFault.h"
#include "UnitClock.h"

class ModbusSlave;
class VigilUnit;

// What a scenario line makes happen.
namespace ScenarioAction {
struct Event {  // an event stored in the buffer (drives the lamp for channel events)
    int module = 0;
    int channel = 0;
    int code = 0;
    int type = -1;  // module type code in the event; -1 the configured type
    int flag = 0;   // transfer flag: 1 as if the PC had received it already
};
struct RawEvent {  // an event stored as six buffer words, exactly (any date, valid or not)
    std::array<uint16_t, 6> words{};
};
struct ClockSet {                      // the unit's clock set to a time, frozen there or ticking on
    std::optional<UnitDateTime> time;  // none: the clock is only frozen or let go
    std::optional<bool> frozen;
};
struct Lamp {
    int module = 0;
    int channel = 0;
    int code = 0;
};
struct Horn {
    int module = 0;
    bool on = false;
};
struct Busy {  // the next N status polls show a command in progress
    int polls = 0;
};
struct Silent {  // the unit hears nothing for a while
    std::chrono::milliseconds duration{0};
};
struct Detect {  // what a detection finds at a module address
    int module = 0;
    int type = 0;
};
struct Polling {
    bool on = false;
};
struct Fault {
    SimFault fault;
};
struct ClearFaults {};
}  // namespace ScenarioAction

using ScenarioActionVariant =
    std::variant<ScenarioAction::Event, ScenarioAction::RawEvent, ScenarioAction::ClockSet,
                 ScenarioAction::Lamp, ScenarioAction::Horn, ScenarioAction::Busy, ScenarioAction::Silent,
                 ScenarioAction::Detect, ScenarioAction::Polling, ScenarioAction::Fault,
                 ScenarioAction::ClearFaults>;

struct ScenarioStep {
    std::chrono::milliseconds at{0};  // from the start of the scenario
    ScenarioActionVariant action;
    int line = 0;
};

// A timed list of things that happen to the unit, read from a small text format, one step a line:
//
//   # a comment; blank lines are ignored
//   at 2.5s event module=3 channel=7 state=1      (state 1: alarm, code 0xF2; 0: back to normal, 0xF0)
//   at 3s event module=5 code=0x20 [channel=N] [type=T] [flag=1]   (flag 1: received by the PC already)
//   at 3s raw-event 0x0301 0xF20C 2008 0x1F02 0x0000 0x0000         (six buffer words, as they are)
//   at 3s clock 2008-03-31T23:59:59 [frozen|running]                (the unit's clock; frozen stands still)
//   at 3s clock frozen | clock running
//   at 4s lamp module=3 channel=7 code=2          (0 off, 1 on, 2 flash, 3 fast, 4 slow)
//   at 5s horn module=3 state=1
//   at 6s busy 5                                  (the next 5 status polls show busy)
//   at 8s silent 3s                               (no reply for 3 seconds)
//   at 9s detect module=4 type=0                  (the module is missing on the bus)
//   at 10s polling off
//   at 11s fault late:300,count=2                 (see SimFault for the fault texts)
//   at 12s clear-faults
//
// Times are seconds ("2.5s", "2.5") or milliseconds ("250ms"); numbers may be 0x hexadecimal. Steps
// run in time order, steps with the same time in file order.
class Scenario {
public:
    // Raise std::invalid_argument naming the line of the first error.
    static Scenario Parse(std::istream& in, const std::string& name = "scenario");
    static Scenario Load(const std::string& path);

    const std::vector<ScenarioStep>& Steps() const { return steps_; }

private:
    std::vector<ScenarioStep> steps_;
};

// Plays a scenario against the unit as time passes.
class ScenarioPlayer {
public:
    using Clock = std::chrono::steady_clock;

    void Start(Scenario scenario, Clock::time_point start);
    // Carries out every step due at `now`; returns how many ran.
    size_t Advance(Clock::time_point now, VigilUnit& unit, ModbusSlave& slave);
    std::optional<Clock::time_point> NextDue() const;

    static void Apply(const ScenarioActionVariant& action, VigilUnit& unit, ModbusSlave& slave,
                      Clock::time_point now);

private:
    std::vector<ScenarioStep> steps_;
    size_t next_ = 0;
    Clock::time_point start_{};
};
