/*
 * Runs tavo-cli in-process against a FakeVigilUnit whose reads are answered from a map of fixed
 * blocks. Each command's output, exit status and writes can then be checked without a serial
 * device. The fixture's run() passes an opener that records the GlobalOptions and returns the fake
 * unit's link. Tests change entries of blocks to steer the answers, then inspect unit.writesAt and
 * unit.readsOf. The command sleep is swapped for a no-op while the fixture lives and restored
 * afterwards. The last tests need no unit: they write tavo.ini files into temporary directories
 * and check the errors from opening the port those files name.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <map>

#include "CliRun.h"
#include "CommFunctions.h"
#include "FakeVigilUnit.h"
#include "ScopedTimeZone.h"
#include "ScriptedSerialPort.h"
#include "TavoComCtrl.h"

namespace {

// tavo-cli run in-process against a scripted unit that answers fixed blocks.
class LinkCommandsTest : public ::testing::Test {
protected:
    // The no-op sleep keeps --wait polling from slowing the tests. The previous sleep is kept so
    // the destructor can restore it for other suites.
    LinkCommandsTest() : previousSleep_(SetCommandSleep([](int) {})) {
        // A read is answered only when (start, count) matches a key exactly. Otherwise it returns
        // an empty vector, which counts as no answer: read-registers 5 1 ends with status 1.
        unit.read = [this](uint16_t start, uint16_t count) {
            const auto it = blocks.find({start, count});
            return it == blocks.end() ? std::vector<uint16_t>{} : it->second;
        };
    }
    ~LinkCommandsTest() override { SetCommandSleep(previousSleep_); }

    CliRun run(const QStringList& args) {
        ++opened;
        // The opener is called only when a command actually opens the link, which
        // UsageErrorsNeverOpenTheLink relies on. The options are copied so OptionsReachTheOpener
        // can read them after the run.
        return RunCli(args, [this](const GlobalOptions& options) -> TavoComCtrl& {
            lastOptions = options;
            return unit.link();
        });
    }

    FakeVigilUnit unit;
    // The expected outputs below read these blocks as follows: (1,2) is the status word and
    // counter, and (4,1) the detected type. (4106,6) is the clock as year, month, day, hour,
    // minute, second. (4107,5) is the version as major, minor, day, month, year, and (0x1000,3) is
    // a plain register block.
    std::map<std::pair<uint16_t, uint16_t>, std::vector<uint16_t>> blocks = {
        {{1, 2}, {0x4003, 42}},
        {{4, 1}, {6}},
        {{4106, 6}, {2004, 2, 1, 9, 5, 7}},
        {{4107, 5}, {3, 2, 14, 5, 2003}},
        {{0x1000, 3}, {1, 0xFFFF, 0x8000}},
    };
    GlobalOptions lastOptions;
    int opened = 0;

private:
    CommandSleep previousSleep_;
};

TEST_F(LinkCommandsTest, OutputsOfTheCommands) {
    struct Case {
        QStringList args;
        const char* out;
    };
    // Each case is a separate run against the same fake unit. 4096 and 0x1000 name the same block,
    // and 0xFFFF and 0x8000 print as -1 and -32768.
    const Case cases[] = {
        {{"status"}, "status=16387 events=3 busy=0 polling=1 counter=42\n"},
        {{"read-registers", "4096", "3"}, "1 -1 -32768\n"},
        {{"read-registers", "0x1000", "3"}, "1 -1 -32768\n"},
        {{"time"}, "2004-02-01 09:05:07\n"},
        {{"version"}, "version=3.2 date=2003-05-14\n"},
        {{"detect", "12"}, "6 24I\n"},
        {{"write-registers", "4106", "2004", "2"}, ""},
        {{"send-command", "35"}, ""},
        {{"set-time", "2004-02-01T09:05:07"}, ""},
    };
    for (const Case& c : cases) {
        const CliRun r = run(c.args);
        EXPECT_EQ(r.status, 0) << c.args.join(' ').toStdString() << ": " << r.err.toStdString();
        EXPECT_EQ(r.out, c.out) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.err, "") << c.args.join(' ').toStdString();
    }
}

TEST_F(LinkCommandsTest, StatusFieldsFromTheWord) {
    // 0x20FF has the busy bit set, the polling bit clear and 255 in the low byte; its decimal form
    // is 8447.
    blocks[{1, 2}] = {0x2000 | 0x00FF, 65535};
    EXPECT_EQ(run({"status"}).out, "status=8447 events=255 busy=1 polling=0 counter=65535\n");
    // With bit 15 set the status line is still printed, but the run ends with 5 and one error
    // line.
    blocks[{1, 2}] = {0x8000, 1};
    const CliRun r = run({"status"});
    EXPECT_EQ(r.out, "status=32768 events=0 busy=0 polling=0 counter=1\n");
    EXPECT_EQ(r.status, 5) << "bit 15 is a unit that does not answer as it should";
    EXPECT_EQ(r.err.count('\n'), 1);
}

TEST_F(LinkCommandsTest, WritesReachTheirBlocks) {
    // -1 and 65535 both become 0xFFFF, and 0x10 is read as hex. The four values are written as
    // given, with no padding.
    ASSERT_EQ(run({"write-registers", "4106", "2004", "-1", "65535", "0x10"}).status, 0);
    ASSERT_EQ(run({"set-time", "2004-02-01T09:05:07"}).status, 0);
    const auto clock = unit.writesAt(4106);
    ASSERT_EQ(clock.size(), 2u);
    EXPECT_EQ(clock[0].values, (std::vector<uint16_t>{2004, 0xFFFF, 0xFFFF, 0x10}));
    EXPECT_EQ(clock[1].values, (std::vector<uint16_t>{2004, 2, 1, 9, 5, 7}));

    // send-command packs the code and up to five parameters into words of two bytes, low byte
    // first. 1..6 give 0x0201, 0x0403 and 0x0605. 52 7 gives 0x0734 (52 is 0x34), padded with
    // zeros to three words.
    ASSERT_EQ(run({"send-command", "1", "2", "3", "4", "5", "6"}).status, 0);
    ASSERT_EQ(run({"send-command", "52", "7"}).status, 0);
    const auto commands = unit.writesAt(3);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].values, (std::vector<uint16_t>{0x0201, 0x0403, 0x0605}));
    EXPECT_EQ(commands[1].values, (std::vector<uint16_t>{0x0734, 0, 0}));
    EXPECT_EQ(unit.readsOf(1, 2), 0) << "without --wait nothing is polled";
}

TEST_F(LinkCommandsTest, SetTimeNowWritesTheClockOfThisMachine) {
    const QDateTime before = QDateTime::currentDateTime();
    ASSERT_EQ(run({"set-time", "now"}).status, 0);
    const QDateTime after = QDateTime::currentDateTime();
    const auto writes = unit.writesAt(4106);
    ASSERT_EQ(writes.size(), 1u);
    const auto& v = writes[0].values;
    const QDateTime written(QDate(v[0], v[1], v[2]), QTime(v[3], v[4], v[5]));
    // The written clock holds whole seconds only, so before is cut back to its second for the
    // comparison.
    EXPECT_GE(written, before.addMSecs(-before.time().msec()));
    EXPECT_LE(written, after);
}

TEST_F(LinkCommandsTest, ClockSetAndReadInTheHourTheLocalClockSkips) {
    ScopedTimeZone paris("Europe/Paris");
    ASSERT_TRUE(LocalTimeSkipsTheParisGap()) << "the zone data of Europe/Paris is missing (package tzdata)";
    const CliRun set = run({"set-time", "2026-03-29T02:30:00"});
    ASSERT_EQ(set.status, 0) << set.err.toStdString();
    const auto writes = unit.writesAt(4106);
    ASSERT_EQ(writes.size(), 1u);
    // The fields of the argument are written as given, and hour 2 is kept even though Paris has no
    // 02:30 that day.
    EXPECT_EQ(writes[0].values, (std::vector<uint16_t>{2026, 3, 29, 2, 30, 0}));

    // Feeding the same fields back checks that time prints them unchanged as well.
    blocks[{4106, 6}] = {2026, 3, 29, 2, 30, 0};
    const CliRun time = run({"time"});
    EXPECT_EQ(time.status, 0) << time.err.toStdString();
    EXPECT_EQ(time.out, "2026-03-29 02:30:00\n");
}

TEST_F(LinkCommandsTest, WaitFollowsTheBusyBit) {
    // The default status word has the busy bit clear, so a single read of (1,2) ends the wait.
    EXPECT_EQ(run({"send-command", "35", "--wait"}).status, 0);
    EXPECT_EQ(unit.readsOf(1, 2), 1);

    // --wait is also accepted before the code. A busy bit that never clears ends the run with
    // status 7 and "stayed busy".
    blocks[{1, 2}] = {0x2000, 0};  // never idle
    const CliRun busy = run({"send-command", "--wait", "36"});
    EXPECT_EQ(busy.status, 7);
    EXPECT_TRUE(busy.err.contains("stayed busy")) << busy.err.toStdString();
}

TEST_F(LinkCommandsTest, LinkAndCommandResultsAreTheExitStatus) {
    struct Case {
        QStringList args;
        int status;
    };
    // Address 70000 or -1 gives 2, count 126 gives 3, unit 65 gives 4, and an unanswered exchange
    // gives 1. Every failure prints nothing on stdout and exactly one line on stderr.
    const Case cases[] = {
        {{"read-registers", "70000", "1"}, 2},
        {{"read-registers", "-1", "1"}, 2},
        {{"read-registers", "0", "126"}, 3},
        {{"read-registers", "5", "1"}, 1},  // a block the unit does not answer
        {{"--unit", "65", "status"}, 4},
        {{"--unit", "2", "status"}, 1},  // nobody answers at unit 2
        {{"--unit", "2", "time"}, 1},
        {{"--unit", "2", "version"}, 1},
        {{"--unit", "2", "detect", "1"}, 1},
        {{"--unit", "2", "send-command", "35"}, 1},
        {{"--unit", "2", "set-time", "now"}, 1},
        {{"--unit", "2", "write-registers", "3", "1"}, 1},
    };
    for (const Case& c : cases) {
        const CliRun r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.out, "") << c.args.join(' ').toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << c.args.join(' ').toStdString() << ": " << r.err.toStdString();
        // When "--unit N" comes first, the command word follows it, and the error line must begin
        // with that word.
        const QString command = c.args[0] == "--unit" ? c.args[2] : c.args[0];
        EXPECT_TRUE(r.err.startsWith("tavo-cli: " + command + ": ")) << r.err.toStdString();
    }
}

TEST_F(LinkCommandsTest, UsageErrorsNeverOpenTheLink) {
    const QStringList cases[] = {
        {"bogus"},
        {"status", "extra"},
        {"read-registers", "1"},
        {"read-registers", "x", "1"},
        {"write-registers", "1"},
        {"write-registers", "1", "65536"},
        {"write-registers", "1", "-32769"},
        {"send-command"},
        {"send-command", "256"},
        {"send-command", "1", "2", "3", "4", "5", "6", "7"},
        {"set-time"},
        {"set-time", "2004-02-30T09:05:07"},
        {"set-time", "2004-02-01 09:05:07"},
        {"set-time", "2004-02-01T09:05"},
        {"set-time", "2004-02-01T09:05:07Z"},
        {"time", "now"},
        {"version", "1"},
        {"detect"},
        {"detect", "65"},
        {"detect", "-1"},
    };
    // Counted here rather than through run(), so that any call of the opener at all is caught.
    int linkOpens = 0;
    for (const QStringList& args : cases) {
        const CliRun r = RunCli(args, [&](const GlobalOptions&) -> TavoComCtrl& {
            ++linkOpens;
            return unit.link();
        });
        EXPECT_EQ(r.status, 64) << args.join(' ').toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith("tavo-cli: ")) << r.err.toStdString();
    }
    // Neither an open nor any exchange happens: every case is refused before the link is touched.
    EXPECT_EQ(linkOpens, 0);
    EXPECT_TRUE(unit.log.empty());
}

TEST_F(LinkCommandsTest, HelpListsTheCommands) {
    const CliRun r = run({"--help"});
    EXPECT_EQ(r.status, 0);
    // Each entry must appear verbatim in the help text, argument spellings included.
    for (const char* name : {"status", "read-registers ADDR COUNT", "write-registers ADDR V...",
                             "send-command CODE [P1 .. P5] [--wait]", "time", "set-time", "version",
                             "detect MODULE", "--simulate", "--data-dir"})
        EXPECT_TRUE(r.out.contains(name)) << name;
    EXPECT_EQ(r.err, "");
}

TEST_F(LinkCommandsTest, OptionsReachTheOpener) {
    run({"--unit", "7", "--timeout", "20", "--retries", "2", "status"});
    EXPECT_EQ(lastOptions.unit, 7);
    EXPECT_EQ(lastOptions.timeoutMs, 20);
    EXPECT_EQ(lastOptions.retries, 2);
}

TEST_F(LinkCommandsTest, PortErrorsAreOneLineAndAnIoStatus) {
    // Makes the next send fail once, with code 8012.
    unit.port().failNext(ScriptedSerialPort::Operation::Send, 8012);
    const CliRun raw = run({"read-registers", "4096", "3"});
    // A failure in the CLI's own read gives status 74, and the port's message is nested after the
    // error code.
    EXPECT_EQ(raw.status, 74);
    // The port's own words follow the description: what failed, on which device.
    EXPECT_EQ(raw.err,
              "tavo-cli: tavo-cli.read-registers: error 8012: The device is not open (The port is not open "
              "(scripted failure))\n");

    // Inside the command layer the error is reported there and the exchange counts as failed.
    unit.port().failNext(ScriptedSerialPort::Operation::Send, 8012);
    // The same failure inside CommFunctions is reported by GetTime and counts as a failed
    // exchange, so the status is 1.
    const CliRun time = run({"time"});
    EXPECT_EQ(time.status, 1);
    EXPECT_TRUE(time.err.startsWith("tavo-cli: CommFunctions.GetTime: error 8012: The device is not open ("))
        << time.err.toStdString();
    EXPECT_EQ(time.out, "");
}

TEST_F(LinkCommandsTest, ClockOrVersionThatIsNoDate) {
    // February 30 and April 31 are not dates. Both commands end with 5, print nothing and report
    // error 13.
    blocks[{4106, 6}] = {2004, 2, 30, 9, 5, 7};
    blocks[{4107, 5}] = {3, 2, 31, 4, 2003};
    for (const char* command : {"time", "version"}) {
        const CliRun r = run({command});
        EXPECT_EQ(r.status, 5) << command;
        EXPECT_EQ(r.out, "") << command;
        EXPECT_TRUE(r.err.contains("error 13")) << r.err.toStdString();
    }
}

// The settings command of the stores is reached through the table, on the data directory of the run.
TEST(SettingsThroughTheTable, UsageAndDataDirectory) {
    // settings without an action is a usage error, raised before any file is read.
    const CliRun bare = RunCli({"settings"});
    EXPECT_EQ(bare.status, 64);
    EXPECT_TRUE(bare.err.startsWith("tavo-cli settings: missing action")) << bare.err.toStdString();

    // A data directory that does not exist gives status 74, and the message holds the path of
    // tavo2.dat.
    const CliRun missing = RunCli({"--data-dir", "/nonexistent/tavo-data", "settings", "get", "20"});
    EXPECT_EQ(missing.status, 74);
    EXPECT_TRUE(missing.err.contains("/nonexistent/tavo-data/tavo2.dat")) << missing.err.toStdString();
    EXPECT_EQ(missing.out, "");
}

// The ini file decides the port when no device is given; what it names is what the error shows.
TEST(IniPortChoice, PortDeviceAndSpeedShowInTheOpenError) {
    struct Case {
        const char* communication;
        const char* error;
    };
    // Without Bauds the speed is 9600. A Port that is not a number becomes port 0 with no device.
    const Case cases[] = {
        {"Port=3\nDevice3=/nonexistent/tty3\nBauds=4800\n",
         "tavo-cli: cannot open serial port 3 (/nonexistent/tty3) at 4800 baud: "},
        {"Port=2\nDevice1=/nonexistent/tty1\nDevice2=/nonexistent/tty2\n",
         "tavo-cli: cannot open serial port 2 (/nonexistent/tty2) at 9600 baud: "},
        {"Port=abc\n", "tavo-cli: cannot open serial port 0 (no device) at 9600 baud: "},
    };
    for (const Case& c : cases) {
        QTemporaryDir dataDir;
        ASSERT_TRUE(dataDir.isValid());
        QFile ini(dataDir.filePath("tavo.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QByteArray("[Communication]\n") + c.communication);
        ini.close();
        const CliRun r = RunCli({"--data-dir", dataDir.path(), "status"});
        EXPECT_EQ(r.status, 74) << c.communication;
        EXPECT_TRUE(r.err.startsWith(c.error)) << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    }
    // --device gives the device of the ini file's port number, as in the program; --baud the speed.
    QTemporaryDir dataDir;
    QFile ini(dataDir.filePath("tavo.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Communication]\nPort=3\nDevice3=/nonexistent/tty3\nBauds=4800\n");
    ini.close();
    // --device replaces only the device, so port 3 from the ini file still shows. --baud replaces
    // the 4800.
    const CliRun r =
        RunCli({"--data-dir", dataDir.path(), "--device", "/nonexistent/other", "--baud", "1200", "status"});
    EXPECT_EQ(r.status, 74);
    EXPECT_TRUE(r.err.startsWith("tavo-cli: cannot open serial port 3 (/nonexistent/other) at 1200 baud: "))
        << r.err.toStdString();
}

TEST(IniPortChoice, APortOrSpeedThatCannotBeHeldIsABadSetting) {
    // A port or speed too large to hold ends with status 78 and one line blaming the ini file.
    for (const char* communication : {"Port=70000\n", "Bauds=99999999999\n"}) {
        QTemporaryDir dataDir;
        ASSERT_TRUE(dataDir.isValid());
        QFile ini(dataDir.filePath("tavo.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QByteArray("[Communication]\n") + communication);
        ini.close();
        const CliRun r = RunCli({"--data-dir", dataDir.path(), "status"});
        EXPECT_EQ(r.status, 78) << communication;
        EXPECT_TRUE(r.err.startsWith("tavo-cli: bad port or speed in the ini file")) << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    }
}

}  // namespace
