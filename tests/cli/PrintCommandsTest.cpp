// tavo-cli's report commands, read back from their PDF with poppler's tools: the configuration report
// of the demonstration configuration (company name set with "settings set 20", module type names,
// library and scribe texts, the words of the user's language), the history report of a history file,
// the print settings of the ini file (landscape; a bad value exits 78), and files never left half
// written.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "CliRun.h"
#include "CodePage.h"
#include "DataDirectory.h"
#include "IniFile.h"
#include "Naming.h"
#include "PdfTools.h"
#include "VigilMemClass.h"

namespace {

// Each test gets its own temporary data directory holding copies of the delivered tavo1.dat and
// tavo2.dat, so settings and ini changes made by one test never reach another.
class PrintCommands : public ::testing::Test {
protected:
    // The override points in-process helpers such as SetIniParam at the temporary directory. The
    // command-line runs are pointed there separately, through --data-dir in run().
    PrintCommands() {
        for (const char* name : {"tavo1.dat", "tavo2.dat"})
            EXPECT_TRUE(QFile::copy(QString(DELIVERED_DATA_DIR) + "/" + name, data.filePath(name)));
        DataDirectory::SetOverride(data.path());
    }
    // Clears the override so that later tests do not resolve paths into a directory that
    // QTemporaryDir is about to delete.
    ~PrintCommands() override { DataDirectory::SetOverride(QString()); }

    // Prepends --data-dir to every invocation, so the tool reads and writes the fixture's copies
    // rather than a real installation.
    CliRun run(const QStringList& args) { return RunCli(QStringList{"--data-dir", data.path()} + args); }
    QString file(const QString& name) const { return data.filePath(name); }
    // Points the override back at this fixture's directory before writing. A test may have moved
    // it elsewhere, as the bad-setting test does, and the ini change must land where run() will
    // look.
    void setIni(const QString& section, const QString& key, const QString& value) {
        DataDirectory::SetOverride(data.path());
        SetIniParam(section, key, value);
    }
    // Every page's text, end to end.
    static QString allText(const QString& pdf) {
        QString text;
        // Pages are numbered from 1 through PdfPageCount inclusive. A text split by a page break
        // is therefore joined without any separator.
        for (int page = 1; page <= PdfPageCount(pdf); ++page) text += PdfText(pdf, page);
        return text;
    }
    // A history file of `count` events, as the monitor writes them (code page 1252, CR LF).
    QString historyFile(int count) {
        // The header row is written first. The six data fields of each line then follow in the
        // same order as these column titles.
        QString text = "Date and time\tModule type\tModule\tChannel\tEvent\tScribe text\r\n";
        // For event i the minute is i % 60, the channel is i % 24 + 1 and the text ends with i.
        // For example, i = 57 gives "14:57:15", channel "10" and "élevée 57", so every line stays
        // distinguishable.
        for (int i = 0; i < count; ++i)
            text += QString(
                        "05/03/2008 14:%1:15\tKT410\t01\t%2\tAlarm\tChaufferie - Temp\u00e9rature "
                        "\u00e9lev\u00e9e %3\r\n")
                        .arg(i % 60, 2, 10, QChar('0'))
                        .arg(i % 24 + 1, 2, 10, QChar('0'))
                        .arg(i);
        // Every call writes the same name with WriteOnly, so an earlier history file is truncated
        // and replaced.
        const QString path = file("200803.his");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The text is converted to code page 1252 so that each accented letter becomes a single
        // byte, as the monitor writes it.
        f.write(UnicodeToCp1252(text));
        return path;
    }

    QTemporaryDir data;
};

// The expected values come from the same demonstration file the command prints. A non-zero read
// result fails the test but still returns the image.
VigilMemClass demoImage() {
    VigilMemClass conf;
    EXPECT_EQ(conf.ReadFromFile(TAVO_DEMO_CONFIG), 0);
    return conf;
}

}  // namespace

