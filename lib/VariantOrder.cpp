/*
 * Orders two QVariants for the typed minimum and maximum. Classify reads each value as a number,
 * date, text or other; dates become day serials, and strings are tried as locale numbers, then as
 * dates. IsGreater compares two values of the same kind directly. It sends every mixed or
 * unclassed pair to GeneralGreater, which looks only at the stored type. ReadDateText is the date
 * reader used for strings.
 */
#include "VariantOrder.h"

#include <QLocale>
#include <QRegularExpression>

#include "NumberText.h"

namespace {

enum class Kind { Numeric, Date, Text, Other };

// How a value is stored, for the general comparison.
enum class Stored { Empty, Number, String, Unsupported };

struct Classed {
    Kind kind = Kind::Other;
    double number = 0;  // numeric value, or the day count of a date
    QString text;
};

const QDate kDayZero(1899, 12, 30);

// Whole days from kDayZero plus the part of the day elapsed, e.g. 1900-01-01 12:00 gives 2 + 0.5 =
// 2.5.
double DaySerial(const QDateTime& moment) {
    return static_cast<double>(kDayZero.daysTo(moment.date())) +
           moment.time().msecsSinceStartOfDay() / 86400000.0;
}

bool IsNumberType(int id) {
    switch (id) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            return true;
        default:
            return false;
    }
}

std::optional<QDateTime> StoredDate(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::QDate:
            return QDateTime(v.toDate(), QTime(0, 0));
        case QMetaType::QTime:
            // A time alone is placed on day zero, so its serial is only the fraction of a day.
            return QDateTime(kDayZero, v.toTime());
        case QMetaType::QDateTime:
            return v.toDateTime();
        default:
            return std::nullopt;
    }
}

bool IsStringType(int id) {
    return id == QMetaType::QString || id == QMetaType::QChar;
}

double NumberOf(const QVariant& v) {
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1.0 : 0.0;
    return v.toDouble();
}

Classed Classify(const QVariant& v, const LocaleSeparators& seps) {
    if (!v.isValid())
        return {};
    if (IsNumberType(v.typeId()))
        return {Kind::Numeric, NumberOf(v), {}};
    if (const auto date = StoredDate(v))
        return {Kind::Date, DaySerial(*date), {}};
    if (!IsStringType(v.typeId()))
        return {};
    const QString text = v.toString();
    // A string is tried as a number before a date, so a text that reads as both counts as a
    // number.
    if (const auto number = ReadLocaleNumber(text, seps))
        return {Kind::Numeric, *number, {}};
    if (const auto date = ReadDateText(text))
        return {Kind::Date, DaySerial(*date), {}};
    return {Kind::Text, 0, text};
}

// The stored kind ignores what a string says: dates count as numbers, and any string counts as a
// string.
Stored StoredKind(const QVariant& v) {
    if (!v.isValid())
        return Stored::Empty;
    if (IsNumberType(v.typeId()) || StoredDate(v))
        return Stored::Number;
    if (IsStringType(v.typeId()))
        return Stored::String;
    return Stored::Unsupported;
}

double StoredNumber(const QVariant& v) {
    if (!v.isValid())
        return 0;
    if (const auto date = StoredDate(v))
        return DaySerial(*date);
    return NumberOf(v);
}

QString StoredString(const QVariant& v) {
    return v.isValid() ? v.toString() : QString();
}

bool GeneralGreater(const QVariant& a, const QVariant& b) {
    const Stored ka = StoredKind(a);
    const Stored kb = StoredKind(b);
    if (ka == Stored::Unsupported || kb == Stored::Unsupported)
        return false;
    // A string ranks above any number or date, e.g. "abc" against 5 gives true.
    if (ka == Stored::String && kb == Stored::Number)
        return true;
    if (ka == Stored::Number && kb == Stored::String)
        return false;
    // Reached with two strings that Classify put in different kinds, such as "10" against "abc",
    // or with a string and an invalid value, which reads as "".
    if (ka == Stored::String || kb == Stored::String)
        return StoredString(a).compare(StoredString(b)) > 0;
    // Numbers are compared against numbers or an invalid value, which counts as 0; two invalid
    // values are never greater.
    return StoredNumber(a) > StoredNumber(b);
}

