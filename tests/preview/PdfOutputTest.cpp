// The "PDF file" device: pages streamed to a PDF that appears whole or not at all, read back with
// pdfinfo and pdftotext.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "PdfTools.h"
#include "PreviewDocument.h"
#include "PrinterDevices.h"
#include "RunTimeError.h"

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;

class PdfOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        pdf = folder.filePath("report.pdf");
        // With the PDF device and a file name set, the output goes to a file in the test's own
        // temporary folder, which starts empty on every run.
        doc.setPrinterDeviceName(PrinterDevices::PdfDeviceName());
        doc.setPdfFileName(pdf);
        doc.setDocTitle("Configuration report");
        doc.setMarginLeft(20);
        doc.setMarginTop(20);
        doc.setMarginBottom(20);
        doc.setMarginRight(10);
        // A header on every new page, including page 1, so each page's text holds "Header of page
        // n".
        doc.setAfterNewPage([this](int n) { doc.PrintAt(20, 10, QString("Header of page %1").arg(n)); });
    }

    // Three pages, the second one in landscape.
    void buildThreePages() {
        doc.StartDoc();
        doc.PrintAt(20, 30, "Unit number 17", true);
        doc.PrintParagraph(
            "The configuration of the central unit, printed as a paragraph that is long enough "
            "to be wrapped over several lines of the page.");
        doc.NewPage(ePrtOrientLandscape);
        doc.PrintAt(200, 100, "Landscape page");
        doc.NewPage(ePrtOrientPortrait);
        doc.Box(false, 20, 40, false, 100, 60);
        doc.PrintAt(20, 80, "Last page");
        doc.EndDoc();
    }

    // Hidden files are listed too, so a temporary file left beside the PDF would show up in these
    // comparisons.
    QStringList pdfFolderEntries() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir folder;
    QString pdf;
    PreviewDocument doc;
};

// Runs call and returns the number of the RunTimeError it raises, or 0 when it returns normally;
// other exceptions pass through.
long raisedNumber(const std::function<void()>& call) {
    try {
        call();
    } catch (const RunTimeError& e) {
        return e.number();
    }
    return 0;
}

}  // namespace

TEST_F(PdfOutputTest, PagesStreamToAnA4Pdf) {
    // With the printer as output, pages go to the PDF as they are finished rather than being kept
    // for the viewer.
    doc.setOutput(ePrtDestPrinter);
    buildThreePages();
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(pdfFolderEntries(), QStringList{"report.pdf"});  // no temporary file left
    EXPECT_EQ(PdfPageCount(pdf), 3);
    // A4 is about 595.3 by 841.9 points; page 2 is landscape, so its width and height are swapped.
    const QSizeF a4(210 * kPointsPerMm, 297 * kPointsPerMm);
    EXPECT_NEAR(PdfPageSize(pdf, 1).width(), a4.width(), 0.5);
    EXPECT_NEAR(PdfPageSize(pdf, 1).height(), a4.height(), 0.5);
    EXPECT_NEAR(PdfPageSize(pdf, 2).width(), a4.height(), 0.5);
    EXPECT_NEAR(PdfPageSize(pdf, 2).height(), a4.width(), 0.5);
    EXPECT_TRUE(PdfText(pdf, 1).contains("Unit number 17"));
    EXPECT_TRUE(PdfText(pdf, 1).contains("Header of page 1"));
    EXPECT_TRUE(PdfText(pdf, 2).contains("Landscape page"));
    EXPECT_TRUE(PdfText(pdf, 3).contains("Last page"));
    // Nothing was stored for the viewer.
    EXPECT_EQ(doc.PageCount(), 1);
    EXPECT_TRUE(doc.Page(0).IsEmpty());
}

