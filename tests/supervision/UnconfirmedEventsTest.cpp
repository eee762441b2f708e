// The events logged and not yet confirmed to the unit.
#include <gtest/gtest.h>

#include "QStringPrinter.h"
#include "UnconfirmedEvents.h"

namespace {

// Puts the event code in the high byte of word 1 (channel 1) and the transfer flag in the high
// byte of word 5, above 15 seconds.
EventWords event(uint16_t code, uint16_t flag = 0) {
    return {0x0101, uint16_t(code << 8 | 1), 2008, 0x0503, 0x1E0E, uint16_t(flag << 8 | 15)};
}

// The event is added with flag 0 and taken with flag 1, so Take compares events without the
// transfer flag.
TEST(UnconfirmedEvents, KnowsAnEventWhateverItsTransferFlag) {
    UnconfirmedEvents u;
    u.Add(event(0xF2));
    EXPECT_FALSE(u.Take(event(0xF0)));
    EXPECT_TRUE(u.Take(event(0xF2, 1)));
    EXPECT_TRUE(u.Empty());
}

// Equal events are kept as separate entries, and each Take removes only one of them.
TEST(UnconfirmedEvents, TwoEqualEventsCountAsTwo) {
    UnconfirmedEvents u;
    u.Add(event(0xF2));
    u.Add(event(0xF2));
    EXPECT_EQ(u.Count(), 2u);
    EXPECT_TRUE(u.Take(event(0xF2)));
    EXPECT_TRUE(u.Take(event(0xF2)));
    EXPECT_FALSE(u.Take(event(0xF2)));
}

TEST(UnconfirmedEvents, KeepsOnlyWhatTheBufferStillHoldsAsNew) {
    UnconfirmedEvents u;
    u.Add(event(0xF2));
    u.Add(event(0xF2));
    u.Add(event(0xF3));
    u.Add(event(0xF4));
    // Each held event is kept at most as often as the list holds it: one of the two 0xF2 entries
    // stays, 0xF3 goes, and 0xF5 is not added.
    u.KeepOnly({event(0xF2), event(0xF4), event(0xF5)});
    EXPECT_EQ(u.Count(), 2u);
    EXPECT_TRUE(u.Take(event(0xF2)));
    EXPECT_FALSE(u.Take(event(0xF2)));
    EXPECT_FALSE(u.Take(event(0xF3)));
    EXPECT_TRUE(u.Take(event(0xF4)));
}

}  // namespace
