#pragma once

#include <QString>

// What an operation of the configuration editor came to. A failure names the message the user gets
// (MessageTextOf), the page to show and the control that takes the focus; the operation changed
// nothing. A beep is the answer to a click that lacks a selection.
enum class EditResult {
    Ok,
    NothingToApply,          // Apply while nothing is pending: nothing written
    IncompleteSelection,     // text 2901
    BadChangeCode,           // text 2902, the change code box `box`
    BadReturnCode,           // text 2491, the return code box `box`
    NoFreeSpecialText,       // text 2905: every special text number 1..255 is in use
    MirrorOnItself,          // text 2904
    TooManyMirrors,          // text 2903 (a warning): a channel has at most 20 mirrors
    MissingMirrorSelection,  // a beep
};

// The control that takes the focus after a failure.
enum class EditFocus { None, ChangeCodeBox, ReturnCodeBox, ModuleList, ChannelList, LibraryList };

struct EditOutcome {
    EditResult result = EditResult::Ok;
    int page = 0;  // the page (1..5) to show, 0 to stay where the user is
    EditFocus focus = EditFocus::None;
    int box = -1;  // the code box, 0..18, for the code failures

    bool ok() const { return result == EditResult::Ok || result == EditResult::NothingToApply; }

    static EditOutcome Success() { return {}; }
    static EditOutcome Failure(EditResult result, int page = 0, EditFocus focus = EditFocus::None,
                               int box = -1) {
        return {result, page, focus, box};
    }
};

// The text number of a failure's message; "" for the results that only beep or tell nothing.
QString MessageTextOf(EditResult result);

// The failures shown with the warning icon rather than the error icon.
bool IsWarning(EditResult result);
