// The configuration report on the recording device (the page document in preview mode): the order of
// its sections, the rows of each for the demonstration and the maximal configuration, the first page's
// header, the running header from page 2, the footer on every page, the layouts the report defines,
// and the faults it mends. Texts come from a table ("T20100"), settings without the ini file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "ConfigReport.h"
#include "MaximalConfig.h"
#include "Naming.h"
#include "PreviewDocument.h"
#include "ReportPage.h"
#include "ReportRecording.h"
#include "TextMetrics.h"

namespace {

// Page size and tolerance in millimetres, the unit in which every position on the recorded runs is
// compared. 210 by 297 is the A4 portrait sheet that the header and footer checks measure against.
constexpr double kPageWidth = 210, kPageHeight = 297, kEps = 1e-3;

// A fixed print date, so the footer's date run has one exact text to match on every page.
const QDateTime kPrintDate(QDate(2024, 5, 12), QTime(10, 42));

// Line height in mm for a font of this size and weight. Expected positions are built from it
// rather than from fixed numbers, so they follow the font metrics.
double lineHeight(double sizePt = 10, bool bold = false) {
    FontSpec font;
    font.sizePt = sizePt;
    font.bold = bold;
    return TextMetrics::LineHeightMm(font);
}

// Every text prints as "T" and its number, so the tests find titles and labels by those codes. The
// address carries a CRLF so that it must come out as two lines.
ConfigReportInputs inputsFor(const VigilMemClass& conf) {
    ConfigReportInputs in;
    in.conf = conf;
    in.settings = TestPrintSettings(20);
    in.texts = TestReportTexts(ConfigReport::TextNumbers());
    in.company.name = "ACME Alarms";
    in.company.address = "1 Main Street\r\nSpringfield";
    in.printDate = kPrintDate;
    return in;
}

// The report object lives only for this call; what the tests read is the recording kept in the
// returned document.
std::unique_ptr<PreviewDocument> build(const ConfigReportInputs& in) {
    auto doc = std::make_unique<PreviewDocument>();
    ConfigReport report(in);
    report.DoPrintConfig(*doc);
    return doc;
}

// EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions returning
// void. A failed read marks the test failed but still returns the configuration.
VigilMemClass demoConfig() {
    VigilMemClass conf;
    EXPECT_EQ(conf.ReadFromFile(TAVO_DEMO_CONFIG), 0);
    return conf;
}

// The maximal configuration's report, built once for the tests that read it.
const PreviewDocument& maximalReport() {
    // A function-local static, so the report of several hundred pages is built once, on first use,
    // and shared by every test that reads it. The file name is set so the running header has
    // "maximal.cfg" to show.
    static const std::unique_ptr<PreviewDocument> doc = [] {
        VigilMemClass conf = MaximalConfig::Make();
        conf.setFilename("/somewhere/maximal.cfg");
        return build(inputsFor(conf));
    }();
    return *doc;
}

// The six section titles in the order the report must print them; sectionStarts relies on this
// order.
const char* const kSectionTitles[] = {"T20100", "T20110", "T20300", "T20400", "T20120", "T20210"};

// Where each section title stands among the runs (bold, underlined, at the left margin).
std::vector<int> sectionStarts(const std::vector<TextRun>& runs) {
    // One index per title, found with IndexOf. A missing title gives -1 and fails the EXPECT, but
    // is still pushed so the list keeps seven entries.
    std::vector<int> starts;
    for (const char* title : kSectionTitles) {
        const int at = IndexOf(runs, title);
        EXPECT_GE(at, 0) << title;
        if (at >= 0) {
            EXPECT_TRUE(runs[size_t(at)].bold && runs[size_t(at)].underline) << title;
            EXPECT_NEAR(runs[size_t(at)].x, 20, kEps) << title;
        }
        starts.push_back(at);
    }
    // The end sentinel: section i spans runs s[i] up to s[i+1], and the last section ends at the
    // final run.
    starts.push_back(int(runs.size()));
    return starts;
}

// What the image itself says each section must hold.
struct ExpectedRows {
    // Counts derived from the configuration itself, so the same check serves the demonstration and
    // the maximal image.
    int modules = 0, channelCells = 0, scribeRows = 0, mirrorRows = 0;
};

ExpectedRows expectedRows(const VigilMemClass& c) {
    ExpectedRows e;
    // 64 module slots. A type of 0 is an empty slot and adds nothing to any count except the
    // scribe rows below.
    for (int m = 0; m < 64; ++m) {
        if (c.ModuleType(m) == 0)
            continue;
        ++e.modules;
        // Integer division keeps whole rows of four cells: 14 slots would give 12 expected cells,
        // and 12 slots stay 12.
        e.channelCells += ModuleSlotNum(c.ModuleType(m), 0) / 4 * 4;
        // Each present module has 24 channels of 20 mirror entries. An entry counts as a row when
        // its target module number is 1 or more.
        for (int ch = 0; ch < 24; ++ch)
            for (int entry = 0; entry < 20; ++entry)
                e.mirrorRows += c.MiroirModule(m, ch, entry) >= 1 ? 1 : 0;
    }
    // Scribe rows are counted over all 64 modules, present or not. Each channel with its print
    // flag, its cdg flag or a special text number set adds one.
    for (int m = 0; m < 64; ++m)
        for (int ch = 0; ch < 24; ++ch)
            e.scribeRows += (c.ScribPrint(m, ch) || c.ScribCdg(m, ch) || c.ScribSpeText(m, ch) != 0) ? 1 : 0;
    return e;
}

// Counts the rows of each section only between its title and the next, using the run pattern each
// section prints.
void expectRowsPerSection(const PreviewDocument& doc, const VigilMemClass& conf) {
    const std::vector<TextRun> runs = TextRuns(doc);
    const std::vector<int> s = sectionStarts(runs);
    // ASSERT, not EXPECT: out-of-order starts would make the ranges below meaningless, so the test
    // stops here.
    ASSERT_TRUE(std::is_sorted(s.begin(), s.end()));
    const ExpectedRows e = expectedRows(conf);
    // Seven labels, T20101 to T20107, in the first section; 25 T20111-labelled rows in the second;
    // 64 "nn : name" rows in the third.
    EXPECT_EQ(CountMatching(runs, s[0], s[1], "T2010[1-7]"), 7);
    EXPECT_EQ(CountMatching(runs, s[1], s[2], "T20111\\d+"), 25);
    EXPECT_EQ(CountMatching(runs, s[2], s[3], "\\d\\d : \\S+"), 64);
    // Section T20400 holds one heading per present module and one "nn : kind" cell per channel
    // counted above.
    EXPECT_EQ(CountMatching(runs, s[3], s[4], "T20410 \\d+ : \\S+"), e.modules);
    EXPECT_EQ(CountMatching(runs, s[3], s[4], ".* : (Alarm|Fault|Reset|Unused)"), e.channelCells);
    // A scribe row is recognised by its first run: at the left margin, two spaces and two digits.
    // The other runs of the row lie further right and are not counted.
    int scribeRows = 0;
    for (int i = s[4]; i < s[5]; ++i)
        scribeRows +=
            std::abs(runs[size_t(i)].x - 20) < kEps && Matching({runs[size_t(i)]}, "  \\d\\d").size() == 1;
    EXPECT_EQ(scribeRows, e.scribeRows);
    // Each mirror row prints exactly one "-->" run between source and target.
    EXPECT_EQ(CountMatching(runs, s[5], s[6], "-->"), e.mirrorRows);
}

}  // namespace

