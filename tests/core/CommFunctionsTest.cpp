/*
 * Tests the command layer that reads and writes a unit's registers, using FakeVigilUnit on a
 * ScriptedSerialPort. The fixture swaps in a sleep hook that counts pauses and milliseconds, so
 * waits run at once, and busyFor scripts the status block at register 1. Tests cover how a command
 * is packed into three registers at address 3 and the busy-wait with its nudges every 100 polls
 * and its 1000-poll limit. They also cover status, version and clock reads, module detection, and
 * how port errors are reported under the caller's name without ever giving success.
 */
#include <gtest/gtest.h>

#include "CommFunctions.h"
#include "FakeVigilUnit.h"
#include "ReportRecorder.h"
#include "ScopedTimeZone.h"
#include "ScriptedSerialPort.h"

namespace {

// Bit 13 of the first status word, set while the unit is still busy.
constexpr uint16_t kBusy = 0x2000;

// A fake unit on a scripted link, and the pauses of the command layer counted instead of slept.
class CommFunctionsTest : public ::testing::Test {
protected:
    // SetCommandSleep returns the previous hook, kept so that the destructor can put it back. The
    // new hook adds up the requested milliseconds instead of sleeping.
    CommFunctionsTest()
        : previousSleep_(SetCommandSleep([this](int ms) {
              sleptMs += ms;
              ++pauses;
          })) {}
    ~CommFunctionsTest() override { SetCommandSleep(previousSleep_); }

    // The status block answers busy for the first `busyPolls` reads, idle afterwards; the other
    // blocks are silent.
    void busyFor(int busyPolls) {
        // Only a 2-register read at address 1 answers, and statusReads counts those reads. The low
        // bits 3 and the second word 77 beside the bit show that the wait looks only at the busy
        // bit.
        unit.read = [this, busyPolls](uint16_t start, uint16_t count) -> std::vector<uint16_t> {
            if (start != 1 || count != 2)
                return {};
            ++statusReads;
            return {static_cast<uint16_t>(statusReads <= busyPolls ? kBusy | 3 : 3), 77};
        };
    }

