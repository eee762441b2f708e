// Module status, module scan and maintenance against the simulated unit.
#include <gtest/gtest.h>

#include <atomic>

#include "ClockFields.h"
#include "Maintenance.h"
#include "ModuleScan.h"
#include "ModuleStatus.h"
#include "ScopedTimeZone.h"
#include "UnitOnSimulator.h"

namespace {

using MS = ModuleStatus;

// UnitOnSimulator supplies link, which every call takes together with unit 1, and sim, the
// simulated unit that the tests set up and inspect. It also keeps the logs read through commands()
// and commandCodes().
class ModuleStatusOnSimulator : public ::testing::Test, public UnitOnSimulator {
protected:
    // Selects `module` in `status` and detects it on the unit.
    void selectOnUnit(MS& status, int module) {
        status.Select(module);
        // ASSERT_TRUE in a void helper ends only the helper; the calling test still records the
        // failure.
        ASSERT_TRUE(status.ApplyDetection(MS::Detect(link, 1, module, status.Selection())));
    }
    MS::PollOutcome pollOnUnit(MS& status) {
        // NextPoll gives no request after a failed detection, so EXPECT_TRUE reports it before the
        // dereference.
        const auto request = status.NextPoll();
        EXPECT_TRUE(request);
        return status.Apply(MS::Poll(link, 1, *request));
    }
    MS statusWithTypes() {
        MS status;
        // The configured types of every module are read once, before any selection.
        status.SetConfiguredTypes(MS::ReadConfiguredTypes(link, 1));
        return status;
    }
};

TEST_F(ModuleStatusOnSimulator, ConfiguredTypesOfTheDemoSite) {
    const MS::ConfiguredTypes types = MS::ReadConfiguredTypes(link, 1);
    ASSERT_EQ(types.result, 0);
    ASSERT_TRUE(types.complete);
    // Modules not listed here are configured as type 0.
    const std::map<int, int> demo = {{1, 1}, {2, 2}, {3, 3}, {4, 4},  {5, 5},  {6, 6},
                                     {7, 7}, {8, 8}, {9, 9}, {10, 4}, {12, 6}, {15, 1}};
    for (int m = 1; m <= 64; ++m)
        EXPECT_EQ(types.types[m - 1], demo.count(m) ? demo.at(m) : 0) << "module " << m;
}

TEST_F(ModuleStatusOnSimulator, ForcingReachesTheUnitBeforeTheStatusRead) {
    MS status = statusWithTypes();
    selectOnUnit(status, 1);
    ASSERT_EQ(status.DetectedName(), "KT410");
    sim.ClearCommands();
    sim.ClearRequests();

    // ChooseForcing only stores the forcing; the next poll sends it before reading the status.
    status.ChooseForcing(5, 7);  // "Clign Lent" on channel 5
    ASSERT_EQ(pollOnUnit(status), MS::PollOutcome::Shown);
    EXPECT_EQ(sim.Lamp(1, 5), 4);
    EXPECT_EQ(status.LampCode(5), 4) << "the status read after the forcing shows it";
    EXPECT_FALSE(status.PendingForcing());
    // The forcing goes out as command 6 with module 1, channel 5 and lamp code 4, and the second
    // command belongs to the horn request.
    EXPECT_EQ(commands(), (std::vector<std::vector<int>>{{6, 1, 5, 4, 1, 0}, {3, 1, 0, 0, 0, 0}}));

    // Forcing, its wait, the status block, the horn request, its wait, the reply.
    std::vector<std::pair<int, int>> order;
    // Identical requests in a row are folded into one, since each wait repeats its read.
    for (const SimRequest& r : sim.Requests())
        if (order.empty() || order.back() != std::pair<int, int>{r.address, r.count})
            order.push_back({r.address, r.count});
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{3, 3}, {1, 2}, {4608, 27}, {3, 3}, {1, 2}, {4, 1}}));
}

TEST_F(ModuleStatusOnSimulator, PickingAnotherModuleClearsAPendingForcing) {
    MS status = statusWithTypes();
    selectOnUnit(status, 1);
    status.ChooseForcing(3, 5);
    selectOnUnit(status, 2);
    sim.ClearCommands();
    ASSERT_EQ(pollOnUnit(status), MS::PollOutcome::Shown);
    // Selecting module 2 drops the forcing chosen for module 1, so no command 6 goes out and lamp
    // 3 stays off on both modules.
    for (const auto& c : commands()) EXPECT_NE(c[0], 6) << "no forcing went out";
    EXPECT_EQ(sim.Lamp(1, 3), 0);
    EXPECT_EQ(sim.Lamp(2, 3), 0);
}