// sectionStarts carries the checks of title order and style. The demonstration report must also
// run onto a second page.
TEST(ConfigReport, TheSixSectionsComeInTheirOrder) {
    const auto doc = build(inputsFor(demoConfig()));
    sectionStarts(TextRuns(*doc));
    EXPECT_GT(doc->PageCount(), 1);
}

TEST(ConfigReport, EachSectionHasARowPerItemOfTheDemoConfiguration) {
    const VigilMemClass conf = demoConfig();
    expectRowsPerSection(*build(inputsFor(conf)), conf);
}

TEST(ConfigReport, EachSectionHasARowPerItemOfTheMaximalConfiguration) {
    expectRowsPerSection(maximalReport(), MaximalConfig::Make());
    // Over 400 pages, so page breaks and running headers are exercised many times.
    EXPECT_GT(maximalReport().PageCount(), 400);
}

// Footer, date and header are checked page by page; then the rules drawn under the header and
// above the footer are counted.
TEST(ConfigReport, TheRunningHeaderStartsOnPageTwoAndTheFooterIsOnEveryPage) {
    const PreviewDocument& doc = maximalReport();
    const double th = lineHeight();
    for (int page = 1; page <= doc.PageCount(); ++page) {
        const std::vector<TextRun> runs = TextRunsOfPage(doc, page);
        const std::vector<TextRun> footer = Matching(runs, QString("Page %1  ").arg(page));
        ASSERT_EQ(footer.size(), 1u) << page;
        EXPECT_FALSE(footer[0].bold);
        // The page number ends at the sheet's right edge, 210, not at the right margin, and sits
        // 1.5 lines above the bottom edge.
        EXPECT_NEAR(footer[0].x + footer[0].width, kPageWidth, kEps);
        EXPECT_NEAR(footer[0].y, kPageHeight - 1.5 * th, kEps);
        const std::vector<TextRun> date = Matching(runs, "  2024-05-12 10:42");
        ASSERT_EQ(date.size(), 1u) << page;
        // The date is an 8 pt run starting at the sheet's left edge, x = 0.
        EXPECT_NEAR(date[0].x, 0, kEps);
        EXPECT_NEAR(date[0].sizePt, 8, kEps);

        const std::vector<TextRun> header = Matching(runs, "maximal.cfg");
        // Page 1 carries the company block instead, so no file-name header may appear there.
        if (page == 1) {
            EXPECT_TRUE(header.empty());
            continue;
        }
        ASSERT_EQ(header.size(), 1u) << page;
        EXPECT_TRUE(header[0].bold);
        // The running header is bold, 1.5 lines above the body top at 20 mm, and ends before the
        // right edge.
        EXPECT_NEAR(header[0].y, 20 - 1.5 * th, kEps);
        EXPECT_LT(header[0].x + header[0].width, kPageWidth);
    }
    int headerLines = 0, footerLines = 0;
    // Header rules span the whole sheet width half a line above the body top; footer rules lie 1.5
    // lines below the bottom margin at 277 mm. The counts must be the page count minus one and the
    // page count.
    for (const LineRun& line : LineRuns(doc)) {
        headerLines += std::abs(line.y1 - (20 - 0.5 * th)) < kEps && line.x1 == 0 &&
                       std::abs(line.x2 - kPageWidth) < kEps;
        footerLines += std::abs(line.y1 - (kPageHeight - 20 + 1.5 * th)) < kEps;
    }
    EXPECT_EQ(headerLines, doc.PageCount() - 1);
    EXPECT_EQ(footerLines, doc.PageCount());
}