    FakeVigilUnit unit;
    ReportRecorder reports;
    int sleptMs = 0;
    int pauses = 0;
    int statusReads = 0;

private:
    CommandSleep previousSleep_;
};

// Six byte fields pack into three 16-bit registers, the first of each pair in the low byte:
// {1,2,3,4,5,6} gives 0x0201, 0x0403, 0x0605, and code 52 with 7 gives 0x0734.
TEST_F(CommFunctionsTest, CommandRecordGoesOutAsThreeRegistersLowByteFirst) {
    struct Case {
        VigilCommand cmd;
        std::vector<uint16_t> registers;
    };
    const Case cases[] = {
        {VigilCommand{}, {0, 0, 0}},
        {VigilCommand{52, 7, 0, 0, 0, 0}, {0x0734, 0, 0}},
        {VigilCommand{1, 2, 3, 4, 5, 6}, {0x0201, 0x0403, 0x0605}},
        {VigilCommand{1, 0, 0, 3, 0, 0}, {0x0001, 0x0300, 0}},
        {VigilCommand{255, 255, 255, 255, 255, 255}, {0xFFFF, 0xFFFF, 0xFFFF}},
    };
    for (const Case& c : cases) {
        unit.log.clear();
        EXPECT_EQ(SendCommand(unit.link(), 1, c.cmd, false), 0);
        ASSERT_EQ(unit.log.size(), 1u) << "a command without wait is one write and nothing else";
        EXPECT_TRUE(unit.log[0].write);
        EXPECT_EQ(unit.log[0].start, 3);
        EXPECT_EQ(unit.log[0].values, c.registers);
    }
    // Without wait, no pause is ever taken.
    EXPECT_EQ(pauses, 0);
}

// Three polls come with three 100 ms pauses, one pause per poll, counting the poll that finds the
// unit idle.
TEST_F(CommFunctionsTest, CommandWaitsUntilTheUnitClearsItsBusyBit) {
    busyFor(2);  // idle on the third poll
    VigilCommand cmd;
    cmd.Code = 35;
    EXPECT_EQ(SendCommand(unit.link(), 1, cmd, true), 0);
    EXPECT_EQ(statusReads, 3);
    EXPECT_EQ(pauses, 3);
    EXPECT_EQ(sleptMs, 300);
    ASSERT_EQ(unit.writesAt(3).size(), 1u);
    EXPECT_TRUE(unit.log[0].write) << "the command is written before the first poll";
}

// A unit that is never idle is polled exactly 1000 times with 100 ms each, 100 seconds of counted
// sleep, before eCommErrBusy.
TEST_F(CommFunctionsTest, UnitNeverIdleIsNudgedEveryHundredPollsAndGivesBusy) {
    busyFor(1000000);
    EXPECT_EQ(WaitForEndFunction(unit.link(), 1), eCommErrBusy);
    EXPECT_EQ(statusReads, 1000);
    EXPECT_EQ(sleptMs, 100000);
    // Each nudge (command 1, all parameters zero) follows polls 100, 200, ... 1000.
    std::vector<int> nudgeAfterPoll;
    int polls = 0;
    // Counts the reads seen so far and records that count at each {1,0,0} write to address 3,
    // giving the poll after which each nudge went out.
    for (const auto& e : unit.log) {
        if (!e.write)
            ++polls;
        else if (e.start == 3 && e.values == std::vector<uint16_t>{1, 0, 0})
            nudgeAfterPoll.push_back(polls);
    }
    EXPECT_EQ(nudgeAfterPoll, (std::vector<int>{100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}));
    EXPECT_EQ(unit.writesAt(3).size(), 10u);
}

// With 99 busy polls the 100th poll is idle yet a nudge still follows it. With 999 busy polls the
// 1000th poll is idle yet the result is busy, with 10 nudges; 998 busy polls end at poll 999 with
// 9.
TEST_F(CommFunctionsTest, TheThousandthPollDecidesBusyEvenWhenIdle) {
    struct Case {
        int busyPolls;
        int32_t result;
        int reads;
        size_t nudges;
    };
    const Case cases[] = {
        {0, eCommErrNone, 1, 0},     {99, eCommErrNone, 100, 1},    {100, eCommErrNone, 101, 1},
        {998, eCommErrNone, 999, 9}, {999, eCommErrBusy, 1000, 10},
    };
    for (const Case& c : cases) {
        unit.log.clear();
        statusReads = 0;
        busyFor(c.busyPolls);
        EXPECT_EQ(WaitForEndFunction(unit.link(), 1), c.result) << c.busyPolls;
        EXPECT_EQ(statusReads, c.reads) << c.busyPolls;
        EXPECT_EQ(unit.writesAt(3).size(), c.nudges) << c.busyPolls;
    }
}

// A silent poll ends the wait with eCommErrTimeOut; the third read, which would be idle, never
// happens.
TEST_F(CommFunctionsTest, FailedPollEndsTheWaitAtOnce) {
    unit.read = [this](uint16_t, uint16_t) -> std::vector<uint16_t> {
        ++statusReads;
        if (statusReads == 1)
            return {kBusy, 0};
        if (statusReads == 2)
            return {};  // silent: time-out
        return {0, 0};
    };
    VigilCommand cmd;
    cmd.Code = 36;
    EXPECT_EQ(SendCommand(unit.link(), 1, cmd, true), eCommErrTimeOut);
    EXPECT_EQ(statusReads, 2);

    statusReads = 0;
    // A one-word reply to a two-register read gives eCommErrAnormalReply on the first poll.
    unit.read = [this](uint16_t, uint16_t) -> std::vector<uint16_t> {
        ++statusReads;
        return {kBusy};  // one word where two are awaited
    };
    EXPECT_EQ(WaitForEndFunction(unit.link(), 1), eCommErrAnormalReply);
    EXPECT_EQ(statusReads, 1);
}

// When the command write gets no answer, the time-out is returned without any poll or pause, even
// with wait requested.
TEST_F(CommFunctionsTest, CommandNotWrittenIsReturnedWithoutWaiting) {
    unit.silentOnWrite = true;
    busyFor(0);
    EXPECT_EQ(SendCommand(unit.link(), 1, VigilCommand{}, true), eCommErrTimeOut);
    EXPECT_EQ(statusReads, 0);
    EXPECT_EQ(pauses, 0);
}

// The first status word is returned as int16, so a word with bit 15 set comes out negative: 0x8001
// gives -32767. Failures give negated link results: -1 for silence or another unit, -5 for a short
// reply, and -4 for unit 65, which is refused before sending.
TEST_F(CommFunctionsTest, StatusWordOrNegatedLinkResult) {
    struct Case {
        int16_t unitNumber;
        std::vector<uint16_t> answer;
        int16_t status;
        size_t frames;
    };
    const Case cases[] = {
        {1, {0x4003, 12}, 0x4003, 1},
        {1, {0, 0}, 0, 1},
        {1, {0x8001, 0}, -32767, 1},  // bit 15: negative, a failure for every caller
        {1, {}, -1, 1},               // silent unit
        {1, {5}, -5, 1},              // short reply
        {2, {1, 1}, -1, 1},           // another unit number: nobody answers
        {65, {1, 1}, -4, 0},          // refused by the link, nothing sent
    };
    for (const Case& c : cases) {
        unit.port().clearSent();
        unit.read = [&c](uint16_t start, uint16_t count) {
            return start == 1 && count == 2 ? c.answer : std::vector<uint16_t>{};
        };
        EXPECT_EQ(VigilGetStatus(unit.link(), c.unitNumber), c.status) << "unit " << c.unitNumber;
        EXPECT_EQ(unit.port().sentCount(), c.frames) << "unit " << c.unitNumber;
    }
    // None of these outcomes raises a report.
    EXPECT_TRUE(reports.reports.empty());
}

// Major, minor, day, month and year come from five registers at 4107. The version is built as the
// text major.minor and parsed, so 2 and 15 give 2.15.
TEST_F(CommFunctionsTest, VersionFromItsOwnBlock) {
    struct Case {
        std::vector<uint16_t> block;  // major, minor, day, month, year
        float version;
        QDate date;
    };
    const Case cases[] = {
        {{3, 2, 14, 5, 2003}, 3.2f, QDate(2003, 5, 14)},     {{3, 5, 1, 1, 2000}, 3.5f, QDate(2000, 1, 1)},
        {{3, 50, 1, 1, 2000}, 3.5f, QDate(2000, 1, 1)},  // minor 5 and 50 read the same
        {{2, 15, 31, 12, 1999}, 2.15f, QDate(1999, 12, 31)}, {{0, 0, 29, 2, 2004}, 0.0f, QDate(2004, 2, 29)},
    };
    for (const Case& c : cases) {
        // The clock block overlaps the version block's addresses but is other data.
        unit.read = [&c](uint16_t start, uint16_t count) {
            if (start == 4106 && count == 6)
                return std::vector<uint16_t>{2010, 1, 1, 0, 0, 0};
            return start == 4107 && count == 5 ? c.block : std::vector<uint16_t>{};
        };
        float version = -1;
        QDate date;
        EXPECT_EQ(GetVersion(unit.link(), 1, version, date), 0);
        EXPECT_FLOAT_EQ(version, c.version);
        EXPECT_EQ(date, c.date);
    }
    EXPECT_TRUE(reports.reports.empty());
}

// A silent unit zeroes the version and nulls the date instead of keeping the caller's values.
TEST_F(CommFunctionsTest, VersionOfASilentUnitIsZero) {
    float version = 9;
    QDate date(2001, 1, 1);
    EXPECT_EQ(GetVersion(unit.link(), 1, version, date), eCommErrTimeOut);
    EXPECT_EQ(version, 0.0f);
    EXPECT_TRUE(date.isNull());
}

// Bad data still returns 0 with one report. The version is set before the date is checked, so an
// impossible date leaves the new version with the caller's date.
TEST_F(CommFunctionsTest, VersionThatIsNoNumberOrDateIsReported) {
    struct Case {
        std::vector<uint16_t> block;
        float version;  // after the call; the caller passed 9
    };
    const Case cases[] = {
        {{3, 2, 31, 2, 2003}, 3.2f},       // 31 February: the version is set, the date is not
        {{3, 0xFFFB, 14, 5, 2003}, 9.0f},  // minor -5 gives "3.-5": nothing is set
    };
    for (const Case& c : cases) {
        reports.reports.clear();
        unit.read = [&c](uint16_t, uint16_t) { return c.block; };
        float version = 9;
        QDate date(2001, 1, 1);
        EXPECT_EQ(GetVersion(unit.link(), 1, version, date), 0);
        EXPECT_FLOAT_EQ(version, c.version);
        EXPECT_EQ(date, QDate(2001, 1, 1));
        ASSERT_EQ(reports.reports.size(), 1u);
        EXPECT_EQ(reports.reports[0].where, "CommFunctions.GetVersion");
    }
}

// The clock is written as six registers at 4106: year, month, day, hour, minute, second.
TEST_F(CommFunctionsTest, SetTimeWritesTheClockBlock) {
    const QDateTime time(QDate(2004, 2, 1), QTime(9, 5, 7));
    EXPECT_EQ(SetTime(unit.link(), 1, time), 0);
    const auto writes = unit.writesAt(4106);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].values, (std::vector<uint16_t>{2004, 2, 1, 9, 5, 7}));

    unit.silentOnWrite = true;
    EXPECT_EQ(SetTime(unit.link(), 1, time), eCommErrTimeOut);
}