TEST_F(ModuleStatusOnSimulator, LampsAndHornOfTheUnit) {
    MS status = statusWithTypes();
    sim.SetLamp(2, 7, 2);
    sim.SetLamp(2, 12, 1);
    sim.SetHorn(2, true);
    selectOnUnit(status, 2);
    ASSERT_EQ(pollOnUnit(status), MS::PollOutcome::Shown);
    EXPECT_EQ(status.LampCode(7), 2);
    EXPECT_EQ(status.LampCode(12), 1);
    EXPECT_EQ(status.LampCode(1), 0);
    EXPECT_EQ(status.Horn(), true);

    // Button command 5 with value 2 turns the simulated horn off at once, and the next poll shows
    // it.
    ASSERT_EQ(MS::SendButtonCommand(link, 1, 5, 2), 0);  // horn off
    EXPECT_FALSE(sim.Horn(2));
    ASSERT_EQ(pollOnUnit(status), MS::PollOutcome::Shown);
    EXPECT_EQ(status.Horn(), false);
}

TEST_F(ModuleStatusOnSimulator, SilentUnitLosesTheLamps) {
    MS status = statusWithTypes();
    selectOnUnit(status, 1);
    ASSERT_EQ(pollOnUnit(status), MS::PollOutcome::Shown);
    sim.SetFault("silent");
    // Without an answer the status drops the lamps instead of keeping the old ones, and the first
    // poll after the fault shows them again.
    EXPECT_EQ(pollOnUnit(status), MS::PollOutcome::NoAnswer);
    EXPECT_EQ(status.LampCode(1), std::nullopt);
    sim.ClearFaults();
    EXPECT_EQ(pollOnUnit(status), MS::PollOutcome::Shown);
}

TEST_F(ModuleStatusOnSimulator, FailedDetectionIsNoAbsentModule) {
    MS status = statusWithTypes();
    sim.SetFault("silent");
    selectOnUnit(status, 1);
    EXPECT_EQ(status.DetectedName(), "?????");
    EXPECT_FALSE(status.NextPoll());
}

// The scan collects what the observer sees.
struct ScanLog {
    std::vector<int> detecting;
    std::vector<MS::Detection> detected;
    bool configured = false;
    // The three callbacks receive the configured types once, then each module number before its
    // detection, then each detection result.
    ModuleScan::Observer observer() {
        return {[this](const MS::ConfiguredTypes&) { configured = true; },
                [this](int m) { detecting.push_back(m); },
                [this](const MS::Detection& d) { detected.push_back(d); }};
    }
};

TEST_F(ModuleStatusOnSimulator, ScanOfTheDemoSite) {
    sim.SetDetectedType(4, 0);  // missing on the bus
    sim.SetDetectedType(7, 3);  // another module than configured
    ScanLog log;
    std::atomic<bool> stop{false};
    const ModuleScan::Outcome outcome = ModuleScan::Run(link, 1, log.observer(), stop);
    // The scan completes at module 64 with one detection per module, each with result 0.
    EXPECT_EQ(outcome.end, ModuleScan::End::Completed);
    EXPECT_EQ(outcome.module, 64);
    EXPECT_TRUE(log.configured);
    ASSERT_EQ(log.detected.size(), 64u);
    const MS::ConfiguredTypes types = MS::ReadConfiguredTypes(link, 1);
    for (int m = 1; m <= 64; ++m) {
        EXPECT_EQ(log.detecting[m - 1], m);
        const MS::Detection& d = log.detected[m - 1];
        EXPECT_EQ(d.module, m);
        EXPECT_EQ(d.result, 0);
        // Module 4, set as missing, reads type 0, and module 7 reads type 3 instead of its
        // configured type. All the other modules match their configured types.
        const int expected = m == 4 ? 0 : m == 7 ? 3 : types.types[m - 1];
        EXPECT_EQ(d.type, expected) << "module " << m;
    }
    EXPECT_EQ(MS::DetectionName(log.detected[3]), "-----");
    EXPECT_EQ(MS::DetectionName(log.detected[6]), "6I6O");
}

TEST_F(ModuleStatusOnSimulator, ScanStopsBeforeTheNextModule) {
    ScanLog log;
    std::atomic<bool> stop{false};
    ModuleScan::Observer observer = log.observer();
    // The stop flag is checked only between modules, so module 10 finishes its detection and
    // module 11 never starts.
    observer.detecting = [&](int m) {
        log.detecting.push_back(m);
        if (m == 10)
            stop = true;  // pressed during module 10
    };
    const ModuleScan::Outcome outcome = ModuleScan::Run(link, 1, observer, stop);
    EXPECT_EQ(outcome.end, ModuleScan::End::Stopped);
    EXPECT_EQ(outcome.module, 10);
    EXPECT_EQ(log.detected.size(), 10u) << "module 10 finishes, 11 is not started";
}

TEST_F(ModuleStatusOnSimulator, ScanEndsAtTheFirstModuleOfAUnitThatStaysBusy) {
    sim.SetFault("busy-forever");
    ScanLog log;
    std::atomic<bool> stop{false};
    // A unit that stays busy ends the scan at module 1 with result 7: one detection command 52 and
    // the ten command 1 of its wait, with no retry for the later modules.
    const ModuleScan::Outcome outcome = ModuleScan::Run(link, 1, log.observer(), stop);
    EXPECT_EQ(outcome.end, ModuleScan::End::UnitBusy);
    EXPECT_EQ(outcome.result, 7);
    EXPECT_EQ(outcome.module, 1);
    ASSERT_EQ(log.detected.size(), 1u);
    EXPECT_EQ(MS::DetectionName(log.detected[0]), "?????");
    const std::vector<int> codes = commandCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 52), 1) << "one detection, not 64";
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 1), 10) << "the ten nudges of one wait";
}