// A 10 pt run below the bottom margin is allowed only on the footer's line, so any body line
// spilling past the margin fails. ASSERT stops at the first such run to keep the output short.
TEST(ConfigReport, NoBodyLineStartsBelowTheBottomMargin) {
    const PreviewDocument& doc = maximalReport();
    const double th = lineHeight();
    for (const TextRun& run : TextRuns(doc))
        if (run.sizePt == 10 && run.y > kPageHeight - 20 + kEps)
            ASSERT_NEAR(run.y, kPageHeight - 1.5 * th, kEps)
                << run.text.toStdString() << " page " << run.page;
}

// Each of the 64 headings must be followed directly by a channel cell on the same page, so a
// heading never ends a page alone. Heading texts differ by module number, so IndexOf finds the
// right one.
TEST(ConfigReport, AModuleHeadingStaysOnThePageOfItsFirstChannels) {
    const std::vector<TextRun> runs = TextRuns(maximalReport());
    const std::vector<TextRun> headings = Matching(runs, "T20410 \\d+ : \\S+");
    ASSERT_EQ(headings.size(), 64u);
    for (const TextRun& heading : headings) {
        const int at = IndexOf(runs, heading.text);
        ASSERT_LT(size_t(at + 1), runs.size());
        const TextRun& firstCell = runs[size_t(at + 1)];
        ASSERT_EQ(Matching({firstCell}, ".* : (Alarm|Fault|Reset|Unused)").size(), 1u)
            << firstCell.text.toStdString();
        EXPECT_EQ(firstCell.page, heading.page) << heading.text.toStdString();
    }
}