TEST_F(CommFunctionsTest, GetTimeReadsTheClockBlock) {
    unit.read = [](uint16_t start, uint16_t count) {
        return start == 4106 && count == 6 ? std::vector<uint16_t>{2004, 2, 1, 9, 5, 7}
                                           : std::vector<uint16_t>{};
    };
    QDateTime clock;
    EXPECT_EQ(GetTime(unit.link(), 1, clock), 0);
    EXPECT_EQ(clock, UnitClockTime(QDate(2004, 2, 1), QTime(9, 5, 7)));

    // With no read handler the unit is silent, and GetTime sets clock to a null QDateTime.
    unit.read = nullptr;
    EXPECT_EQ(GetTime(unit.link(), 1, clock), eCommErrTimeOut);
    EXPECT_TRUE(clock.isNull()) << "a failed read gives the zero date-time";
    EXPECT_TRUE(reports.reports.empty());
}

// Any field out of range still returns 0 but raises report 13 and keeps the caller's value; year 0
// also counts as out of range.
TEST_F(CommFunctionsTest, ClockThatIsNoDateIsReportedAndTheCallersValueKept) {
    const std::vector<uint16_t> clocks[] = {
        {2004, 13, 1, 9, 5, 7},  // month 13
        {2004, 2, 30, 9, 5, 7},  // 30 February
        {2004, 2, 1, 24, 0, 0},  // hour 24
        {2004, 2, 1, 9, 60, 0},  // minute 60
        {0, 1, 1, 0, 0, 0},      // year 0
    };
    const QDateTime callers(QDate(1999, 9, 9), QTime(9, 9, 9));
    for (const auto& block : clocks) {
        reports.reports.clear();
        unit.read = [&block](uint16_t, uint16_t) { return block; };
        QDateTime clock = callers;
        EXPECT_EQ(GetTime(unit.link(), 1, clock), 0);
        EXPECT_EQ(clock, callers);
        ASSERT_EQ(reports.reports.size(), 1u);
        EXPECT_EQ(reports.reports[0].where, "CommFunctions.GetTime");
        EXPECT_EQ(reports.reports[0].number, 13);
    }
}

