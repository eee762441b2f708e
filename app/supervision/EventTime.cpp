/*
 * Converts between calendar dates and times and a count of seconds from 30/12/1899, and between
 * those seconds and the dd/mm/yyyy hh:mm:ss text and twelve-digit sort keys of event lines. Parse
 * checks the text's shape and digits, then FromParts checks the values, so any text it accepts is
 * a real date and time.
 */
#include "EventTime.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// floor(a / b) for b > 0.
int64_t floorDiv(int64_t a, int64_t b) {
    // Plain division truncates toward zero; this rounds down for negative a: -1 over 86400 gives
    // -1, so second -1 is 29/12/1899 23:59:59.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

bool twoDigits(const QString& text, int at, int& value) {
    const QChar a = text[at], b = text[at + 1];
    // isDigit accepts digits of other scripts too; the check against '9' keeps only ASCII 0-9.
    if (!a.isDigit() || !b.isDigit() || a.unicode() > '9' || b.unicode() > '9')
        return false;
    value = (a.unicode() - '0') * 10 + (b.unicode() - '0');
    return true;
}

}  // namespace

namespace EventTime {

QDate Epoch() {
    return QDate(1899, 12, 30);
}

std::optional<int64_t> FromParts(int year, int month, int day, int hour, int minute, int second) {
    if (year < 100 || year > 9999 || !QDate::isValid(year, month, day))
        return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    return FromDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

int64_t FromDateTime(const QDate& date, const QTime& time) {
    return Epoch().daysTo(date) * kSecondsPerDay + time.msecsSinceStartOfDay() / 1000;
}

QDate DateOf(int64_t seconds) {
    return Epoch().addDays(floorDiv(seconds, kSecondsPerDay));
}

QTime TimeOf(int64_t seconds) {
    // Always 0 to 86399, also for negative seconds.
    const int64_t inDay = seconds - floorDiv(seconds, kSecondsPerDay) * kSecondsPerDay;
    return QTime::fromMSecsSinceStartOfDay(int(inDay * 1000));
}

QString Format(int64_t seconds) {
    const QDate d = DateOf(seconds);
    const QTime t = TimeOf(seconds);
    return QString::asprintf("%02d/%02d/%04d %02d:%02d:%02d", d.day(), d.month(), d.year(), t.hour(),
                             t.minute(), t.second());
}

std::optional<int64_t> Parse(const QString& text) {
    // dd/mm/yyyy hh:mm:ss
    if (text.size() != 19 || text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    int day = 0, month = 0, century = 0, yearInCentury = 0, hour = 0, minute = 0, second = 0;
    if (!twoDigits(text, 0, day) || !twoDigits(text, 3, month) || !twoDigits(text, 6, century) ||
        !twoDigits(text, 8, yearInCentury) || !twoDigits(text, 11, hour) || !twoDigits(text, 14, minute) ||
        !twoDigits(text, 17, second))
        return std::nullopt;
    // The year comes in two pairs: "2008" gives 20 and 8, hence 2008; FromParts refuses a year
    // below 100.
    return FromParts(century * 100 + yearInCentury, month, day, hour, minute, second);
}

QString SortKey(int64_t seconds) {
    if (seconds < 0)
        return QString();
    // Times up to year 9999 need at most twelve digits, so comparing keys as text orders them as
    // the seconds.
    return QString::number(seconds).rightJustified(12, '0');
}

QString SortKeyOfText(const QString& text) {
    const std::optional<int64_t> seconds = Parse(text);
    return seconds ? SortKey(*seconds) : QString();
}

}  // namespace EventTime