// Two cases. Without a logo, the company name tops the page at y = 0. With a logo, the name starts
// at 25 + th, one line below the 25 mm mark.
TEST(ConfigReport, TheFirstPageShowsTheCompanyUnderItsLogoAndTheTitleAtTheRight) {
    const double th = lineHeight();
    struct Case {
        bool logo;
        double nameY;
    };
    for (const Case c : {Case{false, 0.0}, Case{true, 25 + th}}) {
        ConfigReportInputs in = inputsFor(VigilMemClass());
        if (c.logo) {
            in.company.logo = QImage(50, 50, QImage::Format_RGB32);
            in.company.logo.fill(Qt::blue);
        }
        const auto doc = build(in);
        EXPECT_EQ(PictureCount(*doc, 1), c.logo ? 1 : 0);
        const std::vector<TextRun> runs = TextRunsOfPage(*doc, 1);
        const TextRun name = Matching(runs, "ACME Alarms").at(0);
        EXPECT_TRUE(name.bold);
        EXPECT_NEAR(name.y, c.nameY, kEps);
        // Example: a centre of 22.5 is the logo's left edge at 10 plus half its 25 mm side.
        EXPECT_NEAR(name.x + name.width / 2, 10 + 12.5, kEps);  // centred on the logo's axis
        const TextRun street = Matching(runs, "1 Main Street").at(0);
        const TextRun town = Matching(runs, "Springfield").at(0);
        const double nameLine = lineHeight(10, true);  // the name's line is bold
        EXPECT_NEAR(street.y, c.nameY + nameLine, kEps);
        EXPECT_NEAR(town.y, c.nameY + nameLine + th, kEps);
        EXPECT_FALSE(street.bold);
        const TextRun title = Matching(runs, "T20002").at(0);
        EXPECT_TRUE(title.bold);
        EXPECT_NEAR(title.sizePt, 25, kEps);
        // The 25 pt bold title begins at the page's middle, x = 105, and its y equals one line of
        // that font.
        EXPECT_NEAR(title.x, kPageWidth / 2, kEps);
        EXPECT_NEAR(title.y, lineHeight(25, true), kEps);
        // The body starts three lines under the address, or under the title when that ends lower.
        const double addressEnd = c.nameY + nameLine + 2 * th;
        const double titleEnd = title.y + title.height;
        EXPECT_NEAR(Matching(runs, "T20100").at(0).y, std::max(addressEnd, titleEnd) + 3 * th, kEps);
    }
}

// A long name and an address line that must wrap, with the logo column near the right edge. Every
// identity run must still lie within 0 to 210 and lose no text.
TEST(ConfigReport, CompanyLinesWiderThanTheLogoColumnStayOnTheSheet) {
    ConfigReportInputs in = inputsFor(VigilMemClass());
    in.company.name = "Alarm and Security Services of the Northern Counties";
    // arg replaces every %1, so the line holds "Building 7, " twelve times and must wrap.
    const QString longLine = QString("Building %1, ").repeated(12).arg(7);
    in.company.address = "Industrial Estate of the Valley, Unit 12\r\n" + longLine;
    in.settings.logoLeft = 180;  // the logo near the right edge
    const auto doc = build(in);
    const std::vector<TextRun> runs = TextRunsOfPage(*doc, 1);
    QString printed;
    for (const TextRun& run : runs) {
        if (run.y >= 40)  // the identity lines lie above the body
            continue;
        // Runs starting with T2000 are skipped; the title T20002 is among them, and this test does
        // not place it.
        if (run.text.startsWith("T2000"))
            continue;
        EXPECT_GE(run.x, -kEps) << run.text.toStdString();
        EXPECT_LE(run.x + run.width, kPageWidth + kEps) << run.text.toStdString();
        printed += run.text;
    }
    EXPECT_TRUE(printed.contains(in.company.name));
    EXPECT_TRUE(printed.contains("Industrial Estate of the Valley, Unit 12"));
    EXPECT_EQ(printed.count("Building 7"), 12);  // the wrapped line, all of it
}

