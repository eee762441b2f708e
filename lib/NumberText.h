#pragma once

#include <QString>
#include <optional>

#include "LocaleSeparators.h"

// Reading numbers from text, the two ways the library needs.

// The number the whole text holds under the locale's rules, or nothing: blanks around it, a leading
// "+" or "-", digits with the thousands separator between them, the decimal separator and its
// digits, and an exponent ("E" or "D", a sign, digits). At least one digit.
std::optional<double> ReadLocaleNumber(const QString& text, const LocaleSeparators& seps);

// The number formed by the longest leading part of the text with "." as the decimal point (leading
// blanks skipped, then a sign, digits, "." and digits, an exponent); 0 when no such part exists.
double ReadLeadingNumber(const QString& text);