TEST_F(PrintCommands, TheConfigurationReportShowsTheCompanyTheModulesAndTheTexts) {
    // Sets the company name in the settings database beforehand, so the report can only show it by
    // reading that database.
    ASSERT_EQ(run({"settings", "set", "20", "ACME Alarms Ltd"}).status, 0);
    const QString pdf = file("demo.pdf");
    const CliRun r = run({"print-config", TAVO_DEMO_CONFIG, "--pdf", pdf});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // A successful print-config writes only the PDF and nothing to standard output.
    EXPECT_TRUE(r.out.isEmpty());
    ASSERT_GE(PdfPageCount(pdf), 2);
    // 595 by 842 points is A4 portrait, which is what a report gets when the ini file asks for
    // nothing else.
    EXPECT_EQ(PdfPageSize(pdf, 1), QSizeF(595, 842));
    const QString first = PdfText(pdf, 1);
    EXPECT_TRUE(first.contains("ACME Alarms Ltd"));
    EXPECT_TRUE(first.contains("General settings"));
    EXPECT_TRUE(first.contains("Yes"));
    EXPECT_TRUE(PdfText(pdf, 2).contains("demo.cfg"));  // the running header

    const QString text = allText(pdf);
    const VigilMemClass conf = demoImage();
    // Checks all 64 module slots; a type of 0 marks an empty slot and is skipped.
    for (int m = 0; m < 64; ++m)
        if (conf.ModuleType(m) != 0)
            EXPECT_TRUE(text.contains(ModuleTypeName(conf.ModuleType(m)))) << m;
    int library = 0, scribe = 0;
    // The 25 library texts are stored in code page 1252 and converted before searching. Empty
    // entries are unused and not counted.
    for (int i = 0; i < 25; ++i) {
        const QString t = Cp1252ToUnicode(conf.TexteStandard(i));
        if (t.isEmpty())
            continue;
        ++library;
        EXPECT_TRUE(text.contains(t)) << t.toStdString();
    }
    // Checks every one of the 24 channels of all 64 modules. Only a positive ScribSpeText refers
    // to a special scribe text, which is then fetched by that number.
    for (int m = 0; m < 64; ++m)
        for (int ch = 0; ch < 24; ++ch)
            if (const int special = conf.ScribSpeText(m, ch); special > 0) {
                ++scribe;
                // A long special text may wrap: its first word is on the page.
                const QString t = Cp1252ToUnicode(conf.ScribTexte(special)).section(' ', 0, 0);
                EXPECT_TRUE(text.contains(t)) << t.toStdString();
            }
    // Requiring more than five of each keeps the loops above from passing vacuously on an image
    // with few texts.
    EXPECT_GT(library, 5);
    EXPECT_GT(scribe, 5);
    EXPECT_TRUE(text.contains("Mirrors"));
    EXPECT_TRUE(text.contains("-->"));
}

TEST_F(PrintCommands, TheReportSpeaksTheLanguageOfTheIniFile) {
    // The language value contains a non-ASCII letter, so it is built with fromUtf8 before being
    // written to the ini file.
    setIni("General", "Language", QString::fromUtf8("Français"));
    const QString pdf = file("demo.pdf");
    ASSERT_EQ(run({"print-config", TAVO_DEMO_CONFIG, "--pdf", pdf}).status, 0);
    const QString first = PdfText(pdf, 1);
    EXPECT_TRUE(first.contains(QString::fromUtf8("Paramètres généraux")));
    EXPECT_TRUE(first.contains("Oui"));
    // "Yes" must be gone as well, so an English word left on the page fails the test even if the
    // French one is present.
    EXPECT_FALSE(first.contains("Yes"));
}

TEST_F(PrintCommands, TheHistoryReportListsTheEventsUnderItsTitle) {
    const QString pdf = file("history.pdf");
    // The joined "--pdf=path" form is used here; the other tests pass the path as a separate
    // argument.
    const CliRun r = run({"print-history", historyFile(120), "--pdf=" + pdf});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // 120 events must run past the first page, so the check below also covers page breaks.
    ASSERT_GE(PdfPageCount(pdf), 2);
    const QString first = PdfText(pdf, 1);
    EXPECT_TRUE(first.contains("200803.his"));
    EXPECT_TRUE(first.contains("Date and time"));
    EXPECT_TRUE(first.contains("Scribe text"));
    const QString text = allText(pdf);
    for (const int i : {0, 57, 119})
        EXPECT_TRUE(text.contains(QString::fromUtf8("Température élevée %1").arg(i))) << i;
    // "KT410" appears once in each event line and nowhere in the header. Exactly 120 therefore
    // means no event is lost or repeated at a page break.
    EXPECT_EQ(text.count("KT410"), 120);
}

