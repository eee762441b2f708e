/*
 * Turns scenario text into a list of timed steps and plays them against the unit and its Modbus
 * slave. Parse strips comments, splits each line into words and hands them to ParseStep, whose
 * helpers raise LineError; Parse catches that and rethrows it as std::invalid_argument prefixed
 * with the name and line number. The steps are then stably sorted by time. ScenarioPlayer keeps a
 * copy of those steps and the index of the next one. Advance runs every step whose offset since
 * Start has passed, dispatching each action through a visitor to the unit, its bus, its clock or
 * the slave.
 */
#include "Scenario.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "ModbusSlave.h"
#include "VigilUnit.h"

namespace {

using namespace ScenarioAction;

// Marks errors found within one line so Parse can add the file and line; any other exception
// passes through unchanged.
class LineError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// A trailing ms means milliseconds, a trailing s or no suffix seconds; the size checks stop a bare
// "s" or "ms" from being stripped to an empty number. "2.5s" gives 2.5 * 1000 = 2500 ms, "250ms"
// gives 250 ms.
std::chrono::milliseconds ParseDuration(const std::string& text) {
    std::string number = text;
    double scale = 1000.0;
    if (text.size() > 2 && text.ends_with("ms")) {
        number = text.substr(0, text.size() - 2);
        scale = 1.0;
    } else if (text.size() > 1 && text.ends_with("s")) {
        number = text.substr(0, text.size() - 1);
    }
    size_t used = 0;
    double value = -1;
    try {
        value = std::stod(number, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // Rejects text stod did not consume fully ("3x"), negative values, NaN (which fails value >=
    // 0) and values above 1e9, before rounding.
    if (used == 0 || used != number.size() || !(value >= 0) || value > 1e9)
        throw LineError("bad time \"" + text + "\"");
    return std::chrono::milliseconds{std::llround(value * scale)};
}

int ParseInt(const std::string& text, const std::string& what) {
    size_t used = 0;
    long value = -1;
    try {
        // Base 0 lets numbers be written as 0x hexadecimal; the whole text must be consumed and
        // the value must lie in 0..65535.
        value = std::stol(text, &used, 0);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size() || value < 0 || value > 0xFFFF)
        throw LineError("bad " + what + " \"" + text + "\"");
    return static_cast<int>(value);
}

// The key=value words of a step, each used at most once.
class Arguments {
public:
    explicit Arguments(const std::vector<std::string>& words) {
        for (const std::string& word : words) {
            const size_t equal = word.find('=');
            // A word with no = or with nothing before it is an error; a repeated key keeps its
            // last value.
            if (equal == std::string::npos || equal == 0)
                throw LineError("expected key=value, found \"" + word + "\"");
            values_[word.substr(0, equal)] = word.substr(equal + 1);
        }
    }
    // The key is erased only once it parses in range, so CheckAllUsed later reports just the words
    // no parser asked for; a value out of range throws naming the allowed span.
    std::optional<int> Optional(const std::string& key, int low, int high) {
        const auto it = values_.find(key);
        if (it == values_.end())
            return std::nullopt;
        const int value = ParseInt(it->second, key);
        if (value < low || value > high)
            throw LineError(key + " must be " + std::to_string(low) + ".." + std::to_string(high));
        values_.erase(it);
        return value;
    }
    int Required(const std::string& key, int low, int high) {
        const std::optional<int> value = Optional(key, low, high);
        if (!value)
            throw LineError("missing " + key + "=");
        return *value;
    }
    // Names the first leftover key in map order, so a misspelt key such as chanel= is reported
    // rather than ignored.
    void CheckAllUsed() const {
        if (!values_.empty())
            throw LineError("unknown argument \"" + values_.begin()->first + "\"");
    }

private:
    std::map<std::string, std::string> values_;
};

bool ParseOnOff(const std::vector<std::string>& words) {
    if (words.size() == 1 && (words[0] == "on" || words[0] == "off"))
        return words[0] == "on";
    throw LineError("expected on or off");
}

const std::string& Single(const std::vector<std::string>& words, const std::string& what) {
    if (words.size() != 1)
        throw LineError("expected one " + what);
    return words[0];
}

ScenarioActionVariant ParseEvent(Arguments args) {
    Event e;
    e.module = args.Required("module", 0, 64);
    e.channel = args.Optional("channel", 0, 24).value_or(0);
    const std::optional<int> state = args.Optional("state", 0, 1);
    const std::optional<int> code = args.Optional("code", 0, 255);
    // Exactly one of state= and code= must be given; state=1 becomes code 0xF2 and state=0 becomes
    // 0xF0, whose low nibbles 2 and 0 the bus treats as alarm and return to normal.
    if (state.has_value() == code.has_value())
        throw LineError("give either state= or code=");
    if (state && e.channel == 0)
        throw LineError("state= needs a channel=");
    e.code = state ? (*state ? 0xF2 : 0xF0) : *code;
    // type -1 and flag 0 are the defaults when those keys are absent.
    e.type = args.Optional("type", 0, 255).value_or(-1);
    e.flag = args.Optional("flag", 0, 255).value_or(0);
    args.CheckAllUsed();
    return e;
}

ScenarioActionVariant ParseRawEvent(const std::vector<std::string>& words) {
    if (words.size() != 6)
        throw LineError("raw-event takes six words");
    RawEvent e;
    // ParseInt limits each word to 0..65535, so the cast keeps the value.
    for (size_t i = 0; i < 6; ++i) e.words[i] = static_cast<uint16_t>(ParseInt(words[i], "word"));
    return e;
}

ScenarioActionVariant ParseClock(const std::vector<std::string>& words) {
    ClockSet c;
    for (const std::string& word : words) {
        // A time and a frozen/running word may each appear once, in any order; a second time is
        // rejected, and a word the first branch no longer takes is next tried as a time.
        if ((word == "frozen" || word == "running") && !c.frozen)
            c.frozen = word == "frozen";
        else if (auto time = UnitClock::Parse(word); time && !c.time)
            c.time = time;
        else
            throw LineError("expected clock YYYY-MM-DDTHH:MM:SS [frozen|running], found \"" + word + "\"");
    }
    // At least one is needed; a lone time leaves frozen empty, so Apply leaves the freeze state as
    // it is.
    if (!c.time && !c.frozen)
        throw LineError("clock needs a time, frozen or running");
    return c;
}

ScenarioActionVariant ParseAction(const std::string& verb, const std::vector<std::string>& words) {
    if (verb == "event")
        return ParseEvent(Arguments(words));
    if (verb == "raw-event")
        return ParseRawEvent(words);
    if (verb == "clock")
        return ParseClock(words);
    if (verb == "lamp") {
        Arguments args(words);
        // lamp and detect need a real module 1..64, while horn also takes 0 for all modules;
        // Required throws when a key is absent.
        Lamp l{args.Required("module", 1, 64), args.Required("channel", 1, 24),
               args.Required("code", 0, 255)};
        args.CheckAllUsed();
        return l;
    }
    if (verb == "horn") {
        Arguments args(words);
        Horn h{args.Required("module", 0, 64), args.Required("state", 0, 1) != 0};
        args.CheckAllUsed();
        return h;
    }
    if (verb == "detect") {
        Arguments args(words);
        Detect d{args.Required("module", 1, 64), args.Required("type", 0, 255)};
        args.CheckAllUsed();
        return d;
    }
    // busy takes one bare number of polls, 0..65535 like every ParseInt value.
    if (verb == "busy")
        return Busy{ParseInt(Single(words, "number of polls"), "number of polls")};
    if (verb == "silent")
        return Silent{ParseDuration(Single(words, "duration"))};
    if (verb == "polling")
        return Polling{ParseOnOff(words)};
    if (verb == "fault") {
        // LineError is itself an invalid_argument, so it is caught first and rethrown unchanged;
        // any other invalid_argument from SimFault::Parse is wrapped so Parse adds the file and
        // line.
        try {
            return Fault{SimFault::Parse(Single(words, "fault"))};
        } catch (const LineError&) {
            throw;
        } catch (const std::invalid_argument& e) {
            throw LineError(e.what());
        }
    }
    if (verb == "clear-faults") {
        if (!words.empty())
            throw LineError("clear-faults takes no argument");
        return ClearFaults{};
    }
    throw LineError("unknown action \"" + verb + "\"");
}

ScenarioStep ParseStep(const std::vector<std::string>& words) {
    // Each step needs the at keyword, a time and a verb; the remaining words go to the verb's
    // parser.
    if (words.size() < 3 || words[0] != "at")
        throw LineError("expected: at TIME ACTION ...");
    ScenarioStep step;
    step.at = ParseDuration(words[1]);
    step.action = ParseAction(words[2], std::vector<std::string>(words.begin() + 3, words.end()));
    return step;
}

}  // namespace

Scenario Scenario::Parse(std::istream& in, const std::string& name) {
    Scenario scenario;
    std::string text;
    // The counter advances on every line read, blank and comment lines included, so reported
    // numbers match the file.
    for (int line = 1; std::getline(in, text); ++line) {
        // Everything from # on is dropped before splitting on whitespace; a line left with no
        // words is skipped.
        const size_t hash = text.find('#');
        if (hash != std::string::npos)
            text.resize(hash);
        std::istringstream split(text);
        std::vector<std::string> words;
        for (std::string word; split >> word;) words.push_back(word);
        if (words.empty())
            continue;
        try {
            ScenarioStep step = ParseStep(words);
            step.line = line;
            scenario.steps_.push_back(std::move(step));
        } catch (const LineError& e) {
            // Only the first bad line is reported; steps already read are discarded along with the
            // scenario.
            throw std::invalid_argument(name + ":" + std::to_string(line) + ": " + e.what());
        }
    }
    // stable_sort keeps steps with equal times in file order.
    std::stable_sort(scenario.steps_.begin(), scenario.steps_.end(),
                     [](const ScenarioStep& a, const ScenarioStep& b) { return a.at < b.at; });
    return scenario;
}

Scenario Scenario::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        throw std::invalid_argument("cannot read scenario file " + path);
    return Parse(in, path);
}

void ScenarioPlayer::Start(Scenario scenario, Clock::time_point start) {
    // Copies the steps and restarts the index, so calling Start again replays the scenario from
    // the new start.
    steps_ = scenario.Steps();
    next_ = 0;
    start_ = start;
}

std::optional<ScenarioPlayer::Clock::time_point> ScenarioPlayer::NextDue() const {
    if (next_ >= steps_.size())
        return std::nullopt;
    // The due time is absolute: start plus the step's offset; nullopt once every step has run.
    return start_ + steps_[next_].at;
}

size_t ScenarioPlayer::Advance(Clock::time_point now, VigilUnit& unit, ModbusSlave& slave) {
    size_t ran = 0;
    // Steps are sorted, so the loop stops at the first one not yet due; next_ moves past each step
    // run, so a step runs once even if Advance is called again with the same now. A step at 2s
    // started at t0 runs on the first call with now >= t0 + 2s.
    for (; next_ < steps_.size() && start_ + steps_[next_].at <= now; ++next_, ++ran)
        Apply(steps_[next_].action, unit, slave, now);
    return ran;
}

void ScenarioPlayer::Apply(const ScenarioActionVariant& action, VigilUnit& unit, ModbusSlave& slave,
                           Clock::time_point now) {
    struct Visitor {
        VigilUnit& unit;
        ModbusSlave& slave;
        Clock::time_point now;
        void operator()(const Event& e) const {
            // A type of -1 is passed on as is; code and flag are limited to 0..255 by the parser,
            // so the casts keep them.
            unit.AddEvent(e.module, e.channel, static_cast<uint8_t>(e.code), e.type,
                          static_cast<uint8_t>(e.flag));
        }
        void operator()(const RawEvent& e) const { unit.AddRawEvent(e.words); }
        void operator()(const ClockSet& c) const {
            if (c.time)
                unit.Clock().Set(*c.time);
            if (c.frozen)
                unit.Clock().SetFrozen(*c.frozen);
        }
        void operator()(const Lamp& l) const {
            unit.Bus().SetLamp(l.module, l.channel, static_cast<uint8_t>(l.code));
        }
        void operator()(const Horn& h) const { unit.Bus().SetHorn(h.module, h.on); }
        void operator()(const Busy& b) const { unit.SetBusyPolls(b.polls); }
        // The silence is counted from the now given to Advance, not from the step's scheduled
        // time, so a late call shifts its end.
        void operator()(const Silent& s) const { slave.SilenceUntil(now + s.duration); }
        void operator()(const Detect& d) const { unit.Bus().SetDetectedType(d.module, d.type); }
        void operator()(const Polling& p) const { unit.SetPolling(p.on); }
        void operator()(const Fault& f) const { slave.Faults().Add(f.fault); }
        void operator()(const ClearFaults&) const { slave.Faults().Clear(); }
    };
    std::visit(Visitor{unit, slave, now}, action);
}
