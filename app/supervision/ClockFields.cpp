/*
 * Converts the maintenance window's six clock fields to and from text and unit clock times, and
 * checks that they form a real date.
 */
#include "ClockFields.h"

#include "CommFunctions.h"

namespace {

constexpr int kMinimum[ClockFields::kCount] = {1, 1, 2000, 0, 0, 0};
constexpr int kMaximum[ClockFields::kCount] = {31, 12, 2099, 23, 59, 59};

QString twoDigits(int value) {
    return QString("%1").arg(value, 2, 10, QChar('0'));
}

}  // namespace

int ClockFields::Minimum(int field) {
    // An index outside 0-5 gets 0.
    return field >= 0 && field < kCount ? kMinimum[field] : 0;
}

int ClockFields::Maximum(int field) {
    return field >= 0 && field < kCount ? kMaximum[field] : 0;
}

ClockFields ClockFields::Of(const QDateTime& time) {
    const QDate d = time.date();
    const QTime t = time.time();
    ClockFields f;
    f.values = {d.day(), d.month(), d.year(), t.hour(), t.minute(), t.second()};
    return f;
}

QString ClockFields::Text() const {
    return QString("%1/%2/%3 %4:%5:%6")
        .arg(values[Year], 4, 10, QChar('0'))
        .arg(twoDigits(values[Month]), twoDigits(values[Day]), twoDigits(values[Hour]),
             twoDigits(values[Minute]), twoDigits(values[Second]));
}

QDateTime ClockFields::Time() const {
    // Starting at 1 January and adding months, then days, lets an out-of-range day roll over
    // instead of giving an invalid date: 31/02/2009 gives 3 March.
    const QDate date = QDate(values[Year], 1, 1).addMonths(values[Month] - 1).addDays(values[Day] - 1);
    const qint64 seconds = values[Hour] * 3600LL + values[Minute] * 60LL + values[Second];
    // The time of day is added as seconds from midnight of that date.
    return UnitClockTime(date, QTime(0, 0)).addSecs(seconds);
}

std::optional<QDateTime> ClockFields::CheckedTime() const {
    const QDateTime time = Time();
    // A rolled-over date reads back differently from the fields: 31/02/2009 reads 2009/03/03, so
    // it is refused.
    if (!time.isValid() || time.toString("yyyy/MM/dd HH:mm:ss") != Text())
        return std::nullopt;
    return time;
}

QStringList ClockFields::Letters(const QString& letters) {
    // Any other length gives the built-in titles rather than a partial list.
    if (letters.size() != kCount)
        return {"J", "M", "A", "H", "M", "S"};
    QStringList titles;
    for (QChar c : letters) titles << QString(c);
    return titles;
}