TEST_F(CommFunctionsTest, ClockIsADateAndTimeWithoutZone) {
    // The hour that the PC's clock skips in spring is a time like any other for the unit.
    ScopedTimeZone paris("Europe/Paris");
    ASSERT_TRUE(LocalTimeSkipsTheParisGap()) << "the zone data of Europe/Paris is missing (package tzdata)";
    const QDateTime gap = UnitClockTime(ParisGapDate(), ParisGapTime());
    ASSERT_TRUE(gap.isValid());
    EXPECT_EQ(SetTime(unit.link(), 1, gap), 0);
    const auto writes = unit.writesAt(4106);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].values, (std::vector<uint16_t>{2026, 3, 29, 2, 30, 0}));

    unit.read = [](uint16_t, uint16_t) { return std::vector<uint16_t>{2026, 3, 29, 2, 30, 0}; };
    QDateTime clock;
    EXPECT_EQ(GetTime(unit.link(), 1, clock), 0);
    EXPECT_EQ(clock.date(), ParisGapDate());
    EXPECT_EQ(clock.time(), ParisGapTime());
    std::optional<QDateTime> read;
    EXPECT_EQ(ReadUnitClock(unit.link(), 1, read), 0);
    // ReadUnitClock gives exactly the value that SetTime wrote, built the same way by
    // UnitClockTime.
    EXPECT_EQ(read, gap);
    EXPECT_TRUE(reports.reports.empty());

    // The autumn hour that comes twice is one time, not two.
    const QDateTime twice = UnitClockTime(QDate(2026, 10, 25), QTime(2, 30));
    // Adding 3600 seconds moves the clock face by exactly one hour, so the repeated autumn hour
    // does not appear twice.
    EXPECT_EQ(twice.addSecs(3600).time(), QTime(3, 30));
}

