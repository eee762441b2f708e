#pragma once

#include <QString>
#include <functional>

// The three separators of the user's regional settings, one character each.
struct LocaleSeparators {
    QString list;       // between the items of a list
    QString decimal;    // before the fraction of a number
    QString thousands;  // between the digit groups of a number
};

// Where the separators come from; a source may leave a separator empty when it has none.
using SeparatorSource = std::function<LocaleSeparators()>;

// The separators of the process's current LC_NUMERIC locale (localeconv()): the decimal and
// thousands separators are the locale's; the locale has no list separator, so it is ";" where the
// decimal separator is "," and "," elsewhere, as regional settings usually pair them. Multi-byte
// separators (UTF-8 locales, such as the narrow no-break space of French) are decoded; only the first
// character is kept.
LocaleSeparators SystemSeparators();

// The separators a source gives, each cut to its first character, with the defaults "," (list),
// "." (decimal) and "," (thousands) for those it leaves empty.
LocaleSeparators CompleteSeparators(const LocaleSeparators& given);