TEST_F(PrintCommands, ReportsTakeThePrintSettingsOfTheIniFile) {
    // An Orientation of "2" gives landscape, which the page size check below confirms as 842 by
    // 595.
    setIni("Print", "Orientation", "2");
    setIni("Print", "HistoWidth6", "100");
    const QString pdf = file("history.pdf");
    ASSERT_EQ(run({"print-history", historyFile(3), "--pdf", pdf}).status, 0);
    EXPECT_EQ(PdfPageSize(pdf, 1), QSizeF(842, 595));
    // Landscape with a narrower last column: every event on one line.
    const QStringList lines = PdfText(pdf, 1).split('\n');
    int eventLines = 0;
    for (const QString& line : lines)
        eventLines += line.contains("KT410") && line.contains(QString::fromUtf8("Température")) ? 1 : 0;
    EXPECT_EQ(eventLines, 3);
}

TEST_F(PrintCommands, ABadPrintSettingExits78AndWritesNothing) {
    struct Case {
        const char* key;
        const char* value;
        bool history;
    };
    // Each case sets one setting the commands reject. The history flag picks print-history or
    // print-config, because some keys affect only one report.
    for (const Case c :
         {Case{"Orientation", "landscape", false}, Case{"MarginV", "wide", false},
          Case{"FontSize", "40", true}, Case{"MarginT", "250", false}, Case{"HistoWidth3", "x", true}}) {
        // A fresh directory per case keeps only one bad setting in force at a time. The override
        // is left on the last one, and the fixture's destructor clears it.
        QTemporaryDir fresh;
        for (const char* name : {"tavo1.dat", "tavo2.dat"})
            ASSERT_TRUE(QFile::copy(QString(DELIVERED_DATA_DIR) + "/" + name, fresh.filePath(name)));
        DataDirectory::SetOverride(fresh.path());
        SetIniParam("Print", c.key, c.value);
        const QString pdf = fresh.filePath("out.pdf");
        // historyFile still writes into the fixture's directory; only the settings and the output
        // PDF live in the fresh one.
        const CliRun r = RunCli(QStringList{"--data-dir", fresh.path()} +
                                (c.history ? QStringList{"print-history", historyFile(2), "--pdf", pdf}
                                           : QStringList{"print-config", TAVO_DEMO_CONFIG, "--pdf", pdf}));
        // The error message must name the offending key, and the output file must not exist, not
        // even partly written.
        EXPECT_EQ(r.status, 78) << c.key;
        EXPECT_TRUE(r.err.contains(c.key)) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(pdf)) << c.key;
    }
}

TEST_F(PrintCommands, FilesThatCannotBeReadOrWrittenAndBadArguments) {
    // This file stands for an existing output that every failing run below must leave untouched.
    QFile old(file("kept.pdf"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old content");
    old.close();
    struct Case {
        QStringList args;
        int status;
    };
    const QString notConfig = historyFile(1);
    // Expected statuses: 66 for a missing input file, 65 when a history file is given as a
    // configuration, 73 when the output folder does not exist, and 64 for a missing --pdf, a
    // missing history file argument, or an extra argument to printers.
    for (const Case& c :
         {Case{{"print-config", file("missing.cfg"), "--pdf", file("kept.pdf")}, 66},
          Case{{"print-config", notConfig, "--pdf", file("kept.pdf")}, 65},
          Case{{"print-history", file("missing.his"), "--pdf", file("kept.pdf")}, 66},
          Case{{"print-config", TAVO_DEMO_CONFIG, "--pdf", file("no/such/folder/out.pdf")}, 73},
          Case{{"print-config", TAVO_DEMO_CONFIG}, 64}, Case{{"print-history", "--pdf", file("x.pdf")}, 64},
          Case{{"printers", "extra"}, 64}}) {
        const CliRun r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.join(' ').toStdString() << ": " << r.err.toStdString();
    }
    QFile kept(file("kept.pdf"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old content");
    // The failed run must not have created the missing folder on its way to writing the PDF.
    EXPECT_FALSE(QDir(file("no")).exists());
}

TEST_F(PrintCommands, PrintersListsThePdfDeviceFirst) {
    const CliRun r = run({"printers"});
    ASSERT_EQ(r.status, 0);
    // With no printer installed, the list holds only the PDF device, as one line.
    EXPECT_EQ(r.out, "PDF file\n");  // no printer is installed for the tests
}
