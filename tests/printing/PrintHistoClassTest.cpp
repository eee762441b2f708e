// The history report on the recording device: the column layout of the settings, the headings on
// every page, rows that go on to further lines (each wrapped column on a line of its own), rows kept
// together at a page end, the title and the footer.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "PreviewDocument.h"
#include "PrintHistoClass.h"
#include "RaisedNumber.h"
#include "ReportRecording.h"
#include "RunTimeError.h"
#include "TextMetrics.h"

namespace {

// The same A4 portrait sizes in millimetres and the same position tolerance as the configuration
// report tests.
constexpr double kEps = 1e-3, kPageWidth = 210, kPageHeight = 297;

double lineHeight(double sizePt = 10) {
    FontSpec font;
    font.sizePt = sizePt;
    return TextMetrics::LineHeightMm(font);
}

// Six headers, one per column; their texts are what the tests look up among the heading runs.
const QStringList kHeaders = {"Date and time", "Module type", "Module", "Channel", "Event", "Scribe text"};

// The minute is i mod 60 and the module is i mod 64 + 1, both two digits: row 5 gives "10:05:00"
// and "06". "Event i" is unique per row.
QStringList eventRow(int i, const QString& scribe) {
    return {QString("12/05/2024 10:%1:00").arg(i % 60, 2, 10, QChar('0')),
            "24I",
            QString("%1").arg(i % 64 + 1, 2, 10, QChar('0')),
            "03",
            QString("Event %1").arg(i),
            scribe};
}

HistoTable table(int rows, const QString& scribe = "Entrance door - north side") {
    HistoTable t;
    t.headers = kHeaders;
    for (int i = 0; i < rows; ++i) t.rows.push_back(eventRow(i, scribe));
    return t;
}

// The report is handed the document's address, so both are kept together. doc is declared first,
// so report is destroyed before the document.
struct Built {
    std::unique_ptr<PreviewDocument> doc = std::make_unique<PreviewDocument>();
    PrintHistoClass report;
};

// The setters come before DoPrintHisto, which builds the whole document. The document title is the
// text printed as the report's title.
std::unique_ptr<Built> build(HistoTable t, PrintSettings settings = TestPrintSettings(10)) {
    auto b = std::make_unique<Built>();
    b->doc->setDocTitle("2024-05.his");
    b->report.setPreview(b->doc.get());
    b->report.setHistoView(std::move(t));
    b->report.setSettings(settings);
    b->report.setTexts(TestReportTexts(PrintHistoClass::TextNumbers()));
    b->report.setPrintDate(QDateTime(QDate(2024, 5, 12), QTime(10, 42)));
    b->report.DoPrintHisto();
    return b;
}

// The run with this text on this page.
TextRun runOn(const PreviewDocument& doc, int page, const QString& text) {
    // Matching takes a pattern, so the text is escaped. "Module" being found once beside "Module
    // type" shows that a match covers a run's whole text. An empty run is returned on a miss so
    // the test can go on.
    const std::vector<TextRun> found = Matching(TextRunsOfPage(doc, page), QRegularExpression::escape(text));
    EXPECT_EQ(found.size(), 1u) << text.toStdString() << " on page " << page;
    return found.empty() ? TextRun{} : found[0];
}

}  // namespace

TEST(PrintHistoClass, DefaultWidthsOnPortraitA4PutTheScribeTextOnASecondLine) {
    const auto b = build(table(3));
    const std::vector<PrintHistoClass::Column>& c = b->report.Columns();
    ASSERT_EQ(c.size(), 6u);
    const double x[6] = {20, 58, 73, 88, 103, 58};
    const int line[6] = {0, 0, 0, 0, 0, 1};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(c[i].x, x[i], kEps) << i;
        EXPECT_EQ(c[i].line, line[i]) << i;
        EXPECT_EQ(c[i].centred, i >= 1 && i <= 3) << i;
    }
    const double th = lineHeight();
    const PreviewDocument& doc = *b->doc;
    // The scribe heading on the lower header line, the others one line higher, all bold.
    const TextRun scribeHeading = runOn(doc, 1, "Scribe text");
    const TextRun dateHeading = runOn(doc, 1, "Date and time");
    EXPECT_NEAR(scribeHeading.y, 20 - 1.5 * th, kEps);
    EXPECT_NEAR(dateHeading.y, 20 - 2.5 * th, kEps);
    EXPECT_NEAR(scribeHeading.x, 58, kEps);
    EXPECT_TRUE(dateHeading.bold);
    const TextRun module = runOn(doc, 1, "Module");
    // Example: 73 + 7.5 is the Module column's start plus half its 15 mm width.
    EXPECT_NEAR(module.x + module.width / 2, 73 + 7.5, kEps);  // centred in its 15 mm
    // Rows: the event on the first line, its scribe text under it at column 2's start.
    const TextRun first = runOn(doc, 1, "Event 0");
    const std::vector<TextRun> scribe = Matching(TextRunsOfPage(doc, 1), "Entrance door - north side");
    ASSERT_EQ(scribe.size(), 3u);
    EXPECT_NEAR(first.y, 20, kEps);
    EXPECT_NEAR(scribe[0].y, 20 + th, kEps);
    EXPECT_NEAR(scribe[0].x, 58, kEps);
    // Each event takes two lines: Event 0 at 20 with its scribe text at 20 + th, then Event 1 at
    // 20 + 2 th.
    EXPECT_NEAR(runOn(doc, 1, "Event 1").y, 20 + 2 * th, kEps);
}

