// tavo-cli monitor against the simulated unit: in-process runs, and the program stopped by a signal.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "CliRun.h"
#include "VigilSimulator.h"

namespace {

// The expected line for the event at module 1, channel 1. Its tab-separated fields are: date and
// time from the frozen clock, module type, two-digit module and channel, state, and the demo
// site's text.
const QString kAlarm =
    "05/03/2008 14:30:15\tKT410\t01\t01\tAlarm\tChaufferie - Pression basse circuit primaire";
const QString kAlarm2 =
    "05/03/2008 14:30:15\tKT410\t01\t02\tAlarm\tChaufferie - Temp\u00e9rature \u00e9lev\u00e9e "
    "chaudi\u00e8re 1";

// The clock is frozen at 2008-03-05 14:30:15, so event times and history file names are fixed.
VigilSimulator::Options demoUnit() {
    VigilSimulator::Options o;
    o.configFile = TAVO_DEMO_CONFIG;
    o.clockStart = UnitClock::Parse("2008-03-05T14:30:15");
    o.clockFrozen = true;
    return o;
}

// The lines of a history file after its header, decoded from code page 1252.
QStringList historyLines(const QString& path) {
    QFile f(path);
    // A missing file yields one marker line holding the path, so the comparison fails and shows
    // which file.
    if (!f.open(QIODevice::ReadOnly))
        return {"<missing " + path + ">"};
    const QByteArray bytes = f.readAll();
    QString text;
    // Each byte becomes the code point of the same value. This matches 1252 only because these
    // texts use Latin-1 characters.
    for (char c : bytes) text += QChar(uchar(c));  // the texts here are all in Latin-1's part of 1252
    // History lines end in CRLF. The first line is the header, and the empty piece after the last
    // CRLF is dropped.
    QStringList lines = text.split("\r\n");
    lines.removeFirst();
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

class MonitorCommand : public ::testing::Test {
protected:
    MonitorCommand() : sim(demoUnit()), device_(QString::fromStdString(sim.StartPty())) {
        // The delivered data files are copied into the temporary directory, and "his" is created
        // there as the history folder.
        for (const char* name : {"tavo1.dat", "tavo2.dat"})
            EXPECT_TRUE(QFile::copy(QString(DELIVERED_DATA_DIR) + "/" + name, data.filePath(name)));
        EXPECT_TRUE(QDir(data.path()).mkdir("his"));
    }
    ~MonitorCommand() override { sim.Stop(); }

    QStringList globalOptions() const {
        return {"--device", device_, "--data-dir", data.path(), "--timeout", "200", "--retries", "1"};
    }
    CliRun run(const QStringList& args) { return RunCli(globalOptions() + QStringList{"monitor"} + args); }
    // 200803.his is the monthly file for March 2008, the month of the frozen clock.
    QString his(const QString& name = "200803.his") const { return data.filePath("his/" + name); }
    QStringList inHis() const { return {"--history-dir", data.filePath("his")}; }
    // Counts the code 34 commands the unit received, i.e. the event confirmations.
    int confirmations() const {
        int n = 0;
        for (const UnitCommand& c : sim.Commands()) n += c.code == 34 ? 1 : 0;
        return n;
    }

    VigilSimulator sim;
    QTemporaryDir data;

private:
    QString device_;
};

TEST_F(MonitorCommand, LogsPrintsAndConfirmsTheNewEvents) {
    // Two events: one tick prints and logs both in order but confirms them with a single command,
    // after which every event's transfer flag is 1.
    sim.AddEvent(1, 1, 0xF2);
    sim.AddEvent(1, 2, 0xF2);
    const CliRun r = run(inHis() + QStringList{"--ticks", "1"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, kAlarm + "\n" + kAlarm2 + "\n");
    EXPECT_EQ(historyLines(his()), (QStringList{kAlarm, kAlarm2}));
    EXPECT_EQ(confirmations(), 1);
    for (const UnitEvent& e : sim.Events()) EXPECT_EQ(e.transferFlag, 1);

    // A second run finds nothing new.
    const CliRun again = run(inHis() + QStringList{"--ticks", "2"});
    ASSERT_EQ(again.status, 0) << again.err.toStdString();
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(historyLines(his()).size(), 2);
}

TEST_F(MonitorCommand, PeriodAndFolderFromTheIniFileOrTheOptions) {
    QFile ini(data.filePath("tavo.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Period=2 names the file by year, 2008.his. The --period 0 below overrides it and names the
    // file by day, 20080305.his.
    ini.write(("[HistoFiles]\r\nPath=" + data.filePath("his") + "\r\nPeriod=2\r\n").toUtf8());
    ini.close();
    sim.AddEvent(1, 1, 0xF2);
    ASSERT_EQ(run({"--ticks", "1"}).status, 0);
    EXPECT_EQ(historyLines(his("2008.his")), QStringList{kAlarm});
    sim.AddEvent(1, 2, 0xF2);
    ASSERT_EQ(run({"--ticks", "1", "--period", "0"}).status, 0);
    EXPECT_EQ(historyLines(his("20080305.his")), QStringList{kAlarm2});
}

TEST_F(MonitorCommand, TextsFromAConfigurationFileAndTheSwitchFromTheUnit) {
    sim.AddEvent(1, 1, 0xF2);
    // With --config the texts come from that file. The only configuration read is the switch,
    // counted as requests at 0x1000 and above.
    const CliRun r = run(inHis() + QStringList{"--ticks", "1", "--config", TAVO_DEMO_CONFIG});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, kAlarm + "\n");
    // The file's texts, not a configuration read: one read of the switch, no transfer.
    int configReads = 0;
    for (const SimRequest& q : sim.Requests()) configReads += q.address >= 0x1000 ? 1 : 0;
    EXPECT_EQ(configReads, 1);
}

TEST_F(MonitorCommand, AUnitThatDoesNotSendEventsEndsWith69) {
    // Writing 0 at 0x1004 makes the unit report event transmission as off, with or without
    // --config. The run ends with 69, and nothing is written or confirmed.
    sim.WriteBlock(0x1004, {0});
    sim.AddEvent(1, 1, 0xF2);
    for (const QStringList& extra : {QStringList{}, QStringList{"--config", TAVO_DEMO_CONFIG}}) {
        const CliRun r = run(inHis() + QStringList{"--ticks", "1"} + extra);
        EXPECT_EQ(r.status, 69) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("event transmission is off")) << r.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(his()));
    EXPECT_EQ(confirmations(), 0);
}

TEST_F(MonitorCommand, AHistoryFileThatCannotBeWrittenEndsWith73AndConfirmsNothing) {
    sim.AddEvent(1, 1, 0xF2);
    // A directory with the history file's name makes the file unwritable. The run ends with 73,
    // prints nothing, confirms nothing and leaves the event untransferred.
    ASSERT_TRUE(QDir(data.filePath("his")).mkdir("200803.his"));
    const CliRun r = run(inHis() + QStringList{"--ticks", "5"});
    EXPECT_EQ(r.status, 73);
    EXPECT_TRUE(r.err.contains(his())) << r.err.toStdString();
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(confirmations(), 0);
    EXPECT_EQ(sim.Events().front().transferFlag, 0);

    // A history folder that does not exist also ends with 73.
    const CliRun missing = run({"--ticks", "1", "--history-dir", data.filePath("nowhere")});
    EXPECT_EQ(missing.status, 73);
    EXPECT_TRUE(missing.err.contains("does not exist")) << missing.err.toStdString();
}

TEST_F(MonitorCommand, AUnitThatStopsAnsweringIsToldOnceAndPollingGoesOn) {
    sim.AddEvent(1, 1, 0xF2);
    // With the texts of a file, the monitor's first two status reads are the first ones: unanswered.
    sim.SetFault("silent,address=1,count=2");
    const CliRun r = run(inHis() + QStringList{"--ticks", "4", "--config", TAVO_DEMO_CONFIG});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.err.count("no answer from the unit"), 1) << r.err.toStdString();
    EXPECT_EQ(r.err.count("the unit answers again"), 1) << r.err.toStdString();
    EXPECT_EQ(r.out, kAlarm + "\n");

    // If address 1 never answers, the run ends with status 1.
    sim.SetFault("silent,address=1");
    const CliRun silent = run(inHis() + QStringList{"--ticks", "2", "--config", TAVO_DEMO_CONFIG});
    EXPECT_EQ(silent.status, 1) << silent.err.toStdString();
}

TEST_F(MonitorCommand, BadArgumentsAreUsageErrors) {
    // Zero ticks, period 3, --ticks without a value and an extra word are all usage errors.
    for (const QStringList& args : {QStringList{"--ticks", "0"}, QStringList{"--period", "3"},
                                    QStringList{"--ticks"}, QStringList{"extra"}}) {
        const CliRun r = run(args);
        EXPECT_EQ(r.status, 64) << args.join(' ').toStdString();
    }
}

TEST_F(MonitorCommand, TheProgramStopsAtASignalAfterItsTickWithItsLinesWritten) {
    for (const int signal : {SIGTERM, SIGINT}) {
        sim.AddEvent(1, signal == SIGTERM ? 1 : 2, 0xF2);
        QProcess monitor;
        // Without --ticks the program runs until the signal arrives.
        monitor.start(TAVO_CLI_PATH, globalOptions() + QStringList{"monitor"} + inHis());
        ASSERT_TRUE(monitor.waitForStarted());
        // Each tick's lines are out (flushed) while the program runs on.
        ASSERT_TRUE(monitor.waitForReadyRead(10000)) << monitor.readAllStandardError().toStdString();
        const QString line = QString::fromUtf8(monitor.readLine()).chopped(1);
        EXPECT_EQ(line, signal == SIGTERM ? kAlarm : kAlarm2);
        EXPECT_EQ(monitor.state(), QProcess::Running);
        ::kill(pid_t(monitor.processId()), signal);
        ASSERT_TRUE(monitor.waitForFinished(10000));
        EXPECT_EQ(monitor.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(monitor.exitCode(), 0) << monitor.readAllStandardError().toStdString();
    }
    // Both runs append to the same monthly file, the SIGTERM run's event first, since the second
    // run finds only the new event.
    EXPECT_EQ(historyLines(his()), (QStringList{kAlarm, kAlarm2}));
}

}  // namespace
