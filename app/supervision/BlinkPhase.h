#pragma once

#include <optional>

// How a lamp of the module status panel looks: grey (off), red (lit) or yellow (a code the panel does
// not know, or no state yet).
enum class LampColour { Grey, Red, Yellow };

// The blink phases of the lamps, advanced by a 150 ms tick: a counter runs 0, 1, 2, 3, 0, ... The slow
// phase flips when the counter becomes 0 (600 ms lit, 600 ms dark), the fast phase when it becomes 0
// or 2 (300 ms lit, 300 ms dark); the flash is lit only during the tick in which the counter became 0
// (150 ms lit, 450 ms dark). Every lamp is drawn from its stored code and the phases of the moment.
class BlinkPhase {
public:
    static constexpr int kTickMs = 150;

    void Tick();
    int Counter() const { return counter_; }
    bool SlowLit() const { return slow_; }
    bool FastLit() const { return fast_; }
    bool FlashLit() const { return flash_; }

    // Code 0 grey, 1 red, 2 flash, 3 fast blink, 4 slow blink (red while the phase is lit, else grey);
    // any other code, or none, yellow.
    LampColour Colour(std::optional<int> code) const;

private:
    int counter_ = 0;
    bool slow_ = false;
    bool fast_ = false;
    bool flash_ = false;
};

// The horn lamp: grey off, red on, yellow while its state is not known.
LampColour HornColour(std::optional<bool> on);
