#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

class TavoComCtrl;

// The maintenance window's dealings with the unit, without widgets: its clock and bus polling read
// every second, its firmware version, setting the clock, resetting the counters, the total reset and
// bus polling off and on. The exchanges are static and run on the caller's thread (a worker); the one
// piece of state is whether a clock without a date has been reported yet, so that the user is told
// once and not every second.
class Maintenance {
public:
    enum class BusPolling { Off, On, Unknown };

    // One tick of the clock read: the clock (GetTime's block), then the status word.
    struct ClockReading {
        int32_t clockResult = 0;
        std::optional<QDateTime> time;  // a unit clock time, when the clock holds a date and time
        int16_t status = 0;             // VigilGetStatus: negative when the read failed
    };
    struct VersionReading {
        int32_t result = 0;
        float version = 0;
        QDate date;
    };

    static ClockReading ReadClock(TavoComCtrl& link, int16_t unit);
    static VersionReading ReadVersion(TavoComCtrl& link, int16_t unit);
    static int32_t WriteClock(TavoComCtrl& link, int16_t unit, const QDateTime& time);
    static int32_t ResetCounters(TavoComCtrl& link, int16_t unit);           // command 51, waited for
    static int32_t TotalReset(TavoComCtrl& link, int16_t unit);              // command 1, all zero
    static int32_t SetBusPolling(TavoComCtrl& link, int16_t unit, bool on);  // command 36 on, 35 off

    // Bit 14 of the status word; unknown when the status read failed (a negative word).
    static BusPolling BusPollingOf(int16_t status);

    // The clock as the window shows it: in `format` (text 1618) when it holds a date, the text below
    // when the unit answered with no date, empty when it did not answer.
    static QString ClockText(const ClockReading& reading, const QString& format);
    static QString NoDateText();
    // True when the unit answered and its clock holds no date.
    static bool ClockHoldsNoDate(const ClockReading& reading);

    // True the first time a reading shows a clock without a date, false for the next ones until the clock
    // has held a date again.
    bool TakeNoDateReport(const ClockReading& reading);

    // The shortest decimal text that reads back as the same version number ("3.2", "2.15").
    static QString VersionText(float version);

private:
    bool noDateReported_ = false;
};
