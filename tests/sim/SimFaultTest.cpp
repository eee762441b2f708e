#include <gtest/gtest.h>

#include <stdexcept>

#include "SimFault.h"

namespace {

using Kind = SimFault::Kind;

struct GoodSpec {
    const char* text;
    SimFault expected;
};

class FaultTexts : public ::testing::TestWithParam<GoodSpec> {};

TEST_P(FaultTexts, ReadAndWriteBack) {
    const SimFault fault = SimFault::Parse(GetParam().text);
    EXPECT_EQ(fault, GetParam().expected);
    EXPECT_EQ(SimFault::Parse(fault.ToString()), fault);
}

INSTANTIATE_TEST_SUITE_P(Specs, FaultTexts,
                         ::testing::Values(GoodSpec{"silent", {Kind::Silent, 0, -1, -1}},
                                           GoodSpec{"late:300", {Kind::Late, 300, -1, -1}},
                                           GoodSpec{"late", {Kind::Late, 500, -1, -1}},
                                           GoodSpec{"truncate", {Kind::Truncate, 1, -1, -1}},
                                           GoodSpec{"overlong:4", {Kind::Overlong, 4, -1, -1}},
                                           GoodSpec{"badcrc", {Kind::BadCrc, 0, -1, -1}},
                                           GoodSpec{"echo-address", {Kind::EchoAddress, 0, -1, -1}},
                                           GoodSpec{"echo-quantity,count=1", {Kind::EchoQuantity, 0, 1, -1}},
                                           GoodSpec{"garbage:7,address=0x100A", {Kind::Garbage, 7, -1, 4106}},
                                           GoodSpec{"busy-forever,count=3,address=1",
                                                    {Kind::BusyForever, 0, 3, 1}}));

class BadFaultTexts : public ::testing::TestWithParam<const char*> {};

TEST_P(BadFaultTexts, AreRefused) {
    EXPECT_THROW(SimFault::Parse(GetParam()), std::invalid_argument);
}

INSTANTIATE_TEST_SUITE_P(Specs, BadFaultTexts,
                         ::testing::Values("", "sleepy", "late:abc", "late:-5", "silent:3", "late,count",
                                           "silent,foo=1", "silent,count=", "silent,address=70000"));

TEST(FaultSet, HandsOutOnlyTheFaultsThatApply) {
    FaultSet faults;
    faults.Add(SimFault::Parse("late:10,address=4106"));
    faults.Add(SimFault::Parse("busy-forever"));
    faults.Add(SimFault::Parse("echo-quantity,count=1"));
    EXPECT_EQ(faults.Take(3, 1, 2).size(), 1u);      // busy-forever on the status read
    EXPECT_EQ(faults.Take(3, 1, 1).size(), 0u);      // another block at 1 is no status read
    EXPECT_EQ(faults.Take(3, 4106, 6).size(), 1u);   // late at its address
    EXPECT_EQ(faults.Take(16, 4106, 6).size(), 2u);  // late and the write echo
    EXPECT_EQ(faults.All().size(), 2u);              // the echo fault is used up
}

}  // namespace
