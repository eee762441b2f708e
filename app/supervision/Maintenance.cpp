/*
 * Static wrappers for the maintenance exchanges over the link, plus the formatting of their
 * results. Each unit command is a VigilCommand carrying only its code, sent through SendCommand. A
 * clock tick pairs ReadUnitClock with a status read. The one instance field, noDateReported_,
 * carries the no-date report across ticks.
 */
#include "Maintenance.h"

#include <charconv>

#include "CommFunctions.h"
#include "TavoComCtrl.h"

namespace {

// Only Code is set; every other field keeps VigilCommand's defaults.
VigilCommand command(uint8_t code) {
    VigilCommand c;
    c.Code = code;
    return c;
}

constexpr uint8_t kCommandReset = 1;
constexpr uint8_t kCommandPollingOff = 35;
constexpr uint8_t kCommandPollingOn = 36;
constexpr uint8_t kCommandResetCounters = 51;

}  // namespace

Maintenance::ClockReading Maintenance::ReadClock(TavoComCtrl& link, int16_t unit) {
    ClockReading r;
    // The status word is read even when the clock read failed, so each tick carries both results.
    r.clockResult = ReadUnitClock(link, unit, r.time);
    r.status = VigilGetStatus(link, unit);
    return r;
}

Maintenance::VersionReading Maintenance::ReadVersion(TavoComCtrl& link, int16_t unit) {
    VersionReading r;
    r.result = GetVersion(link, unit, r.version, r.date);
    return r;
}

int32_t Maintenance::WriteClock(TavoComCtrl& link, int16_t unit, const QDateTime& time) {
    return SetTime(link, unit, time);
}

int32_t Maintenance::ResetCounters(TavoComCtrl& link, int16_t unit) {
    // Only the counter reset passes true and waits for the unit; the total reset and bus polling
    // do not.
    return SendCommand(link, unit, command(kCommandResetCounters), true);
}

int32_t Maintenance::TotalReset(TavoComCtrl& link, int16_t unit) {
    return SendCommand(link, unit, command(kCommandReset), false);
}

int32_t Maintenance::SetBusPolling(TavoComCtrl& link, int16_t unit, bool on) {
    return SendCommand(link, unit, command(on ? kCommandPollingOn : kCommandPollingOff), false);
}

Maintenance::BusPolling Maintenance::BusPollingOf(int16_t status) {
    // A negative word is a failed read, so its bits are not tested.
    if (status < 0)
        return BusPolling::Unknown;
    return (status & VigilStatus::Polling) ? BusPolling::On : BusPolling::Off;
}

QString Maintenance::ClockText(const ClockReading& reading, const QString& format) {
    if (reading.time)
        return reading.time->toString(format);
    // Without a time, the question marks appear only when the unit answered; a failed read shows
    // nothing.
    return ClockHoldsNoDate(reading) ? NoDateText() : QString();
}

QString Maintenance::NoDateText() {
    return QStringLiteral("\?\?/\?\?/\?\?\?\? \?\?:\?\?:\?\?");
}

bool Maintenance::ClockHoldsNoDate(const ClockReading& reading) {
    return reading.clockResult == eCommErrNone && !reading.time;
}

bool Maintenance::TakeNoDateReport(const ClockReading& reading) {
    // A reading with a date rearms the report for the next clock without one.
    if (reading.time) {
        noDateReported_ = false;
        return false;
    }
    // A failed read neither reports nor rearms, so the report stays suppressed across it.
    if (!ClockHoldsNoDate(reading) || noDateReported_)
        return false;
    noDateReported_ = true;
    return true;
}

QString Maintenance::VersionText(float version) {
    char buf[32];
    // std::to_chars without a format gives the shortest text that reads back as the same float; 32
    // bytes is more than any float needs.
    const auto end = std::to_chars(buf, buf + sizeof buf, version).ptr;
    return QString::fromLatin1(buf, end - buf);
}