// With no modules, the channel, scribe and mirror sections shrink to their title and one empty
// line. The "none" texts T20129 and T20339 print on their title's line, in the value column at x =
// 120.
TEST(ConfigReport, AnEmptyConfigurationShowsTheTitlesAndTheNoneTexts) {
    const auto doc = build(inputsFor(VigilMemClass()));
    const std::vector<TextRun> runs = TextRuns(*doc);
    const double th = lineHeight();
    const TextRun channels = Matching(runs, "T20400").at(0);
    const TextRun scribe = Matching(runs, "T20120").at(0);
    const TextRun noScribe = Matching(runs, "T20129").at(0);
    const TextRun mirrors = Matching(runs, "T20210").at(0);
    const TextRun noMirror = Matching(runs, "T20339").at(0);
    EXPECT_NEAR(scribe.y, channels.y + 2 * th, kEps);  // the title, then one empty line
    EXPECT_NEAR(noScribe.y, scribe.y, kEps);
    EXPECT_NEAR(noScribe.x, 120, kEps);
    EXPECT_NEAR(mirrors.y, scribe.y + 2 * th, kEps);
    EXPECT_NEAR(noMirror.y, mirrors.y, kEps);
    EXPECT_NEAR(noMirror.x, 120, kEps);
    EXPECT_TRUE(Matching(runs, "-->").empty());
}

// Value formats: the Modbus speed as a decimal number, booleans through texts 20003 and 20004, and
// a code as hexadecimal bytes each followed by a space, so two bytes give "1B 40 ".
TEST(ConfigReport, SettingsPrintAsNumbersWordsOfTheLanguageAndHexadecimalCodes) {
    VigilMemClass conf;
    conf.setVitesseModbusM(19200);
    conf.setImpGestion(true);
    conf.setImp80Cols(false);
    conf.setImpCodeChgt(QByteArray("\x1b\x40", 2));
    conf.setImpCodeRetN(QByteArray());
    ConfigReportInputs in = inputsFor(conf);
    // Only texts 20003 and 20004 are replaced, so the yes/no values stand apart from the T-codes.
    in.texts = ReportTexts::Collect(ConfigReport::TextNumbers(), [](int n) {
        return n == 20003 ? QString("Oui") : n == 20004 ? QString("Non") : "T" + QString::number(n);
    });
    const std::vector<TextRun> runs = TextRuns(*build(in));
    const double th = lineHeight();
    // The value is the run on the label's page and line whose x is 120; "(none)" marks a line
    // without one.
    const auto valueOf = [&](const QString& label) {
        const TextRun l = Matching(runs, label).at(0);
        for (const TextRun& r : runs)
            if (r.page == l.page && std::abs(r.y - l.y) < kEps && std::abs(r.x - 120) < kEps)
                return r.text;
        return QString("(none)");
    };
    EXPECT_EQ(valueOf("T20101"), "19200");
    EXPECT_EQ(valueOf("T20104"), "Oui");
    EXPECT_EQ(valueOf("T20105"), "Non");
    EXPECT_EQ(valueOf("T20106"), "1B 40 ");
    // An empty code: its label and one empty line, then the empty line that ends the section.
    EXPECT_EQ(valueOf("T20107"), "(none)");
    // Example: T20107 at y, its empty value line at y + th, and the next title T20110 at y + 2 th.
    EXPECT_NEAR(Matching(runs, "T20110").at(0).y, Matching(runs, "T20107").at(0).y + 2 * th, kEps);
}