// An all-zero block, an impossible date and second 60 each return 0 with nullopt; a silent unit
// gives the time-out. Each case replaces the caller's earlier value.
TEST_F(CommFunctionsTest, UnitClockReadWithoutReport) {
    struct Case {
        const char* name;
        std::vector<uint16_t> block;  // empty: silent
        int32_t result;
        std::optional<QDateTime> time;
    };
    const Case cases[] = {
        {"a date and time", {2004, 2, 1, 9, 5, 7}, 0, UnitClockTime(QDate(2004, 2, 1), QTime(9, 5, 7))},
        {"zeros, as after a power loss", {0, 0, 0, 0, 0, 0}, 0, std::nullopt},
        {"30 February", {2004, 2, 30, 9, 5, 7}, 0, std::nullopt},
        {"second 60", {2004, 2, 1, 9, 5, 60}, 0, std::nullopt},
        {"silent unit", {}, eCommErrTimeOut, std::nullopt},
    };
    for (const Case& c : cases) {
        unit.read = [&c](uint16_t start, uint16_t count) {
            return start == 4106 && count == 6 ? c.block : std::vector<uint16_t>{};
        };
        std::optional<QDateTime> time = UnitClockTime(QDate(1999, 9, 9), QTime(9, 9, 9));
        EXPECT_EQ(ReadUnitClock(unit.link(), 1, time), c.result) << c.name;
        EXPECT_EQ(time, c.time) << c.name;
    }
    EXPECT_TRUE(reports.reports.empty()) << "the caller decides how often to tell the user";
}

// Detection sends command 52 with the module in the second byte (12*256+52) and waits on the
// status block: busy once, then idle, so two polls. It then reads the type from one register at 4.
TEST_F(CommFunctionsTest, DetectedModuleTypeFromTheReplyRegister) {
    int reads = 0;
    unit.read = [&reads](uint16_t start, uint16_t count) -> std::vector<uint16_t> {
        ++reads;
        if (start == 1 && count == 2)
            return {reads == 1 ? kBusy : uint16_t{0}, 0};
        if (start == 4 && count == 1)
            return {6};
        return {};
    };
    EXPECT_EQ(DetecterPanneau(unit.link(), 1, 12), std::optional<int32_t>(6));
    const auto commands = unit.writesAt(3);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].values, (std::vector<uint16_t>{12 * 256 + 52, 0, 0}));
    EXPECT_EQ(unit.readsOf(1, 2), 2) << "the detection is waited for";
    EXPECT_EQ(unit.readsOf(4, 1), 1);
    EXPECT_EQ(unit.log.back().start, 4) << "the type is read once the unit is idle";

    // Through the optional pointer the link result is also written out, 0 on success; module 64 is
    // accepted.
    int32_t result = -1;
    reads = 0;
    EXPECT_EQ(DetecterPanneau(unit.link(), 1, 64, &result), std::optional<int32_t>(6));
    EXPECT_EQ(result, 0);
}

TEST_F(CommFunctionsTest, DetectionFailureGivesNoValue) {
    // The reply register stays silent.
    unit.read = [](uint16_t start, uint16_t) {
        return start == 1 ? std::vector<uint16_t>{0, 0} : std::vector<uint16_t>{};
    };
    int32_t result = -1;
    EXPECT_EQ(DetecterPanneau(unit.link(), 1, 3, &result), std::nullopt);
    EXPECT_EQ(result, eCommErrTimeOut);

    // The command is not acknowledged: no poll, no read of the reply.
    unit.log.clear();
    // An unanswered command write stops detection after that single write.
    unit.silentOnWrite = true;
    EXPECT_EQ(DetecterPanneau(unit.link(), 1, 3), std::nullopt);
    EXPECT_EQ(unit.log.size(), 1u);
    EXPECT_TRUE(reports.reports.empty());
}

