// The lamps' blink phases, tick by tick.
#include <gtest/gtest.h>

#include "BlinkPhase.h"

namespace {

constexpr LampColour G = LampColour::Grey;
constexpr LampColour R = LampColour::Red;
constexpr LampColour Y = LampColour::Yellow;

// The colour of a lamp of that code after each of 8 ticks (1.2 s).
std::vector<LampColour> eightTicks(std::optional<int> code) {
    BlinkPhase phase;
    std::vector<LampColour> colours;
    for (int i = 0; i < 8; ++i) {
        phase.Tick();
        colours.push_back(phase.Colour(code));
    }
    return colours;
}

TEST(BlinkPhase, ColoursOfEachCodeOverTwoCycles) {
    struct Case {
        std::optional<int> code;
        std::vector<LampColour> colours;
    };
    // Counter after each tick: 1 2 3 0 1 2 3 0.
    const Case cases[] = {
        {0, {G, G, G, G, G, G, G, G}},
        {1, {R, R, R, R, R, R, R, R}},
        {2, {G, G, G, R, G, G, G, R}},  // flash: lit only in the tick the counter became 0
        {3, {G, R, R, G, G, R, R, G}},  // fast: flips at 0 and 2, 300 ms each way
        {4, {G, G, G, R, R, R, R, G}},  // slow: flips at 0, 600 ms each way
        {5, {Y, Y, Y, Y, Y, Y, Y, Y}},
        {7, {Y, Y, Y, Y, Y, Y, Y, Y}},  // lamp code 7 shows yellow
        {std::nullopt, {Y, Y, Y, Y, Y, Y, Y, Y}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(eightTicks(c.code), c.colours) << (c.code ? std::to_string(*c.code) : "none");
}

TEST(BlinkPhase, CounterRunsZeroToThree) {
    BlinkPhase phase;
    EXPECT_EQ(phase.Counter(), 0);
    std::vector<int> counters;
    for (int i = 0; i < 5; ++i) {
        phase.Tick();
        counters.push_back(phase.Counter());
    }
    EXPECT_EQ(counters, (std::vector<int>{1, 2, 3, 0, 1}));
}

TEST(BlinkPhase, HornColours) {
    EXPECT_EQ(HornColour(false), G);
    EXPECT_EQ(HornColour(true), R);
    EXPECT_EQ(HornColour(std::nullopt), Y) << "an unknown horn state shows yellow";
}

}  // namespace