// Channels are numbered down four columns. 12 channels fill three rows, column k holding channels
// 3k+1 to 3k+3, so the runs, emitted row by row, read 01 04 07 10, then 02 05 08 11.
TEST(ConfigReport, ChannelsRunDownFourColumns) {
    VigilMemClass conf;
    conf.setModuleType(2, 2);          // module 3: a KT610, 12 channels
    conf.setVoieConfig(2, 3, 1 << 2);  // channel 4: kind 1
    const std::vector<TextRun> runs = TextRuns(*build(inputsFor(conf)));
    const int heading = IndexOf(runs, "T20410 3 : KT610");
    ASSERT_GE(heading, 0);
    EXPECT_TRUE(runs[size_t(heading)].bold);
    const std::vector<TextRun> cells = Matching(runs, "\\d\\d : (Alarm|Fault|Reset|Unused)");
    ASSERT_EQ(cells.size(), 12u);
    const char* expected[12] = {"01", "04", "07", "10", "02", "05", "08", "11", "03", "06", "09", "12"};
    for (int i = 0; i < 12; ++i) {
        EXPECT_TRUE(cells[size_t(i)].text.startsWith(QString(expected[i]) + " : "))
            << cells[size_t(i)].text.toStdString();
        // Column x = 20 + k × 42.5, which splits the 170 mm between x = 20 and x = 190 into four:
        // 20, 62.5, 105, 147.5.
        EXPECT_NEAR(cells[size_t(i)].x, 20 + (i % 4) * (190 - 20) / 4.0, kEps);
        EXPECT_NEAR(cells[size_t(i)].y, cells[0].y + (i / 4) * lineHeight(), kEps);
    }
    EXPECT_EQ(cells[1].text, "04 : Fault");
    // heading + 13 is the heading, its 12 cells, then the next section's title; the empty line has
    // no run.
    EXPECT_EQ(runs[size_t(heading + 13)].text, "T20120");  // three lines, an empty one, the next section
}

// Mirrors print grouped by source module, each row giving source, arrow, target and a mode letter.
// Modes 0, 1 and 2 show as I, P and R.
TEST(ConfigReport, MirrorsAreGroupedByModuleWithTheirModes) {
    VigilMemClass conf;
    conf.setModuleType(4, 6);          // module 5: 24 inputs
    conf.setModuleType(8, 7);          // module 9: 24 outputs
    conf.setModuleType(11, 9);         // module 12: a KTxxx, without channel names
    conf.setVoieConfig(8, 2, 1 << 2);  // module 9 channel 3: a fault channel
    conf.setMiroirModule(4, 0, 0, 9);
    conf.setMiroirVoie(4, 0, 0, 3);
    conf.setMiroirType(4, 0, 0, 1);  // P
    conf.setMiroirModule(4, 1, 0, 9);
    conf.setMiroirVoie(4, 1, 0, 0);  // no target channel
    conf.setMiroirType(4, 1, 0, 0);
    conf.setMiroirModule(8, 5, 3, 5);
    conf.setMiroirVoie(8, 5, 3, 2);
    conf.setMiroirType(8, 5, 3, 2);  // R: no target channel shown
    conf.setMiroirModule(4, 2, 0, 12);
    conf.setMiroirVoie(4, 2, 0, 1);
    conf.setMiroirType(4, 2, 0, 0);  // to a module without channel names
    const std::vector<TextRun> runs = TextRuns(*build(inputsFor(conf)));
    const double th = lineHeight();
    const std::vector<TextRun> arrows = Matching(runs, "-->");
    // Three entries of module 5 and one of module 9 make four rows.
    ASSERT_EQ(arrows.size(), 4u);
    const TextRun heading = Matching(runs, "T20221").at(0);
    EXPECT_NEAR(arrows[0].y, heading.y + th, kEps);  // no empty line before the first group
    EXPECT_NEAR(arrows[1].y, arrows[0].y + th, kEps);
    EXPECT_NEAR(arrows[2].y, arrows[1].y + th, kEps);
    EXPECT_NEAR(arrows[3].y, arrows[2].y + 2 * th, kEps);  // one empty line between the groups
    EXPECT_NEAR(Matching(runs, "T20211").at(0).y, heading.y - th, kEps);

    // Collects the runs of one row, in the order they were emitted, on the first arrow's page.
    const auto rowAt = [&](double y) {
        QStringList cells;
        for (const TextRun& r : runs)
            if (std::abs(r.y - y) < kEps && r.page == arrows[0].page)
                cells << r.text;
        return cells;
    };
    EXPECT_EQ(rowAt(arrows[0].y),
              (QStringList{"05", "24I", "01  E", "Alarm", "-->", "09", "24O", "03  S", "Fault", "P"}));
    // A target without a channel number has no kind (it is not an alarm channel).
    EXPECT_EQ(rowAt(arrows[1].y),
              (QStringList{"05", "24I", "02  E", "Alarm", "-->", "09", "24O", "00  S", "I"}));
    // A target module whose type has no channel names shows only its number and type.
    EXPECT_EQ(rowAt(arrows[2].y), (QStringList{"05", "24I", "03  E", "Alarm", "-->", "12", "KTxxx", "I"}));
    // With mode R the target's channel is not printed, although the entry sets channel 2.
    EXPECT_EQ(rowAt(arrows[3].y), (QStringList{"09", "24O", "06  S", "Alarm", "-->", "05", "24I", "R"}));
}