// Each call has its next send failed with port error 8012. Each call returns a failure value and
// raises exactly one report carrying 8012 and its own name. DetecterPanneau's failure is reported
// under SendCommand, the step that sent.
TEST_F(CommFunctionsTest, PortErrorsAreReportedAndNeverLookLikeSuccess) {
    busyFor(0);
    unit.port().failNext(ScriptedSerialPort::Operation::Send, 8012);
    // The status read gives -1, not any form of 8012.
    EXPECT_EQ(VigilGetStatus(unit.link(), 1), -1);
    unit.port().failNext(ScriptedSerialPort::Operation::Send, 8012);
    EXPECT_EQ(SendCommand(unit.link(), 1, VigilCommand{}, true), eCommErrTimeOut);
    unit.port().failNext(ScriptedSerialPort::Operation::Send, 8012);
    EXPECT_EQ(SetTime(unit.link(), 1, QDateTime(QDate(2004, 2, 1), QTime(9, 5, 7))), eCommErrTimeOut);
    unit.port().failNext(ScriptedSerialPort::Operation::Send, 8012);
    QDateTime clock(QDate(1999, 9, 9), QTime(9, 9, 9));
    EXPECT_EQ(GetTime(unit.link(), 1, clock), eCommErrTimeOut);
    EXPECT_EQ(clock, QDateTime(QDate(1999, 9, 9), QTime(9, 9, 9))) << "out argument not yet set is kept";
    unit.port().failNext(ScriptedSerialPort::Operation::Send, 8012);
    float version = 9;
    QDate date(2001, 1, 1);
    EXPECT_EQ(GetVersion(unit.link(), 1, version, date), eCommErrTimeOut);
    // Unlike a silent unit, a port error leaves the caller's version and date unchanged.
    EXPECT_EQ(version, 9.0f);
    EXPECT_EQ(date, QDate(2001, 1, 1));
    unit.port().failNext(ScriptedSerialPort::Operation::Send, 8012);
    EXPECT_EQ(DetecterPanneau(unit.link(), 1, 3), std::nullopt);

    const char* where[] = {"CommFunctions.VigilGetStatus", "CommFunctions.SendCommand",
                           "CommFunctions.SetTime",        "CommFunctions.GetTime",
                           "CommFunctions.GetVersion",     "CommFunctions.SendCommand"};
    ASSERT_EQ(reports.reports.size(), std::size(where));
    for (size_t i = 0; i < std::size(where); ++i) {
        EXPECT_EQ(reports.reports[i].where, where[i]);
        EXPECT_EQ(reports.reports[i].number, 8012);
    }
}

// A send that fails during a separate wait is reported under WaitForEndFunction, not SendCommand.
TEST_F(CommFunctionsTest, PortErrorDuringAWaitIsTheWaitsOwn) {
    busyFor(5);
    VigilCommand cmd;
    cmd.Code = 40;
    EXPECT_EQ(SendCommand(unit.link(), 1, cmd, false), 0);
    unit.port().failNext(ScriptedSerialPort::Operation::Send, 8012);
    EXPECT_EQ(WaitForEndFunction(unit.link(), 1), eCommErrTimeOut);
    ASSERT_EQ(reports.reports.size(), 1u);
    EXPECT_EQ(reports.reports[0].where, "CommFunctions.WaitForEndFunction");
}

// A negative unit number and module 256 both raise report 6 and send nothing; 256 does not fit in
// the one byte the module is packed into.
TEST_F(CommFunctionsTest, NegativeUnitNumberIsAnOverflowReported) {
    EXPECT_EQ(VigilGetStatus(unit.link(), -1), -1);
    EXPECT_EQ(DetecterPanneau(unit.link(), 1, 256), std::nullopt);
    ASSERT_EQ(reports.reports.size(), 2u);
    EXPECT_EQ(reports.reports[0].number, 6);
    EXPECT_EQ(reports.reports[1].where, "CommFunctions.DetecterPanneau");
    EXPECT_EQ(reports.reports[1].number, 6);
    EXPECT_EQ(unit.port().sentCount(), 0u);
}

}  // namespace
