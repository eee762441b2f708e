/*
 * Runs the configuration commands of the command-line program and checks their exit status,
 * standard output, standard error and the files they leave. Most tests go through RunCli, which
 * returns the status and both texts; two start the built program with QProcess. The fixture gives
 * each test a fresh temporary directory. SetUp swaps the command layer's and ConfigTransfer's
 * sleep hooks for lambdas that return at once, and TearDown puts the saved hooks back. Tests that
 * need a unit start a VigilSimulator on a pseudo-terminal and pass its device path with --device,
 * or use --simulate. The last test draws a TransferProgressBar into a temporary file and compares
 * the exact bytes written.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

#include "CliRun.h"
#include "CommFunctions.h"
#include "ConfigTransfer.h"
#include "TransferProgressBar.h"
#include "VigilMemClass.h"
#include "VigilSimulator.h"

namespace {

// Returns the whole file, or an empty array when it cannot be opened, so a missing file and an
// empty file look the same to the comparisons.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ConfigCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // Both setters return the hook they replace; keeping it lets TearDown restore it, so the
        // hooks that return at once last only as long as this test.
        previousCommandSleep_ = SetCommandSleep([](int) {});
        previousSleep_ = ConfigTransfer::SetSleep([](int) {});
    }
    void TearDown() override {
        SetCommandSleep(previousCommandSleep_);
        ConfigTransfer::SetSleep(previousSleep_);
    }
    QString path(const QString& name) const { return dir_.filePath(name); }

    // Removed together with its contents when the fixture is destroyed, so files never carry over
    // from one test to the next.
    QTemporaryDir dir_;

private:
    CommandSleep previousCommandSleep_;
    ConfigTransfer::Sleep previousSleep_;
};

TEST_F(ConfigCommands, NewConfigWritesAnEmptyImageThatDumpShows) {
    const CliRun made = RunCli({"new-config", path("new.cfg")});
    ASSERT_EQ(made.status, 0) << made.err.toStdString();
    EXPECT_EQ(made.out, "");
    // The new file must be exactly the first 89181 bytes of a default-constructed image's
    // FileBytes. Its dump then shows the default speed 9600, the modified flag off and the file's
    // own path as Filename.
    EXPECT_EQ(fileBytes(path("new.cfg")),
              QByteArray(reinterpret_cast<const char*>(VigilMemClass().FileBytes().data()), 89181));

    const CliRun dump = RunCli({"dump-config", path("new.cfg")});
    ASSERT_EQ(dump.status, 0) << dump.err.toStdString();
    const QJsonObject obj = QJsonDocument::fromJson(dump.out.toUtf8()).object();
    EXPECT_EQ(obj["VitesseModbusE"].toInt(), 9600);
    EXPECT_FALSE(obj["Modified"].toBool());
    EXPECT_EQ(obj["Filename"].toString(), path("new.cfg"));
}

TEST_F(ConfigCommands, FileErrorsHaveTheirExitStatusAndOneLine) {
    QFile shortFile(path("short.cfg"));
    ASSERT_TRUE(shortFile.open(QIODevice::WriteOnly));
    shortFile.write("abc");
    shortFile.close();
    struct Case {
        QStringList args;
        int status;
        const char* says;
    };
    // A three-byte file is refused as data (65). A missing file or folder is 66, with the run-time
    // error text. new-config into a missing folder is 73. A wrong argument count is 64. The usage
    // cases give an empty text, which every message contains, so for them only the status and the
    // single line are checked.
    const Case cases[] = {
        {{"dump-config", path("short.cfg")}, 65, "not a configuration file"},
        {{"dump-config", path("missing.cfg")}, 66, "File not found (error 53)"},
        {{"write-config", path("nodir/x.cfg")}, 66, "Path not found (error 76)"},
        {{"new-config", path("nodir/x.cfg")}, 73, "cannot write"},
        {{"new-config"}, 64, ""},
        {{"dump-config", "a", "b"}, 64, ""},
    };
    for (const Case& c : cases) {
        const CliRun r = RunCli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
        EXPECT_EQ(r.out, "");
    }
}

// A FIFO, a device or a folder given as a configuration file: 66 at once, nothing waited on, nothing
// sent to the unit.
TEST_F(ConfigCommands, InputFilesMustBeRegularFiles) {
    // A FIFO with no writer blocks a plain open for reading, and /dev/null is a device. The time
    // bound checks that each of them is refused without that wait.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo.cfg")).constData(), 0600), 0);
    QDir(dir_.path()).mkdir("folder.cfg");
    for (const QString& command : {"dump-config", "write-config"}) {
        for (const QString& file : {path("fifo.cfg"), QString("/dev/null"), path("folder.cfg")}) {
            QElapsedTimer clock;
            clock.start();
            const CliRun r = RunCli({"--device", "/nonexistent", command, file});
            EXPECT_EQ(r.status, 66) << command.toStdString() << " " << file.toStdString();
            EXPECT_LT(clock.elapsed(), 5000);
            EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        }
    }
}

// With --simulate the read gives the demo configuration byte for byte. Its dump shows the third
// library text converted to UTF-8 and the printer code as spaced hexadecimal bytes.
TEST_F(ConfigCommands, SimulatedReadGivesTheDemoConfiguration) {
    const CliRun r = RunCli({"--simulate", "read-config", path("x.cfg")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, "");  // no terminal: no progress bar
    EXPECT_EQ(fileBytes(path("x.cfg")), fileBytes(TAVO_DEMO_CONFIG));

    const CliRun dump = RunCli({"dump-config", path("x.cfg")});
    ASSERT_EQ(dump.status, 0);
    const QJsonObject obj = QJsonDocument::fromJson(dump.out.toUtf8()).object();
    EXPECT_EQ(obj["TexteStandard"].toArray()[2].toString(), QString::fromUtf8("Réservoir"));
    EXPECT_EQ(obj["ImpCodeChgt"].toString(), "1B 45 1B 34");
}

TEST_F(ConfigCommands, WriteConfigPutsTheFileIntoTheUnit) {
    VigilSimulator::Options o;
    o.demoConfiguration = false;
    // The simulator starts without the demo configuration, so the read-back can only match if
    // write-config put the file into it.
    VigilSimulator sim(o);
    const QString device = QString::fromStdString(sim.StartPty());
    ASSERT_EQ(RunCli({"--device", device, "write-config", TAVO_DEMO_CONFIG}).status, 0);
    const CliRun back = RunCli({"--device", device, "read-config", path("back.cfg")});
    ASSERT_EQ(back.status, 0) << back.err.toStdString();
    EXPECT_EQ(fileBytes(path("back.cfg")), fileBytes(TAVO_DEMO_CONFIG));
    sim.Stop();
}

TEST_F(ConfigCommands, ASilentUnitGivesItsResultAndNoFile) {
    VigilSimulator sim;
    const QString device = QString::fromStdString(sim.StartPty());
    sim.SetFault("silent");
    // A 100 ms timeout and one retry make the silent unit fail quickly. No file may exist
    // afterwards: a failed read leaves no partial configuration on disk.
    const CliRun r =
        RunCli({"--device", device, "--timeout", "100", "--retries", "1", "read-config", path("x.cfg")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("x.cfg")));
    sim.Stop();
}

// A file holding a value the unit must not be sent: 65, the field named, not one request to the unit.
TEST_F(ConfigCommands, WriteConfigOfAnInvalidImageSendsNothing) {
    VigilMemClass image;
    // The demo file is loaded, one file byte is changed and the result is written out, so the bad
    // value reaches write-config exactly as it would from disk. The message must name the field
    // and the value it holds.
    ASSERT_EQ(image.ReadFromFile(TAVO_DEMO_CONFIG), 0);
    std::vector<uint8_t> bytes = image.FileBytes();
    bytes[6] = 40;  // the supervision speed's position, far outside the speed table
    QFile file(path("bad.cfg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    file.close();

    VigilSimulator sim;
    const QString device = QString::fromStdString(sim.StartPty());
    const CliRun r = RunCli({"--device", device, "write-config", path("bad.cfg")});
    EXPECT_EQ(r.status, 65);
    EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("VitesseModbusE holds 40")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("nothing was sent")) << r.err.toStdString();
    EXPECT_EQ(sim.RequestCount(), 0u);
    sim.Stop();
}

// A write that fails after it began changing the unit says so: the unit is partly configured.
TEST_F(ConfigCommands, AWriteThatFailsHalfWaySaysTheUnitIsPartlyConfigured) {
    VigilSimulator sim;
    const QString device = QString::fromStdString(sim.StartPty());
    // Replies to address 0x100D are silenced; the write reaches that address only after earlier
    // objects have been written, so the failure comes after the unit was changed.
    sim.SetFault("silent,address=0x100D");
    const CliRun r =
        RunCli({"--device", device, "--timeout", "100", "--retries", "1", "write-config", TAVO_DEMO_CONFIG});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("the unit is now only partly configured")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("run write-config again")) << r.err.toStdString();
    // The earlier address fault is cleared first, so only the new one applies to the second run.
    sim.ClearFaults();
    sim.SetFault("silent,count=1,address=1");  // the status read: the unit is not touched
    const CliRun untouched =
        RunCli({"--device", device, "--timeout", "100", "--retries", "1", "write-config", TAVO_DEMO_CONFIG});
    EXPECT_EQ(untouched.status, 1);
    EXPECT_FALSE(untouched.err.contains("partly")) << untouched.err.toStdString();
    sim.Stop();
}

// The real program, as a user runs it: tavo-cli --simulate read-config, then dump-config.
TEST_F(ConfigCommands, TheProgramReadsTheDemoSite) {
    QProcess read;
    read.start(TAVO_CLI_PATH, {"--simulate", "read-config", path("p.cfg")});
    // waitForFinished returns false when the limit passes, which fails the test instead of leaving
    // it waiting on the process.
    ASSERT_TRUE(read.waitForFinished(120000));
    EXPECT_EQ(read.exitCode(), 0) << read.readAllStandardError().toStdString();
    EXPECT_EQ(fileBytes(path("p.cfg")), fileBytes(TAVO_DEMO_CONFIG));

    QProcess dump;
    dump.start(TAVO_CLI_PATH, {"dump-config", path("p.cfg")});
    ASSERT_TRUE(dump.waitForFinished(30000));
    EXPECT_EQ(dump.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(dump.readAllStandardOutput()).contains(QString::fromUtf8("\"Réservoir\"")));
}

// A data directory without the text database: transfers name their phases without it, so reading
// and writing need nothing but the unit.
TEST_F(ConfigCommands, TransfersNeedNoTextDatabase) {
    // An empty temporary directory is passed as --data-dir. The same n.cfg is read into and then
    // written back, so the write sends what the read produced. The last check confirms that
    // neither command created tavo1.dat there.
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    VigilSimulator::Options o;
    o.configFile = TAVO_DEMO_CONFIG;
    VigilSimulator sim(o);
    const QString device = QString::fromStdString(sim.StartPty());
    for (const char* command : {"read-config", "write-config"}) {
        QProcess run;
        run.start(TAVO_CLI_PATH, {"--data-dir", empty.path(), "--device", device, command, path("n.cfg")});
        ASSERT_TRUE(run.waitForFinished(120000));
        EXPECT_EQ(run.exitCode(), 0) << command << ": " << run.readAllStandardError().toStdString();
        EXPECT_EQ(fileBytes(path("n.cfg")), fileBytes(TAVO_DEMO_CONFIG)) << command;
    }
    EXPECT_FALSE(QFile::exists(empty.filePath("tavo1.dat")));
    sim.Stop();
}

TEST_F(ConfigCommands, DiffConfigNamesWhatDiffersAndExitsOneWhenSomethingDoes) {
    // Two new files are equal: status 0 and no output. After config-set changes two properties,
    // the status is 1, with one line per difference. TexteStandard comes before ModuleType
    // although it was named second, because the lines follow the dump's order, not the order of
    // the arguments.
    ASSERT_EQ(RunCli({"new-config", path("a.cfg")}).status, 0);
    ASSERT_EQ(RunCli({"new-config", path("b.cfg")}).status, 0);
    const CliRun same = RunCli({"diff-config", path("a.cfg"), path("b.cfg")});
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(same.out, "");

    ASSERT_EQ(RunCli({"config-set", path("b.cfg"), "ModuleType[5]=2", "TexteStandard[3]=Porte"}).status, 0);
    const CliRun differ = RunCli({"diff-config", path("a.cfg"), path("b.cfg")});
    EXPECT_EQ(differ.status, 1);
    EXPECT_EQ(differ.out, "TexteStandard[3] \"\" -> \"Porte\"\nModuleType[5] 0 -> 2\n");

    EXPECT_EQ(RunCli({"diff-config", path("a.cfg"), path("missing.cfg")}).status, 66);
    EXPECT_EQ(RunCli({"diff-config", path("a.cfg")}).status, 64);
}

TEST(TransferProgressBar, DrawsInPlaceOnlyWhenSomethingChanges) {
    // The bar writes to a temporary file, and the inner block ends the bar before the file is
    // rewound and read. With a width of 10, setPhase draws 0%, 50.4 draws 50% with five marks, and
    // 100 fills the bar. finish adds the newline. Each draw starts with a carriage return and ends
    // with the ANSI erase-to-end-of-line sequence, so a shorter line covers a longer one.
    FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    {
        TransferProgressBar bar(f, 10);
        bar.setPhase("Library texts");
        bar.setPercent(50.4f);
        bar.setPercent(50.9f);  // same whole percent: not drawn again
        bar.setPercent(100.0f);
        bar.finish();
    }
    std::rewind(f);
    char buf[512] = {};
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    EXPECT_EQ(std::string(buf, n),
              "\r[..........]   0%  Library texts\033[K"
              "\r[#####.....]  50%  Library texts\033[K"
              "\r[##########] 100%  Library texts\033[K\n");
}

}  // namespace