// Scribe rows: the library text and the special text on the module's row, and an X in each flag
// column that is set.
TEST(ConfigReport, TheScribeTableListsTheChannelsWithASetting) {
    VigilMemClass conf;
    conf.setTexteStandard(2, "Porte");
    // The literal is split so that \xe9 ends its escape; otherwise the hex escape would take the
    // following 'e' as a digit. The code page 1252 bytes must print as "Entrée nord".
    conf.setScribTexte(7, QByteArray("Entr\xe9"
                                     "e nord"));  // code page 1252
    conf.setScribPrint(3, 4, true);
    conf.setScribStdText(3, 4, 3);
    conf.setScribSpeText(3, 4, 7);
    conf.setScribCdg(6, 0, true);
    const std::vector<TextRun> runs = TextRuns(*build(inputsFor(conf)));
    const double th = lineHeight();
    const TextRun heading = Matching(runs, "T20121").at(0);
    // Module 4 channel 5 and module 7 channel 1 are the two channels with settings; their rows
    // begin with the module number.
    const std::vector<TextRun> modules = Matching(runs, "  0[47]");
    ASSERT_EQ(modules.size(), 2u);
    EXPECT_NEAR(modules[0].x, 20, kEps);
    EXPECT_NEAR(modules[0].y, heading.y + th, kEps);
    EXPECT_NEAR(modules[1].y, modules[0].y + 2 * th, kEps);  // another module: an empty line
    const TextRun library = Matching(runs, "Porte ").at(0);
    const TextRun special = Matching(runs, QString::fromUtf8("Entrée nord")).at(0);
    EXPECT_NEAR(library.y, modules[0].y, kEps);
    EXPECT_NEAR(special.y, modules[0].y, kEps);
    // The special text stands to the right of the library text on the same row.
    EXPECT_GT(special.x, library.x);
    EXPECT_EQ(Matching(runs, "  X").size(), 2u);  // printed on module 4, sent on module 7
}

// With stop already set, Build throws ReportPage::Stopped. The PDF destination must then hold no
// file at all, neither a partial PDF nor a temporary one.
TEST(ConfigReport, AReportThatFailsLeavesNoPdf) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");
    PreviewDocument doc;
    doc.setOutput(ePrtDestPrinter);
    doc.setPdfFileName(pdf);
    std::atomic<bool> stop{true};
    ConfigReport report(inputsFor(demoConfig()));
    // Prepare is called once; the second Build reuses it on the same document.
    report.Prepare(doc);
    EXPECT_THROW(report.Build(doc, &stop), ReportPage::Stopped);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());  // no temporary file

    stop = false;
    report.Build(doc, &stop);  // the same document prints whole afterwards
    EXPECT_TRUE(QFile::exists(pdf));
}
