/*
 * Unit numbers can only be built through range-checked factories. Parse reads the text as a
 * double, so "3.0" passes. It rejects non-numbers, infinities and fractions, and leaves the range
 * check to FromInt.
 */
#include "UnitNumber.h"

#include <cmath>

std::optional<UnitNumber> UnitNumber::FromInt(long long value) {
    if (value < Min || value > Max)
        return std::nullopt;
    return UnitNumber(int16_t(value));
}

std::optional<UnitNumber> UnitNumber::Parse(const QString& text) {
    bool numeric = false;
    const double value = text.trimmed().toDouble(&numeric);
    if (!numeric || !std::isfinite(value) || value != std::floor(value))
        return std::nullopt;
    return FromInt((long long)value);
}
