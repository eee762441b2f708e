/*
 * Refuses input holding any character the unit cannot hold, unless Tolerate added it; the
 * tolerated set only grows and keeps no duplicates.
 */
#include "UnitTextValidator.h"

#include "UnitText.h"

QValidator::State UnitTextValidator::validate(QString& input, int&) const {
    for (const QChar c : input)
        if (!UnitText::CanHold(c) && !tolerated_.contains(c))
            return Invalid;
    return Acceptable;
}

void UnitTextValidator::Tolerate(const QString& text) {
    for (const QChar c : text)
        if (!UnitText::CanHold(c) && !tolerated_.contains(c))
            tolerated_ += c;
}