// Each heading must lie within its column's x and width; a heading that is too wide is set smaller
// rather than spilling over.
TEST(PrintHistoClass, EveryHeadingStaysWithinItsColumn) {
    const auto b = build(table(1));
    const std::vector<PrintHistoClass::Column>& c = b->report.Columns();
    for (size_t i = 0; i < c.size(); ++i) {
        const TextRun heading = runOn(*b->doc, 1, kHeaders[qsizetype(i)]);
        EXPECT_GE(heading.x, c[i].x - kEps) << kHeaders[qsizetype(i)].toStdString();
        EXPECT_LE(heading.x + heading.width, c[i].x + c[i].width + kEps)
            << kHeaders[qsizetype(i)].toStdString();
    }
    // "Module type" is wider than its 15 mm at 10 points: it is set smaller; "Module" keeps its size.
    EXPECT_LT(runOn(*b->doc, 1, "Module type").sizePt, 10);
    EXPECT_EQ(runOn(*b->doc, 1, "Module").sizePt, 10);
}

TEST(PrintHistoClass, AnEventWithoutScribeTextTakesOneLine) {
    HistoTable t = table(2);
    // A blank scribe text and a row one cell short both count as having no scribe text, so each
    // row keeps to one line.
    t.rows[0][5] = "   ";
    t.rows[1].removeLast();  // a row with a cell less
    const auto b = build(t);
    EXPECT_NEAR(runOn(*b->doc, 1, "Event 1").y, 20 + lineHeight(), kEps);
}

TEST(PrintHistoClass, TwoWrappedColumnsEachGetTheirOwnLine) {
    PrintSettings s = TestPrintSettings(10);
    s.histoWidthText[4] = "120";  // the event column passes the margin too
    const auto b = build(table(2), s);
    const std::vector<PrintHistoClass::Column>& c = b->report.Columns();
    EXPECT_EQ(c[4].line, 1);
    EXPECT_EQ(c[5].line, 2);
    EXPECT_NEAR(c[4].x, 58, kEps);
    EXPECT_NEAR(c[5].x, 58, kEps);
    const double th = lineHeight();
    const PreviewDocument& doc = *b->doc;
    EXPECT_NEAR(runOn(doc, 1, "Event 0").y, 20 + th, kEps);
    EXPECT_NEAR(Matching(TextRunsOfPage(doc, 1), "Entrance door - north side").at(0).y, 20 + 2 * th, kEps);
    EXPECT_NEAR(runOn(doc, 1, "Event 1").y, 20 + 4 * th, kEps);
    // Three header lines.
    EXPECT_NEAR(runOn(doc, 1, "Scribe text").y, 20 - 1.5 * th, kEps);
    EXPECT_NEAR(runOn(doc, 1, "Event").y, 20 - 2.5 * th, kEps);
    EXPECT_NEAR(runOn(doc, 1, "Channel").y, 20 - 3.5 * th, kEps);
}

TEST(PrintHistoClass, ALandscapePageWhereEverythingFitsPrintsOneLinePerEvent) {
    PrintSettings s = TestPrintSettings(10);
    s.orientation = 2;
    const auto b = build(table(2), s);
    for (const PrintHistoClass::Column& c : b->report.Columns()) EXPECT_EQ(c.line, 0);
    const double th = lineHeight();
    EXPECT_NEAR(runOn(*b->doc, 1, "Scribe text").y, 20 - 1.5 * th, kEps);
    EXPECT_NEAR(runOn(*b->doc, 1, "Date and time").y, 20 - 1.5 * th, kEps);
    EXPECT_NEAR(runOn(*b->doc, 1, "Event 1").y, 20 + th, kEps);
}

