/*
 * Builds the library's errors. The constructor hands RunTimeError the fixed title and the text
 * that Text looks up for the number. Text gives a text only for numbers listed in kOwnErrors.
 */
#include "LibError.h"

namespace {

// The numbers the library raises itself, whose texts its string table holds.
constexpr long kOwnErrors[] = {
    ErrNo::InvalidCall,  ErrNo::Overflow,        ErrNo::SubscriptOutOfRange,
    ErrNo::FormRequired, ErrNo::PrinterRequired, ErrNo::SortedInsertAt,
    ErrNo::SortedSetAt,  ErrNo::SortedSetCount,  ErrNo::SortedOnlyWhenEmpty,
};

}  // namespace

LibError::LibError(long number) : RunTimeError(number, Title().toStdString(), Text(number).toStdString()) {}

QString LibError::Title() {
    return QStringLiteral("OrlanLib21");
}

QString LibError::Text(long number) {
    for (long own : kOwnErrors) {
        // Only a listed number reaches FindError; any other number returns an empty text without a
        // lookup.
        if (own == number)
            return QString::fromUtf8(FindError(number)->description);
    }
    return {};
}
