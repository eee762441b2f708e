// tavo-cli unit-history against the simulated unit: the unit's stored events printed or written as a
// history file, labelled from the unit's configuration or from a file, and nothing printed or written
// when the read stops part-way.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "CliRun.h"
#include "EventColumns.h"
#include "HistoryFile.h"
#include "VigilSimulator.h"

namespace {

// The expected line for a channel-1 alarm: the time is the simulator's frozen clock, and the text
// is the scribe text from the demonstration configuration.
const QString kAlarm =
    "05/03/2008 14:30:15\tKT410\t01\t01\tAlarm\tChaufferie - Pression basse circuit primaire";
const QString kAlarm2 =
    "05/03/2008 14:30:15\tKT410\t01\t02\tAlarm\tChaufferie - Temp\u00e9rature \u00e9lev\u00e9e "
    "chaudi\u00e8re 1";
// The same event from a unit without scribe texts: the last column is empty, but the tab before it
// remains.
const QString kAlarmUnlabelled = "05/03/2008 14:30:15\tKT410\t01\t01\tAlarm\t";

VigilSimulator::Options unitWith(const std::string& configFile) {
    VigilSimulator::Options o;
    o.configFile = configFile;
    // The clock is parsed from 2008-03-05 and frozen, so every stored event carries the same time,
    // printed as 05/03/2008 14:30:15.
    o.clockStart = UnitClock::Parse("2008-03-05T14:30:15");
    o.clockFrozen = true;
    return o;
}

// The lines of a list as tavo-cli prints them: the six shown columns, tab separated.
QString printed(const std::vector<EventRow::Columns>& lines) {
    QString text;
    for (const EventRow::Columns& c : lines) {
        QStringList fields;
        // Walks the columns from DateTime to Scribe inclusive, in the order tavo-cli prints them,
        // so a read-back file can be compared with standard output as text.
        for (int column = EventColumns::DateTime; column <= EventColumns::Scribe; ++column)
            fields << c[size_t(column)];
        text += fields.join('\t') + '\n';
    }
    return text;
}

class UnitHistoryCommand : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so sim exists before device_ calls StartPty on
    // it. The default runs the simulated unit with the demonstration configuration.
    explicit UnitHistoryCommand(const std::string& configFile = TAVO_DEMO_CONFIG)
        : sim(unitWith(configFile)), device_(QString::fromStdString(sim.StartPty())) {
        for (const char* name : {"tavo1.dat", "tavo2.dat"})
            EXPECT_TRUE(QFile::copy(QString(DELIVERED_DATA_DIR) + "/" + name, data.filePath(name)));
    }
    ~UnitHistoryCommand() override { sim.Stop(); }

    CliRun run(const QStringList& args) {
        // A timeout of 200 and a single retry bound how long a run is held up by a unit that stops
        // answering.
        return RunCli(QStringList{"--device", device_, "--data-dir", data.path(), "--timeout", "200",
                                  "--retries", "1", "unit-history"} +
                      args);
    }
    QString file(const QString& name) const { return data.filePath(name); }
    void storeAlarms(int count) {
        // Every alarm is on module 1, and the channels alternate 1, 2, 1, …, which matches kAlarm
        // and kAlarm2 for the first two events.
        for (int i = 0; i < count; ++i) sim.AddEvent(1, 1 + i % 2, 0xF2);
    }
    std::vector<int> commandCodes() const {
        std::vector<int> codes;
        for (const UnitCommand& c : sim.Commands()) codes.push_back(c.code);
        return codes;
    }
    size_t eventBufferReads() const {
        size_t reads = 0;
        // Counts only requests with function 3 and an address in [256, 512), which this fixture
        // treats as reads of the event buffer.
        for (const SimRequest& r : sim.Requests())
            reads += r.function == 3 && r.address >= 256 && r.address < 512;
        return reads;
    }

    VigilSimulator sim;
    QTemporaryDir data;

private:
    QString device_;
};

TEST_F(UnitHistoryCommand, PrintsTheStoredEventsLabelledFromTheUnitsConfigurationAndLeavesThemThere) {
    storeAlarms(2);
    const std::vector<UnitEvent> before = sim.Events();
    const CliRun r = run({});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, kAlarm + "\n" + kAlarm2 + "\n");
    // No command with code 34 may be sent; the tool only reads, and the transfer flag of each
    // event must be unchanged.
    for (int code : commandCodes()) EXPECT_NE(code, 34) << "the events are not acknowledged";
    ASSERT_EQ(sim.Events().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(sim.Events()[i].transferFlag, before[i].transferFlag);

    // A second run prints the same: nothing was taken from the unit.
    const CliRun again = run({});
    ASSERT_EQ(again.status, 0) << again.err.toStdString();
    EXPECT_EQ(again.out, r.out);
}

TEST_F(UnitHistoryCommand, NoEventsStoredPrintsNothing) {
    const CliRun r = run({});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "");
    // With nothing stored, the event buffer is never read at all.
    EXPECT_EQ(eventBufferReads(), 0u);
}

