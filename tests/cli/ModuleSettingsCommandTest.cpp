// tavo-cli module-settings against the simulated unit (a KT410 at 1, a KT610 at 2), in-process.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "CliRun.h"
#include "CommFunctions.h"
#include "VigilSimulator.h"

namespace {

class ModuleSettingsCli : public ::testing::Test {
protected:
    ModuleSettingsCli() : device_(QString::fromStdString(sim.StartPty())) {
        previousSleep_ =
            SetCommandSleep([](int) { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
    }
    ~ModuleSettingsCli() override {
        SetCommandSleep(previousSleep_);
        sim.Stop();
    }

    CliRun run(const QStringList& args) {
        // Every run goes to module-settings with a 250 ms timeout and one retry.
        return RunCli(
            QStringList{"--device", device_, "--timeout", "250", "--retries", "1", "module-settings"} + args);
    }
    // Collects the codes of the commands the simulator received, in order, so tests can check the
    // whole exchange.
    std::vector<int> commandCodes() const {
        std::vector<int> codes;
        for (const UnitCommand& c : sim.Commands()) codes.push_back(c.code);
        return codes;
    }

    VigilSimulator sim;

private:
    QString device_;
    CommandSleep previousSleep_;
};

TEST_F(ModuleSettingsCli, ReadsAndPrints) {
    const CliRun r = run({"1"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "type=1 name=KT410 ack=0 speed=9600 slave=1 bus-controller=0\n");
    // Reading alone detects (52) and reads (38) and takes nothing (no 39).
    EXPECT_EQ(commandCodes(), (std::vector<int>{52, 38}));
}

// Re-addressing: the settings written, the command waited for, and the module found at its new number.
TEST_F(ModuleSettingsCli, MovesAModuleToANewSlaveNumber) {
    const CliRun r = run({"2", "--slave", "9", "--speed", "19200", "--bus-controller", "1"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "type=2 name=KT610 ack=0 speed=19200 slave=9 bus-controller=1\n");
    // Detect and read at 2, look for another module at 9, take the settings, detect and read at 9.
    EXPECT_EQ(commandCodes(), (std::vector<int>{52, 38, 52, 39, 52, 38}));
    // After the move nothing answers at 2, so asking for module 2 ends with 65.
    EXPECT_EQ(run({"2"}).status, 65);  // nothing answers at 2 any more
    const CliRun again = run({"9", "--ack", "0"});
    // Even --ack 0 is refused for a KT610: it is the option that is refused, not the value.
    EXPECT_EQ(again.status, 65) << "a KT610 has no acknowledgement option";
}

TEST_F(ModuleSettingsCli, WordsOutsideTheListsAreKept) {
    ModuleSettings earlier;
    // Speed code 250 is in no list, so it prints as ?250 and survives a write of other fields. The
    // reserved word 0x55AA must also be written back unchanged.
    earlier.speedCode = 250;
    earlier.reserved = 0x55AA;
    earlier.acknowledgement = 1;
    sim.WithUnit([&](VigilUnit& u) { u.Bus().SetSettings(1, earlier); });
    EXPECT_EQ(run({"1"}).out, "type=1 name=KT410 ack=1 speed=?250 slave=1 bus-controller=0\n");
    const CliRun r = run({"1", "--bus-controller", "2", "--ack", "0"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "type=1 name=KT410 ack=0 speed=?250 slave=1 bus-controller=2\n");
    sim.WithUnit([](VigilUnit& u) { EXPECT_EQ(u.Bus().Settings(1).reserved, 0x55AA); });
}

TEST_F(ModuleSettingsCli, RefusalsChangeNothing) {
    sim.SetDetectedType(5, 4);  // a 12I
    struct Case {
        QStringList args;
        int status;
    };
    const Case cases[] = {
        {{}, 64},
        {{"0"}, 64},
        {{"65"}, 64},
        {{"1", "--speed", "300"}, 64},
        {{"1", "--bus-controller", "4"}, 64},
        {{"1", "--ack", "2"}, 64},
        {{"1", "--slave"}, 64},
        {{"1", "--slave", "3", "--slave", "4"}, 64},
        {{"3"}, 65},                  // no module there
        {{"5"}, 65},                  // a module without communication settings
        {{"2", "--ack", "1"}, 65},    // a KT610 has no acknowledgement option
        {{"1", "--slave", "2"}, 65},  // the KT610 answers at 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // Clearing first leaves commandCodes holding only this case's commands, so a 39 would mean
        // settings were taken.
        sim.ClearCommands();
        const CliRun r = run(c.args);
        EXPECT_EQ(r.status, c.status) << r.err.toStdString();
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.err.startsWith("tavo-cli: ")) << r.err.toStdString();
        for (int code : commandCodes()) EXPECT_NE(code, 39);
    }
    // Module 1 still has slave number 1 after all the refusals.
    sim.WithUnit([](VigilUnit& u) { EXPECT_EQ(u.Bus().Settings(1).slave, 1); });
}

TEST_F(ModuleSettingsCli, NoAnswerIsTheLinkResult) {
    sim.SetFault("silent");
    const CliRun r = run({"1"});
    // Silence is a link failure: status 1, with the message saying where it stopped, at detecting
    // module 1.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("detecting module 1")) << r.err.toStdString();
}

}  // namespace