TEST_F(ModuleStatusOnSimulator, ScanWithoutConfiguredTypesDetectsNothing) {
    // Only the first request goes unanswered, and that is the read of configured types. Without
    // them the scan stops before any module and returns the timeout.
    sim.SetFault("silent,count=1");
    ScanLog log;
    std::atomic<bool> stop{false};
    const ModuleScan::Outcome outcome = ModuleScan::Run(link, 1, log.observer(), stop);
    EXPECT_EQ(outcome.end, ModuleScan::End::NoConfiguredTypes);
    EXPECT_EQ(outcome.result, eCommErrTimeOut);
    EXPECT_FALSE(log.configured);
    EXPECT_TRUE(log.detecting.empty());
}

using MaintenanceOnSimulator = ModuleStatusOnSimulator;

TEST_F(MaintenanceOnSimulator, ClockSetAndReadInTheHourTheLocalClockSkips) {
    // The zone is set for this test only, and 29/03/2026 02:30 falls in the hour Paris skips.
    ScopedTimeZone paris("Europe/Paris");
    ASSERT_TRUE(LocalTimeSkipsTheParisGap()) << "the zone data of Europe/Paris is missing (package tzdata)";
    ClockFields fields;
    fields.values = {29, 3, 2026, 2, 30, 0};
    // CheckedTime accepts this wall-clock time, and the unit stores hour 2 as given rather than
    // shifted.
    const auto time = fields.CheckedTime();
    ASSERT_TRUE(time);
    ASSERT_EQ(Maintenance::WriteClock(link, 1, *time), 0);
    EXPECT_EQ(sim.Clock().hour, 2);

    const Maintenance::ClockReading reading = Maintenance::ReadClock(link, 1);
    ASSERT_EQ(reading.clockResult, 0);
    ASSERT_TRUE(reading.time);
    EXPECT_EQ(reading.time->date(), QDate(2026, 3, 29));
    // The simulated clock keeps running, so the time read back may be a few seconds past 02:30.
    EXPECT_GE(reading.time->time(), QTime(2, 30));
    EXPECT_LE(reading.time->time(), QTime(2, 30, 5));
    EXPECT_EQ(Maintenance::BusPollingOf(reading.status), Maintenance::BusPolling::On);
}

TEST_F(MaintenanceOnSimulator, ALostClockIsAnswerWithoutDate) {
    sim.LoseClock();
    // The unit answers and its status is read, but its clock holds no date. ClockHoldsNoDate tells
    // this case apart from a failed read.
    const Maintenance::ClockReading reading = Maintenance::ReadClock(link, 1);
    EXPECT_EQ(reading.clockResult, 0);
    EXPECT_FALSE(reading.time);
    EXPECT_TRUE(Maintenance::ClockHoldsNoDate(reading));
    EXPECT_GE(reading.status, 0) << "the unit answers";
}

TEST_F(MaintenanceOnSimulator, CommandsReachTheUnit) {
    sim.AddEvent(1, 1, 0xF2);  // an alarm: lamp flashing, horn on
    ASSERT_EQ(Maintenance::SetBusPolling(link, 1, false), 0);
    EXPECT_FALSE(sim.Polling());
    ASSERT_EQ(Maintenance::SetBusPolling(link, 1, true), 0);
    EXPECT_TRUE(sim.Polling());
    ASSERT_GT(sim.Counters().requests, 0u);
    ASSERT_EQ(Maintenance::ResetCounters(link, 1), 0);
    // The counter reset brings requests back down, and the few counted after it come from the
    // waits that follow.
    EXPECT_LT(sim.Counters().requests, 5u) << "reset, then only the waits' status polls";
    ASSERT_EQ(Maintenance::TotalReset(link, 1), 0);
    // TotalReset clears the horn and the lamp that the alarm event turned on.
    EXPECT_FALSE(sim.Horn(1));
    EXPECT_EQ(sim.Lamp(1, 1), 0);
    EXPECT_EQ(commands(),
              (std::vector<std::vector<int>>{
                  {35, 0, 0, 0, 0, 0}, {36, 0, 0, 0, 0, 0}, {51, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}}));
}

TEST_F(MaintenanceOnSimulator, VersionOfTheFirmware) {
    const Maintenance::VersionReading v = Maintenance::ReadVersion(link, 1);
    ASSERT_EQ(v.result, 0);
    EXPECT_EQ(Maintenance::VersionText(v.version), "3.12");
    EXPECT_EQ(v.date, QDate(2007, 6, 15));
}

}  // namespace
