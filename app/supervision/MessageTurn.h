#pragma once

#include <deque>
#include <functional>

// The messages and questions of a window that polls the unit, one at a time. A message asked for while
// another is shown (a result that arrived meanwhile) waits until that one is closed; the window's
// timers look at Showing() and skip their tick while a box is up, so a timer never opens a second box
// over the first.
class MessageTurn {
public:
    bool Showing() const { return showing_; }

    // Runs `show` (which shows a modal box and returns once it is closed) now, or after the box shown.
    void Show(std::function<void()> show);

private:
    bool showing_ = false;
    std::deque<std::function<void()>> waiting_;
};
