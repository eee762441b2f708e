#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cstdlib>
#include <ctime>

// For its life the process runs in the time zone `zone` (the TZ variable, as a user's session sets
// it); then the zone of before comes back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone)
        : hadZone_(qEnvironmentVariableIsSet("TZ")), previous_(qgetenv("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedTimeZone() {
        if (hadZone_)
            qputenv("TZ", previous_);
        else
            qunsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    bool hadZone_;
    QByteArray previous_;
};

// 2026-03-29 02:30, an hour that the clocks of Europe/Paris skip (02:00 becomes 03:00).
inline QDate ParisGapDate() {
    return QDate(2026, 3, 29);
}
inline QTime ParisGapTime() {
    return QTime(2, 30);
}
// True when the local time zone in force skips that hour, so that a test in it shows what it means to
// (a machine without the zone's data would quietly run in UTC).
inline bool LocalTimeSkipsTheParisGap() {
    const QDateTime local(ParisGapDate(), ParisGapTime());
    return !local.isValid() || local.time() != ParisGapTime();
}
