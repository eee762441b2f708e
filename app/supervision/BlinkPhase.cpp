/*
 * Advances the lamp blink phases and maps a lamp or horn state to its colour from them.
 */
#include "BlinkPhase.h"

void BlinkPhase::Tick() {
    // From counter 3 the tick gives 0, which flips slow and fast and lights the flash for this
    // tick only.
    counter_ = (counter_ + 1) % 4;
    if (counter_ == 0)
        slow_ = !slow_;
    if (counter_ == 0 || counter_ == 2)
        fast_ = !fast_;
    flash_ = counter_ == 0;
}

LampColour BlinkPhase::Colour(std::optional<int> code) const {
    if (!code)
        return LampColour::Yellow;
    auto lit = [](bool on) { return on ? LampColour::Red : LampColour::Grey; };
    switch (*code) {
        case 0:
            return LampColour::Grey;
        case 1:
            return LampColour::Red;
        case 2:
            return lit(flash_);
        case 3:
            return lit(fast_);
        case 4:
            return lit(slow_);
        default:
            return LampColour::Yellow;
    }
}

LampColour HornColour(std::optional<bool> on) {
    if (!on)
        return LampColour::Yellow;
    return *on ? LampColour::Red : LampColour::Grey;
}