TEST_F(PdfOutputTest, TextLandsWhereItWasMeasured) {
    doc.setOutput(ePrtDestPrinter);
    doc.StartDoc();
    doc.PrintAt(20, 30, "Wavy AVAVAV measure");
    const double widthMm = doc.TextWidth("Wavy AVAVAV measure");
    doc.EndDoc();
    const QList<PdfWord> words = PdfWords(pdf, 1);
    ASSERT_GE(words.size(), 4);
    // Indices count from the end: the last three words are the printed text, and any earlier words
    // belong to the page header.
    const PdfWord first = words[words.size() - 3];
    const PdfWord last = words.back();
    ASSERT_EQ(first.text, "Wavy");
    ASSERT_EQ(last.text, "measure");
    EXPECT_NEAR(first.box.left(), 20 * kPointsPerMm, 0.5);
    // The right edge of "measure" must match TextWidth to within half a point, so measured and
    // drawn widths agree.
    EXPECT_NEAR(last.box.right(), (20 + widthMm) * kPointsPerMm, 0.5);
    // The top of the word lies between the print position, less one point, and one text height
    // below it.
    EXPECT_GT(first.box.top(), 30 * kPointsPerMm - 1);
    EXPECT_LT(first.box.top(), (30 + doc.TextHeight()) * kPointsPerMm);
}

TEST_F(PdfOutputTest, StoredPreviewPagesPrintAsShown) {
    // Output is left at its default here, so pages are stored for the viewer and the file only
    // appears at PrintStoredPages.
    buildThreePages();
    ASSERT_EQ(doc.PageCount(), 3);
    EXPECT_FALSE(QFile::exists(pdf));
    doc.PrintStoredPages();
    EXPECT_EQ(PdfPageCount(pdf), 3);
    EXPECT_TRUE(PdfText(pdf, 2).contains("Landscape page"));
    EXPECT_TRUE(PdfText(pdf, 3).contains("Header of page 3"));
}

TEST_F(PdfOutputTest, AnErrorLeavesNoPartialPdf) {
    QFile old(pdf);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("previous content");
    old.close();

    doc.setOutput(ePrtDestPrinter);
    doc.StartDoc();
    doc.PrintAt(20, 30, "page one");
    doc.NewPage();
    // Error 5 is raised mid-job; the check below shows the earlier file kept its old bytes.
    EXPECT_EQ(raisedNumber([&] { doc.PrintParagraph("no room", std::nullopt, 100.0, 90.0); }), 5);
    doc.PrintAt(20, 30, "drawn after the failure");
    doc.EndDoc();  // the job was abandoned at the error: nothing is written

    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "previous content");
    EXPECT_EQ(pdfFolderEntries(), QStringList{"report.pdf"});
}

TEST_F(PdfOutputTest, KillDocAndANewDocumentAbandonTheJob) {
    doc.setOutput(ePrtDestPrinter);
    doc.StartDoc();
    doc.PrintAt(20, 30, "killed");
    doc.NewPage();
    // KillDoc ends the job before any EndDoc, leaving the folder without even a temporary file.
    doc.KillDoc();
    EXPECT_TRUE(pdfFolderEntries().isEmpty());

    doc.StartDoc();
    doc.PrintAt(20, 30, "stale");
    doc.NewPage();
    doc.StartDoc();  // the stale job is cancelled
    doc.PrintAt(20, 30, "fresh");
    doc.EndDoc();
    EXPECT_EQ(PdfPageCount(pdf), 1);
    EXPECT_TRUE(PdfText(pdf, 1).contains("fresh"));
    EXPECT_FALSE(PdfText(pdf, 1).contains("stale"));
    EXPECT_EQ(pdfFolderEntries(), QStringList{"report.pdf"});
}

TEST_F(PdfOutputTest, AFolderThatCannotBeWrittenIsReported) {
    doc.setOutput(ePrtDestPrinter);
    doc.setPdfFileName(folder.filePath("missing/report.pdf"));
    EXPECT_EQ(raisedNumber([&] { doc.StartDoc(); }), 76);  // path not found
    doc.setPdfFileName(folder.path());
    EXPECT_EQ(raisedNumber([&] { doc.StartDoc(); }), 75);  // a folder
    doc.setPdfFileName(QString());
    EXPECT_EQ(raisedNumber([&] { doc.StartDoc(); }), 52);
}
