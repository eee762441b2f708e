/*
 * Checks SimFault, the text form of one injected fault, and FaultSet, which holds faults and hands
 * out those that apply to each request. Good texts must parse to the expected fields and survive a
 * round trip through ToString, and bad texts must throw invalid_argument. The FaultSet tests cover
 * matching by function, address and block, use-up by count, a seeded random share of requests and
 * the random bit of a flip.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "SimFault.h"

namespace {

using Kind = SimFault::Kind;

struct GoodSpec {
    const char* text;
    // The fields in order are kind, value, count, address and, where given, share and seed; count
    // and address are -1 when the text gives none.
    SimFault expected;
};

class FaultTexts : public ::testing::TestWithParam<GoodSpec> {};

TEST_P(FaultTexts, ReadAndWriteBack) {
    const SimFault fault = SimFault::Parse(GetParam().text);
    EXPECT_EQ(fault, GetParam().expected);
    EXPECT_EQ(SimFault::Parse(fault.ToString()), fault);
}

// late without a value means 500 and truncate without one means 1, and an address may be given in
// hex: 0x100A is 4106.
INSTANTIATE_TEST_SUITE_P(
    Specs, FaultTexts,
    ::testing::Values(
        GoodSpec{"silent", {Kind::Silent, 0, -1, -1}}, GoodSpec{"late:300", {Kind::Late, 300, -1, -1}},
        GoodSpec{"late", {Kind::Late, 500, -1, -1}}, GoodSpec{"truncate", {Kind::Truncate, 1, -1, -1}},
        GoodSpec{"overlong:4", {Kind::Overlong, 4, -1, -1}}, GoodSpec{"badcrc", {Kind::BadCrc, 0, -1, -1}},
        GoodSpec{"echo-address", {Kind::EchoAddress, 0, -1, -1}},
        GoodSpec{"echo-quantity,count=1", {Kind::EchoQuantity, 0, 1, -1}},
        GoodSpec{"garbage:7,address=0x100A", {Kind::Garbage, 7, -1, 4106}},
        GoodSpec{"busy-forever,count=3,address=1", {Kind::BusyForever, 0, 3, 1}},
        GoodSpec{"flip", {Kind::Flip, 0, -1, -1}},
        GoodSpec{"late:600,share=5,seed=42", {Kind::Late, 600, -1, -1, 5, 42}},
        GoodSpec{"flip,share=0.5", {Kind::Flip, 0, -1, -1, 0.5, -1}}));

class BadFaultTexts : public ::testing::TestWithParam<const char*> {};

TEST_P(BadFaultTexts, AreRefused) {
    EXPECT_THROW(SimFault::Parse(GetParam()), std::invalid_argument);
}

// Refused texts include an empty text, an unknown kind, a bad or negative value, and a value on a
// kind that takes none. Also refused are an option that is unknown or has no value, an address
// above 65535, a share that is not a number, 0 or above 100, and a negative seed.
INSTANTIATE_TEST_SUITE_P(Specs, BadFaultTexts,
                         ::testing::Values("", "sleepy", "late:abc", "late:-5", "silent:3", "late,count",
                                           "silent,foo=1", "silent,count=", "silent,address=70000", "flip:3",
                                           "late,share=0", "late,share=101", "late,share=x", "late,seed=-1"));

TEST(FaultSet, HandsOutOnlyTheFaultsThatApply) {
    FaultSet faults;
    faults.Add(SimFault::Parse("late:10,address=4106"));
    faults.Add(SimFault::Parse("busy-forever"));
    faults.Add(SimFault::Parse("echo-quantity,count=1"));
    // busy-forever applies only to the status read: function 3 at 1 for 2 registers.
    EXPECT_EQ(faults.Take(3, 1, 2).size(), 1u);      // busy-forever on the status read
    EXPECT_EQ(faults.Take(3, 1, 1).size(), 0u);      // another block at 1 is no status read
    EXPECT_EQ(faults.Take(3, 4106, 6).size(), 1u);   // late at its address
    // A write at 4106 gets both the late fault and the write echo.
    EXPECT_EQ(faults.Take(16, 4106, 6).size(), 2u);  // late and the write echo
    EXPECT_EQ(faults.All().size(), 2u);              // the echo fault is used up
}

// A share of the requests, chosen by the fault's own generator: the same seed hits the same requests.
TEST(FaultSet, AShareHitsAboutThatPartOfTheRequestsAndReplaysWithItsSeed) {
    auto hits = [](const std::string& spec) {
        FaultSet faults;
        faults.Add(SimFault::Parse(spec));
        std::vector<bool> hit;
        // Every call is the same read, so only the fault's generator decides which requests are
        // hit.
        for (int i = 0; i < 4000; ++i) hit.push_back(!faults.Take(3, 0x1000, 96).empty());
        return hit;
    };
    const std::vector<bool> a = hits("late:600,share=5,seed=3");
    // The same seed gives the same sequence of hits, and another seed gives a different one.
    EXPECT_EQ(a, hits("late:600,share=5,seed=3"));
    EXPECT_NE(a, hits("late:600,share=5,seed=4"));
    const auto count = std::count(a.begin(), a.end(), true);
    EXPECT_GT(count, 120);  // 200 expected; the bounds are far outside what a fair generator gives
    EXPECT_LT(count, 280);
}

TEST(FaultSet, CountLimitsTheHitsOfAShare) {
    FaultSet faults;
    faults.Add(SimFault::Parse("badcrc,share=50,count=3"));
    int hits = 0;
    for (int i = 0; i < 100; ++i) hits += static_cast<int>(faults.Take(3, 1, 2).size());
    // Three hits use up the count, however many requests the share would hit, and the fault then
    // leaves the set.
    EXPECT_EQ(hits, 3);
    EXPECT_TRUE(faults.All().empty());
}

TEST(FaultSet, AFlipPicksARandomBitForEachRequest) {
    FaultSet faults;
    faults.Add(SimFault::Parse("flip"));
    const int first = faults.Take(3, 1, 2).at(0).value;
    const int second = faults.Take(3, 1, 2).at(0).value;
    // Each request draws a new bit, so two requests in a row are expected to get different bits.
    EXPECT_NE(first, second);
    EXPECT_GE(first, 0);
}

}  // namespace