TEST(PrintHistoClass, RowsAreKeptTogetherAcrossPageEndsAndHeadingsRepeat) {
    // 150 two-line rows need several pages. On each page the headings and the footer repeat, and a
    // row's scribe line never lands on the next page.
    const auto b = build(table(150));
    const PreviewDocument& doc = *b->doc;
    ASSERT_GT(doc.PageCount(), 2);
    const double th = lineHeight();
    int events = 0;
    for (int page = 1; page <= doc.PageCount(); ++page) {
        const std::vector<TextRun> runs = TextRunsOfPage(doc, page);
        EXPECT_EQ(Matching(runs, "Scribe text").size(), 1u) << page;
        EXPECT_EQ(Matching(runs, QString("Page %1  ").arg(page)).size(), 1u) << page;
        const std::vector<TextRun> rows = Matching(runs, "Event \\d+");
        const std::vector<TextRun> scribes = Matching(runs, "Entrance door - north side");
        ASSERT_EQ(rows.size(), scribes.size()) << page;  // no row leaves its second line behind
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_NEAR(scribes[i].y, rows[i].y + th, kEps);
            EXPECT_LT(rows[i].y + th, kPageHeight - 20) << page;  // both lines above the bottom margin
        }
        ASSERT_FALSE(rows.empty());
        // Every page's first row starts at the body top.
        EXPECT_NEAR(rows[0].y, 20, kEps) << page;
        events += int(rows.size());
    }
    EXPECT_EQ(events, 150);
}

// On page 1 the title is 20 pt, centred, at y 0. From page 2 it is a bold 10 pt running header
// ending more than 1 mm short of the right edge.
TEST(PrintHistoClass, TheTitleIsLargeAndCentredOnPageOneAndAtTheRightAfter) {
    const auto b = build(table(150));
    const TextRun first = runOn(*b->doc, 1, "2024-05.his");
    EXPECT_NEAR(first.sizePt, 20, kEps);
    EXPECT_NEAR(first.x + first.width / 2, kPageWidth / 2, kEps);
    EXPECT_NEAR(first.y, 0, kEps);
    const TextRun later = runOn(*b->doc, 2, "2024-05.his");
    EXPECT_NEAR(later.sizePt, 10, kEps);
    EXPECT_LT(later.x + later.width, kPageWidth - 1);
    EXPECT_TRUE(later.bold);
}

// An empty list still prints one page with headings and footer.
TEST(PrintHistoClass, AnEmptyListGivesOnePageWithHeaderAndFooter) {
    const auto b = build(table(0));
    ASSERT_EQ(b->doc->PageCount(), 1);
    const std::vector<TextRun> runs = TextRunsOfPage(*b->doc, 1);
    EXPECT_EQ(Matching(runs, "Page 1  ").size(), 1u);
    EXPECT_EQ(Matching(runs, "Scribe text").size(), 1u);
    EXPECT_TRUE(Matching(runs, "Event \\d+").empty());
}

TEST(PrintHistoClass, AColumnOfZeroWidthIsCentredOnItsLeftEdge) {
    PrintSettings s = TestPrintSettings(10);
    // With a width of 0 for the Module column, its cell text is centred on x = 73, the column's
    // left edge.
    s.histoWidthText[2] = "0";
    const auto b = build(table(1), s);
    const TextRun module = runOn(*b->doc, 1, "01");
    EXPECT_NEAR(module.x + module.width / 2, 73, kEps);
}

// Eight headers for seven width settings make DoPrintHisto raise RunTimeError with number 9.
TEST(PrintHistoClass, MoreColumnsThanWidthSettingsAreRefused) {
    HistoTable t = table(1);
    t.headers << "7"
              << "8";
    PreviewDocument doc;
    PrintHistoClass report;
    report.setPreview(&doc);
    report.setHistoView(t);
    report.setSettings(TestPrintSettings(10));
    report.setTexts(TestReportTexts(PrintHistoClass::TextNumbers()));
    EXPECT_EQ(RaisedNumber<RunTimeError>([&] { report.DoPrintHisto(); }), 9);
}

TEST(PrintHistoClass, AStoppedReportLeavesNoPdf) {
    QTemporaryDir dir;
    PreviewDocument doc;
    doc.setOutput(ePrtDestPrinter);
    doc.setPdfFileName(dir.filePath("history.pdf"));
    PrintHistoClass report;
    report.setPreview(&doc);
    report.setHistoView(table(2000));
    report.setSettings(TestPrintSettings(10));
    report.setTexts(TestReportTexts(PrintHistoClass::TextNumbers()));
    report.Prepare();
    // stop is already true when Build starts, so it throws, and no file, hidden or temporary, may
    // remain.
    std::atomic<bool> stop{true};
    EXPECT_ANY_THROW(report.Build(&stop));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}
