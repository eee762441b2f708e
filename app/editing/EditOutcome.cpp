/*
 * Maps each editor result to the number of the message text the user sees, and singles out the one
 * failure shown as a warning rather than an error.
 */
#include "EditOutcome.h"

QString MessageTextOf(EditResult result) {
    switch (result) {
        case EditResult::IncompleteSelection:
            return "2901";
        case EditResult::BadChangeCode:
            return "2902";
        case EditResult::BadReturnCode:
            return "2491";
        case EditResult::NoFreeSpecialText:
            return "2905";
        case EditResult::MirrorOnItself:
            return "2904";
        case EditResult::TooManyMirrors:
            return "2903";
        case EditResult::Ok:
        case EditResult::NothingToApply:
        case EditResult::MissingMirrorSelection:
            break;
    }
    // Ok, NothingToApply and MissingMirrorSelection end here and get no text, so the caller shows
    // nothing or only beeps.
    return {};
}

bool IsWarning(EditResult result) {
    return result == EditResult::TooManyMirrors;
}