std::optional<QTime> TimeOf(const QString& hours, const QString& minutes, const QString& seconds) {
    // No hour group means no time part, which reads as midnight. A missing seconds group reads as
    // 0, and an out-of-range clock such as 25:00 gives nothing.
    if (hours.isEmpty())
        return QTime(0, 0);
    const QTime t(hours.toInt(), minutes.toInt(), seconds.isEmpty() ? 0 : seconds.toInt());
    if (!t.isValid())
        return std::nullopt;
    return t;
}

int FullYear(const QString& year) {
    const int y = year.toInt();
    if (year.size() > 2)
        return y;
    // Two digits pivot at 30: "29" is 2029 and "30" is 1930; three or more digits are taken as
    // written.
    return y < 30 ? 2000 + y : 1900 + y;
}

bool LocaleDayFirst() {
    const QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    const qsizetype day = format.indexOf(u'd');
    const qsizetype month = format.indexOf(u'M');
    // E.g. "dd/MM/yyyy" has d first and gives true, while "M/d/yy" gives false; a format lacking
    // either letter counts as day first.
    return day < 0 || month < 0 || day < month;
}

std::optional<QDateTime> Moment(int year, int month, int day, const QRegularExpressionMatch& m,
                                int timeGroup) {
    const QDate date(year, month, day);
    const auto time = TimeOf(m.captured(timeGroup), m.captured(timeGroup + 1), m.captured(timeGroup + 2));
    // An impossible date, such as day 30 of month 2, or a bad clock gives nothing.
    if (!date.isValid() || !time)
        return std::nullopt;
    return QDateTime(date, *time);
}

}  // namespace

std::optional<QDateTime> ReadDateText(const QString& text) {
    static const QString time = QStringLiteral(R"((\d{1,2}):(\d{2})(?::(\d{2}))?)");
    static const QRegularExpression timeOnly(u'^' + time + u'$');
    static const QRegularExpression iso(QStringLiteral(R"(^(\d{4})-(\d{1,2})-(\d{1,2})(?:[T ])") + time +
                                        QStringLiteral(")?$"));
    static const QRegularExpression numeric(
        QStringLiteral(R"(^(\d{1,2})([/.-])(\d{1,2})\2(\d{2}|\d{4})(?:\s+)") + time + QStringLiteral(")?$"));
    const QString t = text.trimmed();
    if (const auto m = timeOnly.match(t); m.hasMatch()) {
        const auto clock = TimeOf(m.captured(1), m.captured(2), m.captured(3));
        if (!clock)
            return std::nullopt;
        return QDateTime(kDayZero, *clock);
    }
    if (const auto m = iso.match(t); m.hasMatch())
        return Moment(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m, 4);
    if (const auto m = numeric.match(t); m.hasMatch()) {
        const int first = m.captured(1).toInt();
        const int second = m.captured(3).toInt();
        const int year = FullYear(m.captured(4));
        return LocaleDayFirst() ? Moment(year, second, first, m, 5) : Moment(year, first, second, m, 5);
    }
    return std::nullopt;
}

bool IsGreater(const QVariant& a, const QVariant& b, const LocaleSeparators& seps) {
    const Classed ca = Classify(a, seps);
    const Classed cb = Classify(b, seps);
    // Two numbers or two dates compare by value; e.g. "10" and 5 both class as numeric and give
    // true.
    if (ca.kind == cb.kind && (ca.kind == Kind::Numeric || ca.kind == Kind::Date))
        return ca.number > cb.number;
    if (ca.kind == Kind::Text && cb.kind == Kind::Text)
        return ca.text.compare(cb.text) > 0;
    return GeneralGreater(a, b);
}
