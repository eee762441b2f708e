/*
 * Scans numbers by hand into a canonical C-library text and converts that text with strtod_l under
 * a private "C" locale, so the process locale never changes the result. ReadLocaleNumber requires
 * the whole text to be one number under the given separators. ReadLeadingNumber takes whatever
 * number starts the text, with "." as the decimal point and no grouping.
 */
#include "NumberText.h"

#include <locale.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>

namespace {

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// The longest number starting at `pos`, written back in the C library's form ("-12.5e3").
struct Scan {
    QString canonical;
    qsizetype end = 0;  // index after the last character taken
    bool found = false;
};

// A grouping character is skipped only between two digits, and it is never copied out. For example
// "1,234" gives "1234", while "1,,2" stops at the first ",".
qsizetype TakeDigits(const QString& text, qsizetype i, QString& out, QChar grouping) {
    while (i < text.size()) {
        if (IsDigit(text[i])) {
            out += text[i++];
        } else if (!grouping.isNull() && text[i] == grouping && i > 0 && IsDigit(text[i - 1]) &&
                   i + 1 < text.size() && IsDigit(text[i + 1])) {
            ++i;
        } else {
            break;
        }
    }
    return i;
}

// A marker is taken only when digits follow it, with an optional sign; for "12e" or "12e+" the
// number ends before the marker. D is written out as "e" because strtod reads only e or E.
qsizetype TakeExponent(const QString& text, qsizetype i, QString& out) {
    if (i >= text.size() || !QStringLiteral("eEdD").contains(text[i]))
        return i;
    qsizetype j = i + 1;
    QString exponent = QStringLiteral("e");
    if (j < text.size() && (text[j] == u'+' || text[j] == u'-'))
        exponent += text[j++];
    const qsizetype digitsStart = j;
    j = TakeDigits(text, j, exponent, QChar());
    if (j == digitsStart)
        return i;
    out += exponent;
    return j;
}

Scan ScanNumber(const QString& text, qsizetype pos, QChar decimal, QChar grouping) {
    Scan s;
    qsizetype i = pos;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        s.canonical += text[i++];
    const qsizetype before = s.canonical.size();
    i = TakeDigits(text, i, s.canonical, grouping);
    if (i < text.size() && text[i] == decimal) {
        s.canonical += u'.';
        i = TakeDigits(text, i + 1, s.canonical, QChar());
    }
    // A digit is needed after any sign: ".", "-" and "-." are not numbers, while ".5" and "5."
    // are. When nothing is found, end stays 0.
    s.found = std::any_of(s.canonical.begin() + before, s.canonical.end(), IsDigit);
    if (!s.found)
        return s;
    s.end = TakeExponent(text, i, s.canonical);
    return s;
}

double ToDouble(const QString& canonical) {
    // Created once for the process; strtod_l always reads "." as the decimal point under it.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const QByteArray bytes = canonical.toLatin1();
    return strtod_l(bytes.constData(), nullptr, cLocale);
}

qsizetype SkipBlanks(const QString& text, qsizetype i) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    return i;
}

}  // namespace

std::optional<double> ReadLocaleNumber(const QString& text, const LocaleSeparators& seps) {
    const QChar decimal = seps.decimal.isEmpty() ? QChar(u'.') : seps.decimal[0];
    QChar grouping = seps.thousands.isEmpty() ? QChar() : seps.thousands[0];
    // A thousands separator equal to the decimal one is dropped, so that character reads only as
    // the decimal point.
    if (grouping == decimal)
        grouping = QChar();
    const Scan s = ScanNumber(text, SkipBlanks(text, 0), decimal, grouping);
    // Anything but blanks after the number rejects the text: "12 kg" gives nothing, "  12  " gives
    // 12.
    if (!s.found || SkipBlanks(text, s.end) != text.size())
        return std::nullopt;
    return ToDouble(s.canonical);
}

double ReadLeadingNumber(const QString& text) {
    const Scan s = ScanNumber(text, SkipBlanks(text, 0), QChar(u'.'), QChar());
    // Examples: "3.5kg" gives 3.5, "1e" gives 1, and "abc" gives 0.
    return s.found ? ToDouble(s.canonical) : 0.0;
}
