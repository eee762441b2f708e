/*
 * Keeps the simulated unit's clock as whole seconds on a civil time line counted like UTC, so wall
 * times convert to and from a plain count with no zone rules. A running clock reads as host local
 * time plus offsetSeconds_, a frozen one as frozenSeconds_, and a lost one as all zeros. Set and
 * SetFrozen recompute the offset or the frozen value from the host clock at the moment of the
 * call, so the shown time carries on across freezing and unfreezing. Parse, Words and FromWords
 * convert the time to and from text and the clock block's six words.
 */
#include "UnitClock.h"

#include <cstdio>
#include <ctime>

namespace {

using namespace std::chrono;

// Seconds since 1970-01-01 00:00:00 of a civil date and time, counted as if it were UTC.
int64_t CivilSeconds(const UnitDateTime& t) {
    // Expects a real date, as callers give after IsValid or from localtime_r; one day plus one
    // second after the epoch gives 86400 + 1 = 86401.
    const sys_days days{year{t.year} / month{static_cast<unsigned>(t.month)} /
                        day{static_cast<unsigned>(t.day)}};
    return days.time_since_epoch().count() * 86400LL + t.hour * 3600LL + t.minute * 60LL + t.second;
}

UnitDateTime FromCivilSeconds(int64_t seconds) {
    // Division truncates toward zero, so a negative count leaves a negative remainder; the
    // correction moves it down a day. Example: -1 gives day 0 and rest -1, corrected to day -1 and
    // 86399, that is 23:59:59 of the day before the epoch.
    int64_t dayCount = seconds / 86400;
    int64_t rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --dayCount;
    }
    const year_month_day ymd{sys_days{days{dayCount}}};
    UnitDateTime t;
    t.year = static_cast<int>(ymd.year());
    t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

}  // namespace

bool UnitDateTime::IsValid() const {
    // The range check comes first so the chrono types and unsigned casts get values they can hold;
    // ok() then rejects days a month lacks, such as February 30. A second of 60 is refused.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    const std::chrono::year_month_day ymd{std::chrono::year{year} / month / day};
    return ymd.ok() && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

// An empty Source is replaced by system_clock::now.
UnitClock::UnitClock(Source now) : now_(now ? std::move(now) : Source([] { return system_clock::now(); })) {}

int64_t UnitClock::HostLocalSeconds() const {
    // The host's local wall time is read back through CivilSeconds as if it were UTC, so the
    // offset is against the local wall clock and a local clock change moves the unit's clock with
    // it.
    const std::time_t host = system_clock::to_time_t(now_());
    std::tm local{};
    localtime_r(&host, &local);
    return CivilSeconds(
        {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec});
}

UnitDateTime UnitClock::Now() const {
    if (lost_)
        return UnitDateTime{0, 0, 0, 0, 0, 0};
    return FromCivilSeconds(frozen_ ? frozenSeconds_ : HostLocalSeconds() + offsetSeconds_);
}

bool UnitClock::Set(const UnitDateTime& time) {
    if (!time.IsValid())
        return false;
    // Both values are set so the written time holds whether the clock is frozen or running; lost
    // is cleared.
    offsetSeconds_ = CivilSeconds(time) - HostLocalSeconds();
    frozenSeconds_ = CivilSeconds(time);
    lost_ = false;
    return true;
}

void UnitClock::SetFrozen(bool frozen) {
    // Returns early on no change, since while frozen the offset is stale and freezing again would
    // move the frozen time.
    if (frozen == frozen_)
        return;
    // Example: frozen at 12:00:00 and unfrozen when host local time is 12:05:00 gives an offset of
    // -300, so the clock reads 12:00:00 and ticks on from there.
    if (frozen)
        frozenSeconds_ = HostLocalSeconds() + offsetSeconds_;
    else
        offsetSeconds_ = frozenSeconds_ - HostLocalSeconds();
    frozen_ = frozen;
}

std::optional<UnitDateTime> UnitClock::Parse(const std::string& text) {
    UnitDateTime t;
    char dash1 = 0, dash2 = 0, sep = 0, colon1 = 0, colon2 = 0;
    int used = 0;
    // sscanf returns 11 because %n is not counted; used must equal the text's length, so trailing
    // characters are refused.
    if (std::sscanf(text.c_str(), "%4d%c%2d%c%2d%c%2d%c%2d%c%2d%n", &t.year, &dash1, &t.month, &dash2, &t.day,
                    &sep, &t.hour, &colon1, &t.minute, &colon2, &t.second, &used) != 11 ||
        size_t(used) != text.size() || dash1 != '-' || dash2 != '-' || (sep != 'T' && sep != ' ') ||
        colon1 != ':' || colon2 != ':' || !t.IsValid())
        return std::nullopt;
    return t;
}

std::vector<uint16_t> UnitClock::Words() const {
    // A lost clock gives six zero words.
    const UnitDateTime t = Now();
    return {static_cast<uint16_t>(t.year), static_cast<uint16_t>(t.month),  static_cast<uint16_t>(t.day),
            static_cast<uint16_t>(t.hour), static_cast<uint16_t>(t.minute), static_cast<uint16_t>(t.second)};
}

UnitDateTime UnitClock::FromWords(const std::vector<uint16_t>& words) {
    UnitDateTime t;
    int* fields[] = {&t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second};
    // Each word is read as signed 16 bits, so 65535 becomes -1; fewer than six words leave the
    // rest at the struct's defaults and extra words are ignored.
    for (size_t i = 0; i < 6 && i < words.size(); ++i) *fields[i] = static_cast<int16_t>(words[i]);
    return t;
}
