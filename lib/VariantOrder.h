#pragma once

#include <QDateTime>
#include <QVariant>
#include <optional>

#include "LocaleSeparators.h"

// The order of two values of any kind, as the typed minimum and maximum see it.
//
// Each value is classed: numeric (every integer and real type, booleans with true = 1 and false = 0,
// and strings that read as numbers under the locale), date (QDate, QTime, QDateTime, and strings that
// read as dates but not as numbers), text (other strings) or other (an invalid QVariant, any other
// type). Two numbers compare as doubles, two dates as moments, two texts by character code. Any other
// pair falls back to the general comparison of the values as they are stored: numbers and dates
// (a date as its day count from 1899-12-30) compare as numbers, strings as strings, a number or date is
// below any string, an invalid QVariant counts as 0 against a number and as "" against a string, and
// a value of any other type is never greater.
bool IsGreater(const QVariant& a, const QVariant& b, const LocaleSeparators& seps);

// The moment a string reads as, or nothing: an ISO 8601 date or date and time ("2004-03-01",
// "2004-03-01T08:30:00", "2004-03-01 08:30"), a numeric date in the order of the user's locale with
// "/", "." or "-" between its parts and a two- or four-digit year, optionally followed by a time, or a
// time alone ("08:30", "8:30:15", on 1899-12-30). Two-digit years 00-29 are 20xx, 30-99 are 19xx.
std::optional<QDateTime> ReadDateText(const QString& text);
