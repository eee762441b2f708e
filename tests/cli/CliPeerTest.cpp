/*
 * Runs tavo-cli against a VigilSimulator serving a pseudo-terminal and checks each command's
 * printed line against the simulator's own state. Most tests use the CliOnSimulator fixture, whose
 * run() puts "--device" and the pseudo-terminal path before the arguments and calls RunCli
 * in-process. One test writes a tavo.ini into a temporary data directory, so the port comes from
 * the ini file. The CliProgram tests start the built program with QProcess and check exit codes
 * and stderr as a user sees them. statusLine builds the expected status output that several of
 * these tests share.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "CliLink.h"
#include "CliRun.h"
#include "ScopedTimeZone.h"
#include "SimulatedUnit.h"
#include "VigilSimulator.h"

namespace {

// Builds the expected status line for a word and counter: events is the word's low byte, busy is
// bit 0x2000 and polling is bit 0x4000. For example, word 0x4003 with counter 42 gives
// "status=16387 events=3 busy=0 polling=1 counter=42".
QString statusLine(uint16_t word, uint16_t counter) {
    return QString("status=%1 events=%2 busy=%3 polling=%4 counter=%5\n")
        .arg(word)
        .arg(word & 0xFF)
        .arg((word & 0x2000) ? 1 : 0)
        .arg((word & 0x4000) ? 1 : 0)
        .arg(counter);
}

// A simulated unit on a pseudo-terminal, and tavo-cli runs in-process on its device.
class CliOnSimulator : public ::testing::Test {
protected:
    // sim is declared before device_, so it is constructed before StartPty is called on it here;
    // swapping the two member declarations would call StartPty on a simulator not yet built.
    CliOnSimulator() : device_(QString::fromStdString(sim.StartPty())) {}
    ~CliOnSimulator() override { sim.Stop(); }

    // Takes the arguments by value so the device option can be prepended. Options a test passes
    // itself still come after it, as the --timeout and --unit of OtherUnitNumberGetsNoAnswer do.
    CliRun run(QStringList args) {
        args.prepend(device_);
        args.prepend("--device");
        return RunCli(args);
    }

    VigilSimulator sim;

private:
    QString device_;
};

TEST_F(CliOnSimulator, StatusIsTheSimulatorsStatus) {
    const CliRun r = run({"status"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, statusLine(sim.Status(), sim.EventCounter()));
}

TEST_F(CliOnSimulator, RegistersWrittenReadBack) {
    // Twelve values that cover both ends of the signed range, zero and small numbers. The
    // read-back prints signed decimals, so the joined input text is exactly the expected output.
    const QStringList values = {"1", "-1", "32767", "-32768", "258", "0", "7", "8", "9", "10", "11", "12"};
    const CliRun write = run(QStringList{"write-registers", "0x5003"} + values);
    ASSERT_EQ(write.status, 0) << write.err.toStdString();
    // write-registers prints nothing when it succeeds.
    EXPECT_EQ(write.out, "");
    const CliRun read = run({"read-registers", "0x5003", "12"});
    ASSERT_EQ(read.status, 0) << read.err.toStdString();
    EXPECT_EQ(read.out, values.join(' ') + "\n");
}

TEST_F(CliOnSimulator, PollingOffShowsInTheStatus) {
    // The simulator must start with polling on, or turning it off would prove nothing.
    ASSERT_TRUE(sim.Polling());
    // Code 35 with --wait turns polling off, as the status read afterwards shows. With --wait the
    // command waits on the unit's busy bit before the next run reads the status.
    const CliRun off = run({"send-command", "35", "--wait"});
    ASSERT_EQ(off.status, 0) << off.err.toStdString();
    const CliRun status = run({"status"});
    ASSERT_EQ(status.status, 0);
    EXPECT_TRUE(status.out.contains(" polling=0 ")) << status.out.toStdString();
    EXPECT_FALSE(sim.Polling());
}

TEST_F(CliOnSimulator, ClockSetAndRead) {
    ASSERT_EQ(run({"set-time", "2004-02-01T09:05:07"}).status, 0);
    const CliRun time = run({"time"});
    ASSERT_EQ(time.status, 0) << time.err.toStdString();
    const QDateTime read = QDateTime::fromString(time.out.trimmed(), "yyyy-MM-dd HH:mm:ss");
    const QDateTime set(QDate(2004, 2, 1), QTime(9, 5, 7));
    ASSERT_TRUE(read.isValid()) << time.out.toStdString();
    // The unit's clock runs on from the time set.
    EXPECT_GE(read, set);
    // The five seconds allow for the time that passes between the set-time run and the time run.
    EXPECT_LE(read, set.addSecs(5));
}

TEST_F(CliOnSimulator, ClockSetAndReadInTheHourTheLocalClockSkips) {
    ScopedTimeZone paris("Europe/Paris");
    // Without the zone data the checks below would pass or fail for the wrong reason, so the test
    // stops here and names the package.
    ASSERT_TRUE(LocalTimeSkipsTheParisGap()) << "the zone data of Europe/Paris is missing (package tzdata)";
    // 02:30 on 2026-03-29 falls in the hour Paris skips when summer time begins, so a local
    // QDateTime cannot hold it.
    const CliRun set = run({"set-time", "2026-03-29T02:30:00"});
    ASSERT_EQ(set.status, 0) << set.err.toStdString();
    const CliRun time = run({"time"});
    ASSERT_EQ(time.status, 0) << time.err.toStdString();
    // Read back as the fields it prints: a local QDateTime could not hold this hour.
    const QStringList fields = time.out.trimmed().split(' ');
    ASSERT_EQ(fields.size(), 2) << time.out.toStdString();
    EXPECT_EQ(fields[0], "2026-03-29");
    const QTime read = QTime::fromString(fields[1], "HH:mm:ss");
    EXPECT_GE(read, QTime(2, 30)) << time.out.toStdString();
    EXPECT_LE(read, QTime(2, 30, 5)) << time.out.toStdString();
    // The unit still holds hour 2; the time was not moved on to 03:30.
    EXPECT_EQ(sim.Clock().hour, 2) << "the unit's clock holds the hour written";
}

TEST_F(CliOnSimulator, VersionOfTheFirmware) {
    // Expects a default UnitVersion to match what the simulator reports. Its day, month and year
    // are printed as yyyy-MM-dd.
    const UnitVersion v;
    const CliRun r = run({"version"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QString("version=%1.%2 date=%3\n")
                         .arg(v.major)
                         .arg(v.minor)
                         .arg(QDate(v.year, v.month, v.day).toString("yyyy-MM-dd")));
}

TEST_F(CliOnSimulator, DetectedModuleType) {
    // Module 5 reports type 4, so detect prints the type and its name: "4 12I".
    sim.SetDetectedType(5, 4);
    const CliRun r = run({"detect", "5"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "4 12I\n");
}

TEST_F(CliOnSimulator, OtherUnitNumberGetsNoAnswer) {
    // A 100 ms timeout and a single retry keep this failure quick. No unit answers at number 9, so
    // the run ends with status 1, empty output and a "no answer" message.
    const CliRun r = run({"--timeout", "100", "--retries", "1", "--unit", "9", "status"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.startsWith("tavo-cli: status: no answer")) << r.err.toStdString();
}

// Without --device the port, its device and the speed come from the ini file of the data directory.
TEST(CliIniPort, PortDeviceAndSpeedFromTheIniFile) {
    VigilSimulator sim;
    const QString device = QString::fromStdString(sim.StartPty());
    QTemporaryDir dataDir;
    ASSERT_TRUE(dataDir.isValid());
    QFile ini(dataDir.filePath("tavo.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Port=3 selects the Device3 key and Bauds sets the speed. The matching status line shows that
    // the device named in the ini file was opened.
    ini.write(QString("[Communication]\nPort=3\nDevice3=%1\nBauds=19200\n").arg(device).toUtf8());
    ini.close();
    const CliRun r = RunCli({"--data-dir", dataDir.path(), "status"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, statusLine(sim.Status(), sim.EventCounter()));
    // This test has no fixture, so it stops the simulator itself.
    sim.Stop();
}

// The program itself, as a user runs it.
struct Program {
    int status = -1;
    QString out;
    QString err;
};

// Runs the built program and waits up to 30 seconds. On a timeout it kills the process and returns
// status -1 with empty output; a crash also gives -1. A hang or a crash therefore cannot pass a
// status check.
Program runProgram(const QStringList& args) {
    QProcess process;
    process.start(TAVO_CLI_PATH, args);
    Program p;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return p;
    }
    p.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    p.out = QString::fromUtf8(process.readAllStandardOutput());
    p.err = QString::fromUtf8(process.readAllStandardError());
    return p;
}

TEST(CliProgram, SimulateStatusPrintsTheSimulatorsStatusLine) {
    // Built only to read the state a fresh simulated unit starts in, which --simulate is expected
    // to match.
    SimulatedUnit fresh(1);  // the state --simulate starts in
    const Program p = runProgram({"--simulate", "status"});
    EXPECT_EQ(p.status, 0) << p.err.toStdString();
    EXPECT_EQ(p.out, statusLine(fresh.Simulator().Status(), fresh.Simulator().EventCounter()));
    EXPECT_EQ(p.err, "");
}

TEST(CliProgram, MissingDeviceIsAnIoError) {
    const Program p = runProgram({"--device", "/dev/tavo-no-such-device", "status"});
    // A device that cannot be opened ends with status 74 and a single stderr line that names port
    // 1 and the path.
    EXPECT_EQ(p.status, 74);
    EXPECT_EQ(p.out, "");
    EXPECT_EQ(p.err.count('\n'), 1) << p.err.toStdString();
    EXPECT_TRUE(p.err.startsWith("tavo-cli: cannot open serial port 1 (/dev/tavo-no-such-device)"))
        << p.err.toStdString();
}

TEST(CliProgram, UsageErrorStatus) {
    // --unit 300 is refused as a usage error: status 64 and one line on stderr.
    const Program p = runProgram({"--unit", "300", "status"});
    EXPECT_EQ(p.status, 64);
    EXPECT_EQ(p.err.count('\n'), 1);
}

}  // namespace
