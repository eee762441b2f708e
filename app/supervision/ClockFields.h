#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The six fields in which the maintenance window sets the unit's clock: day, month, year, hour,
// minute, second, each a plain number changed with its up-down within its range.
struct ClockFields {
    enum Field { Day, Month, Year, Hour, Minute, Second };
    static constexpr int kCount = 6;

    std::array<int, kCount> values{1, 1, 2000, 0, 0, 0};

    static int Minimum(int field);
    static int Maximum(int field);

    // The fields of a unit clock time (or of the PC's clock, UnitClockNow).
    static ClockFields Of(const QDateTime& time);

    // The fields as typed: "yyyy/MM/dd HH:mm:ss", the year on four digits, the others on two.
    QString Text() const;
    // The date of the year, month and day plus the time of the hour, minute and second, with the
    // calendar's arithmetic: an out-of-range day rolls over into the next month (31/02 gives 3 March).
    QDateTime Time() const;
    // Time() when it reads back as Text(), that is when the fields form a real date and time; nothing
    // otherwise (29/02/2009, 31/04/2008). A unit clock time: no hour is skipped by a time zone.
    std::optional<QDateTime> CheckedTime() const;

    // The one-letter titles of the fields: the six characters of `letters` when it has exactly six,
    // else the built-in "J", "M", "A", "H", "M", "S".
    static QStringList Letters(const QString& letters);
};