TEST_F(UnitHistoryCommand, AFileGetsTheLinesPrintedInTheHistoryFileFormat) {
    storeAlarms(45);
    const CliRun shown = run({});
    ASSERT_EQ(shown.status, 0) << shown.err.toStdString();
    EXPECT_EQ(shown.out.count('\n'), 45);

    const CliRun saved = run({file("unit.his")});
    ASSERT_EQ(saved.status, 0) << saved.err.toStdString();
    EXPECT_EQ(saved.out, "");
    const HistoryFileLines read = ReadHistoryFile(file("unit.his"));
    ASSERT_FALSE(read.failure);
    ASSERT_EQ(read.lines.size(), 45u);
    // The saved file, parsed back and printed the same way, must equal what the earlier run
    // printed.
    EXPECT_EQ(printed(read.lines), shown.out);
    // Neither a temporary file nor a backup may remain beside the output once the rename is done.
    EXPECT_EQ(QDir(data.path()).entryList({"*.tmp", ".*.tmp", "*~"}, QDir::Files | QDir::Hidden),
              QStringList())
        << "no temporary file left";
}

TEST_F(UnitHistoryCommand, AReadThatStopsOnTheSecondBlockPrintsAndWritesNothing) {
    storeAlarms(45);
    QFile kept(file("kept.his"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("Date\tType\tModule\tVoie\tEvent\tText\r\nearlier content\r\n");
    kept.close();
    const QByteArray keptBytes = [&] {
        QFile f(file("kept.his"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // The unit goes silent at address 276. The test expects that to cut the read on the second
    // block, after 20 of the 45 events.
    sim.SetFault("silent,address=276");

    struct Case {
        QStringList args;
        QString path;  // the file named, empty when printing
    };
    // Three destinations: standard output, a file that does not yet exist, and the existing
    // kept.his.
    const Case cases[] = {
        {{}, {}}, {{file("new.his")}, file("new.his")}, {{file("kept.his")}, file("kept.his")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun r = run(c.args);
        EXPECT_EQ(r.status, 1) << "the time-out's result";
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.err.contains("only 20 of the 45 events")) << r.err.toStdString();
    }
    // A partial read neither creates the new file nor changes kept.his by a single byte.
    EXPECT_FALSE(QFile::exists(file("new.his")));
    QFile after(file("kept.his"));
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), keptBytes);
}

TEST_F(UnitHistoryCommand, AUnitThatDoesNotAnswerEndsWithTheLinksResult) {
    storeAlarms(3);
    sim.SetFault("silent");
    const CliRun r = run({file("none.his")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(QFile::exists(file("none.his")));
}

// A unit whose configuration is blank: its events carry no scribe text unless a configuration file
// gives them, and then the unit's configuration is not read.
class UnitHistoryOnABlankUnit : public UnitHistoryCommand {
protected:
    // An empty configFile leaves the simulated unit with a blank configuration.
    UnitHistoryOnABlankUnit() : UnitHistoryCommand(std::string()) {}
};

TEST_F(UnitHistoryOnABlankUnit, TheScribeTextsComeFromTheConfigurationGiven) {
    sim.AddEvent(1, 1, 0xF2, 1);  // a KT410
    const CliRun fromUnit = run({});
    ASSERT_EQ(fromUnit.status, 0) << fromUnit.err.toStdString();
    EXPECT_EQ(fromUnit.out, kAlarmUnlabelled + "\n");
    // Remembers how many requests a run costs when the unit's configuration is read, for
    // comparison with the --config run.
    const size_t requestsWithConfiguration = sim.RequestCount();

    sim.ClearRequests();
    const CliRun fromFile = run({"--config", TAVO_DEMO_CONFIG});
    ASSERT_EQ(fromFile.status, 0) << fromFile.err.toStdString();
    EXPECT_EQ(fromFile.out, kAlarm + "\n");
    // Fewer than a quarter of those requests shows that the configuration was taken from the file
    // and not from the unit.
    EXPECT_LT(sim.RequestCount(), requestsWithConfiguration / 4) << "the unit's configuration is not read";

    const CliRun missing = run({"--config", file("missing.cfg")});
    EXPECT_NE(missing.status, 0);
    EXPECT_EQ(missing.out, "");
}

TEST_F(UnitHistoryOnABlankUnit, ABadCommandLineIsAUsageError) {
    for (const QStringList& args :
         {QStringList{"a.his", "b.his"}, QStringList{"--bogus"}, QStringList{"--config"}}) {
        const CliRun r = run(args);
        EXPECT_EQ(r.status, 64) << args.join(' ').toStdString();
        EXPECT_EQ(r.out, "");
    }
    // Every bad command line is refused before the link is opened, so the unit receives no
    // request.
    EXPECT_EQ(sim.RequestCount(), 0u) << "nothing asked of the unit";
}

}  // namespace
