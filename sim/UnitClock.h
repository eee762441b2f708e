#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// A date and time as the unit's clock block carries it (full year, month 1..12, day 1..31, hour,
// minute, second).
struct UnitDateTime {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool IsValid() const;
    bool operator==(const UnitDateTime&) const = default;
};

// The unit's clock: the host's local time plus an offset that a clock write sets. It ticks with the
// host clock, so a time written is read back a few seconds later advanced by those seconds. A frozen
// clock stands still at the time it showed when it was frozen (or the time set since), so that a
// scenario or a test can script exactly what time each event gets.
class UnitClock {
public:
    using Source = std::function<std::chrono::system_clock::time_point()>;

    // The host clock by default; tests give a source they control.
    explicit UnitClock(Source now = {});

    UnitDateTime Now() const;
    // Sets the clock; returns false (and keeps the clock) for a date or time that does not exist.
    bool Set(const UnitDateTime& time);
    // The clock loses its time, as after a power loss without its backup: it reads as zeros (no date)
    // until a time is set.
    void Lose() { lost_ = true; }
    bool Lost() const { return lost_; }

    // Stops the clock where it stands, or lets it tick on from there.
    void SetFrozen(bool frozen);
    bool Frozen() const { return frozen_; }

    // "YYYY-MM-DDTHH:MM:SS" (or with a space for the T), or nothing when the text is not one.
    static std::optional<UnitDateTime> Parse(const std::string& text);

    // The six words of the clock block: year, month, day, hour, minute, second.
    std::vector<uint16_t> Words() const;
    static UnitDateTime FromWords(const std::vector<uint16_t>& words);

private:
    int64_t HostLocalSeconds() const;

    Source now_;
    int64_t offsetSeconds_ = 0;
    bool frozen_ = false;
    int64_t frozenSeconds_ = 0;  // the clock's time while frozen
    bool lost_ = false;
};
