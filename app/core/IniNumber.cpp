/*
 * Truncates toward zero before the range check, so "-2.7" gives -2, and infinity or NaN count as
 * overflow.
 */
#include "IniNumber.h"

#include <cmath>

#include "NumberText.h"
#include "RunTimeError.h"

long long IniInteger(const QString& text, long long min, long long max) {
    const double value = std::trunc(ReadLeadingNumber(text));
    if (!std::isfinite(value) || value < double(min) || value > double(max))
        throw RunTimeError(ErrNo::Overflow, "IniFile", "Overflow");
    return (long long)value;
}
