#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <cstdint>
#include <optional>

// The date and time of an event as a whole number of seconds since 30/12/1899 00:00:00, counted on
// the calendar alone: no time zone and no daylight-saving rule, so every time the unit's clock can
// show is a time here (02:30 on the night the clocks go forward included). 0 is also what an event
// with no valid date carries, and it shows as 30/12/1899 00:00:00.
namespace EventTime {

// The day of second 0.
QDate Epoch();

// The seconds of a calendar date and time; nothing when they do not form a valid date and time
// (years 100 to 9999, the days each month has, hours 0-23, minutes and seconds 0-59).
std::optional<int64_t> FromParts(int year, int month, int day, int hour, int minute, int second);
int64_t FromDateTime(const QDate& date, const QTime& time);

QDate DateOf(int64_t seconds);
QTime TimeOf(int64_t seconds);

// "dd/mm/yyyy hh:mm:ss", the form of the first field of an event line.
QString Format(int64_t seconds);
// The seconds of a text of exactly that form; nothing when it is not one or not a valid date and time.
std::optional<int64_t> Parse(const QString& text);

// The sort key of a list line: the seconds written with exactly twelve digits and leading zeros
// (05/03/2008 14:30:15 gives 003413889015). A time before the epoch has no key ("").
QString SortKey(int64_t seconds);
// The sort key of the date-and-time text of a line; "" when the text is not a valid date and time.
QString SortKeyOfText(const QString& text);

}  // namespace EventTime
