// tavo-cli module-status and module-scan, in-process against the simulated unit holding the demo site.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "CliRun.h"
#include "CommFunctions.h"
#include "VigilSimulator.h"

namespace {

class ModuleCommandsOnSimulator : public ::testing::Test {
protected:
    // The sleep between command polls becomes a real 1 ms sleep. The destructor restores the
    // previous sleep.
    ModuleCommandsOnSimulator() : sim(options()), device_(QString::fromStdString(sim.StartPty())) {
        previousSleep_ =
            SetCommandSleep([](int) { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
    }
    ~ModuleCommandsOnSimulator() override {
        SetCommandSleep(previousSleep_);
        sim.Stop();
    }

    CliRun run(QStringList args) {
        // A 250 ms timeout and one retry keep the failure cases short.
        args = QStringList{"--device", device_, "--timeout", "250", "--retries", "1"} + args;
        return RunCli(args);
    }

    VigilSimulator sim;

private:
    static VigilSimulator::Options options() {
        VigilSimulator::Options o;
        // The simulator holds the demo site's configuration, so the module types and names below
        // come from it.
        o.configFile = TAVO_DEMO_CONFIG;
        return o;
    }
    QString device_;
    CommandSleep previousSleep_;
};

TEST_F(ModuleCommandsOnSimulator, StatusOfAKeyboardModule) {
    // Each channel line is number, lamp value, name: 1 is on, 2 flash and 4 slow-blink.
    sim.SetLamp(2, 1, 1);
    sim.SetLamp(2, 7, 2);
    sim.SetLamp(2, 12, 4);
    sim.SetLamp(2, 13, 1);  // beyond the 12 channels of a KT610: not shown
    sim.SetHorn(2, true);
    const CliRun r = run({"module-status", "2"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out,
              "type=2 name=KT610 horn=on\n"
              "1 1 on\n2 0 off\n3 0 off\n4 0 off\n5 0 off\n6 0 off\n7 2 flash\n8 0 off\n9 0 off\n10 0 off\n"
              "11 0 off\n12 4 slow-blink\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(ModuleCommandsOnSimulator, StatusOfAnIoCardShowsTheChannelsOfItsConfiguredType) {
    // The channel lines follow the configured 12O's twelve channels, even though the card reports
    // type 8, IO.
    sim.SetDetectedType(5, 8);  // an IO card where a 12O is configured
    sim.SetLamp(5, 3, 3);
    const CliRun r = run({"module-status", "5"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    // One header line plus twelve channel lines; lines[3] is channel 3 because lines[0] is the
    // header.
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines[0], "type=8 name=IO horn=off");
    EXPECT_EQ(lines[3], "3 3 fast-blink");
    EXPECT_EQ(lines[12], "12 0 off");
}

TEST_F(ModuleCommandsOnSimulator, StatusOfAnAbsentModuleHasNoChannels) {
    const CliRun r = run({"module-status", "11"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // A module of type 0 gets no channel lines, and its horn is shown as unknown.
    EXPECT_EQ(r.out, "type=0 name=----- horn=unknown\n");
}

TEST_F(ModuleCommandsOnSimulator, StatusFailures) {
    for (const char* module : {"0", "65", "x"}) {
        const CliRun r = run({"module-status", module});
        EXPECT_EQ(r.status, 64) << module;
        EXPECT_EQ(r.out, "");
    }
    // With a silent unit the command fails with status 1 and an error line that names
    // module-status.
    sim.SetFault("silent");
    const CliRun silent = run({"module-status", "1"});
    EXPECT_EQ(silent.status, 1);
    EXPECT_EQ(silent.out, "");
    EXPECT_TRUE(silent.err.startsWith("tavo-cli: module-status: ")) << silent.err.toStdString();
}

TEST_F(ModuleCommandsOnSimulator, ScanOfTheDemoSite) {
    sim.SetDetectedType(4, 0);
    sim.SetDetectedType(7, 3);
    const CliRun r = run({"module-scan"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    // One line per module from 1 to 64: number, configured name, detected name. Module 4, detected
    // as type 0, shows "-----". Module 7, configured as 24O, shows 6I6O.
    ASSERT_EQ(lines.size(), 64);
    const QStringList expected = {"1 KT410 KT410", "2 KT610 KT610", "3 6I6O 6I6O",    "4 12I -----",
                                  "5 12O 12O",     "6 24I 24I",     "7 24O 6I6O",     "8 IO IO",
                                  "9 KTxxx KTxxx", "10 12I 12I",    "11 ----- -----", "12 24I 24I"};
    EXPECT_EQ(lines.mid(0, 12), expected);
    EXPECT_EQ(lines[14], "15 KT410 KT410");
    EXPECT_EQ(lines[63], "64 ----- -----");
}

TEST_F(ModuleCommandsOnSimulator, ScanStopsAtAUnitThatStaysBusy) {
    sim.SetFault("busy-forever");
    const CliRun r = run({"module-scan"});
    EXPECT_EQ(r.status, 7);
    EXPECT_EQ(r.out, "1 KT410 ?????\n");
    EXPECT_TRUE(r.err.contains("stopped at module 1")) << r.err.toStdString();
    EXPECT_EQ(r.err.count('\n'), 2);
}

}  // namespace
