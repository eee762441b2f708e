// The drawing interface, recorded on the document's own pages: positions, text runs, paragraphs,
// shapes, page breaks, orientation and the device properties.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "PreviewDocument.h"
#include "PrinterDevices.h"
#include "RunTimeError.h"
#include "TextMetrics.h"

namespace {

// Only positions read back from recorded operations use this tolerance; values read straight from
// the document are compared exactly or within 1e-9.
constexpr double kTol = 1e-3;  // millimetres; operations are kept as floats

// Keeps the operations of one kind on a zero-based page in recording order, so tests can index
// them, e.g. [1] is the second text run drawn.
std::vector<PageOp> opsOf(const PreviewDocument& doc, int page, PageOp::Kind kind) {
    std::vector<PageOp> found;
    for (const PageOp& op : doc.Page(page).Ops())
        if (op.kind == kind)
            found.push_back(op);
    return found;
}

// TextOf resolves a text operation to its characters, and toString turns the result into a QString
// so whole pages compare as a QStringList.
QStringList textsOf(const PreviewDocument& doc, int page) {
    QStringList texts;
    for (const PageOp& op : opsOf(doc, page, PageOp::Text)) texts << doc.Page(page).TextOf(op).toString();
    return texts;
}

// Returns the number carried by a RunTimeError, or 0 when the call returns normally; other
// exception types pass through and fail the test.
long raisedNumber(const std::function<void()>& call) {
    try {
        call();
    } catch (const RunTimeError& e) {
        return e.number();
    }
    return 0;
}

class PreviewDocumentTest : public ::testing::Test {
protected:
    // These margins drive the expected numbers below: with the 210-wide sheet the right limit is
    // 210 - 10 = 200, and the bottom limit is 297 - 20 = 277.
    void SetUp() override {
        doc.setMarginLeft(20);
        doc.setMarginRight(10);
        doc.setMarginTop(20);
        doc.setMarginBottom(20);
    }
    PreviewDocument doc;
};

}  // namespace

// One page exists even before StartDoc, and scale mode 6 gives the A4 sheet as 210 by 297 units.
TEST_F(PreviewDocumentTest, StartsOnTheA4PdfDeviceInMillimetres) {
    EXPECT_EQ(doc.PrinterDeviceName(), PrinterDevices::PdfDeviceName());
    EXPECT_EQ(doc.ScaleMode(), 6);
    EXPECT_DOUBLE_EQ(doc.ScaleWidth(), 210.0);
    EXPECT_DOUBLE_EQ(doc.ScaleHeight(), 297.0);
    EXPECT_EQ(doc.FontName(), "Liberation Sans");
    EXPECT_DOUBLE_EQ(doc.FontSize(), 10.0);
    EXPECT_EQ(doc.PageCount(), 1);
    EXPECT_DOUBLE_EQ(doc.Interligne(), 1.0);
}

TEST_F(PreviewDocumentTest, PrintAtPlacesTheRunAndMovesThePosition) {
    // StartDoc puts the position at the top-left margin corner, (20, 20) from SetUp.
    doc.StartDoc();
    EXPECT_DOUBLE_EQ(doc.CurrentX(), 20.0);
    EXPECT_DOUBLE_EQ(doc.CurrentY(), 20.0);
    // The run is recorded at the given point, and x then moves right by its width while y stays on
    // the line.
    doc.PrintAt(30, 40, "Hello");
    const auto runs = opsOf(doc, 0, PageOp::Text);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_NEAR(runs[0].x1, 30.0, kTol);
    EXPECT_NEAR(runs[0].y1, 40.0, kTol);
    EXPECT_NEAR(doc.CurrentX(), 30.0 + doc.TextWidth("Hello"), 1e-9);
    EXPECT_DOUBLE_EQ(doc.CurrentY(), 40.0);

    // Missing coordinates continue from the current position: the second run starts at 30 plus the
    // width of "Hello", and the line feed sends x back to the left margin.
    doc.PrintAt(std::nullopt, std::nullopt, " world", true);  // continues the line, then a line feed
    EXPECT_NEAR(opsOf(doc, 0, PageOp::Text)[1].x1, 30.0 + doc.TextWidth("Hello"), kTol);
    EXPECT_DOUBLE_EQ(doc.CurrentX(), 20.0);
    EXPECT_NEAR(doc.CurrentY(), 40.0 + doc.TextHeight(), 1e-9);

    doc.setInterligne(1.5);
    // An empty string records no run but still feeds a line of 1.5 heights, so y goes from 40 + 1
    // height to 40 + 2.5 heights.
    doc.PrintAt(std::nullopt, std::nullopt, QString(), true);
    EXPECT_NEAR(doc.CurrentY(), 40.0 + 2.5 * doc.TextHeight(), 1e-9);
    EXPECT_EQ(textsOf(doc, 0), (QStringList{"Hello", " world"}));
}

TEST_F(PreviewDocumentTest, TextIsMeasuredOnceAndScalesWithTheFont) {
    const double width10 = doc.TextWidth("Configuration");
    EXPECT_GT(width10, 10.0);
    EXPECT_LT(width10, 40.0);
    doc.setFontSize(20);
    // Widths are proportional to the font size: going from 10 to 20 points doubles the width to
    // within 1e-9.
    EXPECT_NEAR(doc.TextWidth("Configuration"), 2 * width10, 1e-9);
    // Liberation Sans: ascent and descent of 1.117 em, 10 pt is 3.53 mm.
    doc.setFontSize(10);
    // The worked value is 10 × 25.4 / 72 ≈ 3.528, times 1.117 ≈ 3.94 mm.
    EXPECT_NEAR(doc.TextHeight(), 10 * 25.4 / 72 * 1.117, 0.02);
    // "\r\n" and a lone "\n" each count as one line break, so three lines measure three heights.
    EXPECT_NEAR(doc.TextHeight("a\r\nb\nc"), 3 * doc.TextHeight(), 1e-9);
    EXPECT_NEAR(doc.TextWidth("ab"), doc.TextWidth("a") + doc.TextWidth("b"), 1e-9);  // no kerning
}

TEST_F(PreviewDocumentTest, ParagraphBetweenMarginsWithIndent) {
    doc.StartDoc();
    const QString word = "word ";
    QString text;
    // Sixty copies of "word " make 300 characters, far wider than the 180 units between the
    // margins, so the paragraph needs several lines.
    for (int i = 0; i < 60; ++i) text += word;
    // The y is 50 and there are no left or right limits, so the margins apply; the indent of 10
    // moves only the first line, from 20 to 30.
    doc.PrintParagraph(text, 50.0, std::nullopt, std::nullopt, 10.0);
    const auto runs = opsOf(doc, 0, PageOp::Text);
    ASSERT_GE(runs.size(), 3u);
    EXPECT_NEAR(runs[0].x1, 30.0, kTol);  // MarginLeft + Indent
    EXPECT_NEAR(runs[0].y1, 50.0, kTol);
    const double right = 210.0 - 10.0;
    // Every later line starts at the unindented margin and sits exactly one text height below the
    // one before.
    for (size_t i = 1; i < runs.size(); ++i) {
        EXPECT_NEAR(runs[i].x1, 20.0, kTol);
        EXPECT_NEAR(runs[i].y1 - runs[i - 1].y1, doc.TextHeight(), kTol);
    }
    for (const PageOp& run : runs) {
        // Each line ends with a space that may reach the limit; its words stay inside.
        const QString line = doc.Page(0).TextOf(run).toString();
        // The trailing space is trimmed before measuring, so only the words must fit inside 200.
        EXPECT_LE(run.x1 + doc.TextWidth(line.trimmed()), right + kTol) << line.toStdString();
        // Every run but the last ends with a space, which shows that lines break only after
        // spaces.
        EXPECT_TRUE(line.endsWith(' ') || &run == &runs.back());
    }
    // Equal lengths show that no character is dropped or added at the breaks.
    EXPECT_EQ(textsOf(doc, 0).join("").size(), text.size());
    EXPECT_DOUBLE_EQ(doc.CurrentX(), 20.0);
}

TEST_F(PreviewDocumentTest, ParagraphWithLimitsAndLineEnds) {
    doc.StartDoc();
    // The arguments are y 100, left limit 50 and right limit 150.
    doc.PrintParagraph("first\r\n\r\nthird", 100.0, 50.0, 150.0);
    const auto runs = opsOf(doc, 0, PageOp::Text);
    ASSERT_EQ(runs.size(), 2u);  // the empty line draws nothing but takes its place
    EXPECT_NEAR(runs[0].x1, 50.0, kTol);
    // The runs are two heights apart because the empty middle line still moves y down.
    EXPECT_NEAR(runs[1].y1 - runs[0].y1, 2 * doc.TextHeight(), kTol);
    EXPECT_EQ(textsOf(doc, 0), (QStringList{"first", "third"}));

    const double before = doc.CurrentY();
    // An empty paragraph draws nothing but advances y by one line.
    doc.PrintParagraph(QString());
    EXPECT_NEAR(doc.CurrentY(), before + doc.TextHeight(), 1e-9);
    EXPECT_EQ(opsOf(doc, 0, PageOp::Text).size(), 2u);
}

TEST_F(PreviewDocumentTest, ParagraphWithoutWidthIsAnInvalidArgument) {
    doc.StartDoc();
    // Equal left and right limits leave no width, and in the second call the indent of 20 takes
    // all 20 units between 100 and 120; both raise number 5.
    EXPECT_EQ(raisedNumber([&] { doc.PrintParagraph("text", std::nullopt, 100.0, 100.0); }), 5);
    EXPECT_EQ(raisedNumber([&] { doc.PrintParagraph("text", std::nullopt, 100.0, 120.0, 20.0); }), 5);
}

TEST_F(PreviewDocumentTest, NewPageAtTheExactBottom) {
    doc.StartDoc();
    const double bottom = doc.ScaleHeight() - doc.MarginBottom();
    const double line = doc.TextHeight();
    // The line feed leaves y at 277 - 0.01, still above the bottom, so no page is added.
    doc.PrintAt(20, bottom - line - 0.01, "above", true);  // lands just above the bottom
    EXPECT_EQ(doc.PageCount(), 1);
    // Here the line feed brings y to exactly 277; reaching the bottom, not only passing it, adds a
    // page and resets the position to the top-left margin corner.
    doc.PrintAt(20, bottom - line, "last", true);  // lands exactly on it
    EXPECT_EQ(doc.PageCount(), 2);
    EXPECT_EQ(doc.CurrentPage(), 2);
    EXPECT_DOUBLE_EQ(doc.CurrentY(), doc.MarginTop());
    EXPECT_DOUBLE_EQ(doc.CurrentX(), doc.MarginLeft());
    // Both runs stay on page index 0. The new page, CurrentPage 2 but index 1, holds nothing until
    // something is drawn on it.
    EXPECT_EQ(textsOf(doc, 0), (QStringList{"above", "last"}));
    EXPECT_TRUE(doc.Page(1).IsEmpty());
}

TEST_F(PreviewDocumentTest, ParagraphRunsOverPages) {
    doc.StartDoc();
    QString text;
    // The 1500 words "w0 " to "w1499 " are too long for one page, so the paragraph has to flow
    // onto following pages.
    for (int i = 0; i < 1500; ++i) text += QString("w%1 ").arg(i);
    doc.PrintParagraph(text);
    doc.EndDoc();
    ASSERT_GE(doc.PageCount(), 2);
    QString joined;
    for (int p = 0; p < doc.PageCount(); ++p) {
        const auto runs = opsOf(doc, p, PageOp::Text);
        ASSERT_FALSE(runs.empty());
        // Each page starts at the top margin 20, and no run starts at or below the 277 limit.
        EXPECT_NEAR(runs.front().y1, 20.0, kTol) << "page " << p;
        EXPECT_LT(runs.back().y1, 297.0 - 20.0) << "page " << p;
        joined += textsOf(doc, p).join("");
    }
    // Joining every page gives back the input, so page breaks lose no characters.
    EXPECT_EQ(joined, text);
}

TEST_F(PreviewDocumentTest, OrientationChangesMidDocument) {
    doc.StartDoc();
    doc.PrintAt(20, 20, "portrait");
    // Passing an orientation to NewPage changes the sheet from that page on, so width and height
    // swap to 297 and 210.
    doc.NewPage(ePrtOrientLandscape);
    EXPECT_EQ(doc.PrinterOrientation(), ePrtOrientLandscape);
    EXPECT_DOUBLE_EQ(doc.ScaleWidth(), 297.0);
    EXPECT_DOUBLE_EQ(doc.ScaleHeight(), 210.0);
    doc.PrintAt(250, 20, "landscape");
    doc.NewPage();
    doc.EndDoc();
    ASSERT_EQ(doc.PageCount(), 3);
    // Aspect is height over width: the portrait page gives 297/210 and the landscape page gives
    // 210/297.
    EXPECT_NEAR(doc.Page(0).Geometry().Aspect(), 297.0 / 210.0, 1e-9);
    EXPECT_NEAR(doc.Page(1).Geometry().Aspect(), 210.0 / 297.0, 1e-9);
    EXPECT_EQ(doc.Page(2).Geometry().orientation, ePrtOrientLandscape);  // the orientation stays
    EXPECT_EQ(textsOf(doc, 0), QStringList{"portrait"});
    EXPECT_EQ(textsOf(doc, 1), QStringList{"landscape"});
}

TEST_F(PreviewDocumentTest, ShapesFromTheCurrentPosition) {
    doc.StartDoc();
    doc.setCurrentX(100);
    doc.setCurrentY(50);
    // Both corners are relative. The first is (100+5, 50+5) = (105, 55), and the second is taken
    // from the first, (105+20, 55+10) = (125, 65). The four edges are recorded clockwise from the
    // top-left corner.
    doc.Rectangle(true, 5, 5, true, 20, 10);
    const auto lines = opsOf(doc, 0, PageOp::Line);
    ASSERT_EQ(lines.size(), 4u);
    const float expected[4][4] = {
        {105, 55, 125, 55}, {125, 55, 125, 65}, {125, 65, 105, 65}, {105, 65, 105, 55}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(lines[i].x1, expected[i][0], kTol);
        EXPECT_NEAR(lines[i].y1, expected[i][1], kTol);
        EXPECT_NEAR(lines[i].x2, expected[i][2], kTol);
        EXPECT_NEAR(lines[i].y2, expected[i][3], kTol);
    }

    doc.setCurrentX(30);
    doc.setCurrentY(40);
    doc.Ligne();  // every coordinate missing: a zero-length segment at the current position
    const PageOp dot = opsOf(doc, 0, PageOp::Line).back();
    EXPECT_NEAR(dot.x1, 30, kTol);
    EXPECT_NEAR(dot.y1, 40, kTol);
    EXPECT_NEAR(dot.x2, 30, kTol);
    EXPECT_NEAR(dot.y2, 40, kTol);

    // With absolute coordinates, a line leaves the position at its end point.
    doc.Ligne(false, 10, 10, false, 60, 70);
    EXPECT_DOUBLE_EQ(doc.CurrentX(), 60);
    EXPECT_DOUBLE_EQ(doc.CurrentY(), 70);

    doc.setFillColor(Qt::red);
    // The first corner (10, 10) is absolute and the second is relative to it, giving (40, 15). A
    // single FilledRect operation is recorded.
    doc.Box(false, 10, 10, true, 30, 5);
    const auto boxes = opsOf(doc, 0, PageOp::FilledRect);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NEAR(boxes[0].x2, 40, kTol);
    EXPECT_NEAR(boxes[0].y2, 15, kTol);
    // Operations refer to a shared style by index in the document's resources, and the fill colour
    // is stored there as an rgba value.
    EXPECT_EQ(doc.Resources().Style(boxes[0].style).fillColor, QColor(Qt::red).rgba());
}

TEST_F(PreviewDocumentTest, CirclesArcsAndPoints) {
    doc.StartDoc();
    // The arguments are relative flag, centre, radius, then colour, start angle, end angle and
    // aspect; this full circle stores its radii 10 and 10 in x2 and y2 with no flags.
    doc.Cercle(false, 50, 60, 10);
    doc.Cercle(false, 50, 60, 10, std::nullopt, std::nullopt, 3.14159);
    doc.Cercle(false, 50, 60, 10, QColor(Qt::blue), -1.0, 2.0, 0.5);
    const auto shapes = opsOf(doc, 0, PageOp::Ellipse);
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_EQ(shapes[0].flags, 0);
    EXPECT_NEAR(shapes[0].x2, 10, kTol);
    EXPECT_NEAR(shapes[0].y2, 10, kTol);
    EXPECT_EQ(shapes[1].flags, PageOp::Arc);  // only EndC: a half arc from angle 0
    // Angles are stored as float bit patterns in the integer fields a and b and read back with
    // FloatOfBits.
    EXPECT_FLOAT_EQ(FloatOfBits(shapes[1].a), 0.0f);
    EXPECT_FLOAT_EQ(FloatOfBits(shapes[1].b), 3.14159f);
    // The negative start angle -1.0 adds PieStart to the Arc flag.
    EXPECT_EQ(shapes[2].flags, PageOp::Arc | PageOp::PieStart);
    EXPECT_NEAR(shapes[2].y2, 5, kTol);  // aspect 0.5: half as high
    EXPECT_EQ(doc.Resources().Style(shapes[2].style).color, QColor(Qt::blue).rgba());

    doc.setDrawWidth(0);
    // A draw width of 0 reads back as 1.
    EXPECT_EQ(doc.DrawWidth(), 1);
    // A point moves the current position to it, in the same way a line moves it to its end.
    doc.Point(false, 70, 80);
    EXPECT_EQ(opsOf(doc, 0, PageOp::Point).size(), 1u);
    EXPECT_DOUBLE_EQ(doc.CurrentX(), 70);
}

TEST_F(PreviewDocumentTest, PicturesAreKeptOnceByReference) {
    QImage logo(40, 40, QImage::Format_RGB32);
    logo.fill(Qt::green);
    doc.StartDoc();
    // The image is drawn at (10, 0), first with a size of 25 by 25 and later at its own size on
    // the next page, yet resources hold it only once.
    doc.PaintPicture(logo, 10, 0, 25, 25);
    doc.NewPage();
    doc.PaintPicture(logo, 10, 0);
    doc.EndDoc();
    EXPECT_EQ(doc.Resources().PictureCount(), 1u);
    const PageOp second = opsOf(doc, 1, PageOp::Picture).at(0);
    // At its own size the 40 pixels give 40 × 25.4 / 96 ≈ 10.58 units.
    EXPECT_NEAR(second.x2, 40 * 25.4 / 96, kTol);  // own size at 96 to the inch
    // A null image raises number 481.
    EXPECT_EQ(raisedNumber([&] { doc.PaintPicture(QImage()); }), 481);
}

TEST_F(PreviewDocumentTest, PrintObject) {
    doc.StartDoc();
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(Qt::black);
    // Assigning an image variant draws it on the current page, and reading PrintObject returns
    // that page.
    doc.setPrintObject(QVariant::fromValue(picture));
    EXPECT_EQ(opsOf(doc, 0, PageOp::Picture).size(), 1u);
    EXPECT_EQ(&doc.PrintObject(), &doc.Page(0));
    // A variant holding an int raises number -2147221504.
    EXPECT_EQ(raisedNumber([&] { doc.setPrintObject(QVariant(42)); }), -2147221504L);
    // A device that is not installed leaves the device name unchanged.
    doc.setPrintObject(QVariant::fromValue(PrinterDevice{"Not installed"}));
    EXPECT_EQ(doc.PrinterDeviceName(), PrinterDevices::PdfDeviceName());
}

TEST_F(PreviewDocumentTest, DeviceProperties) {
    // An output value of 7 reads back as preview.
    doc.setOutput(7);
    EXPECT_EQ(doc.Output(), ePrtDestPreview);
    doc.setOutput(ePrtDestPrinter);
    EXPECT_EQ(doc.Output(), ePrtDestPrinter);
    doc.setOutput(ePrtDestPreview);

    doc.StartDoc();
    doc.PrintAt(20, 20, "drawn before the reset");
    doc.setPrinterDeviceName("No such printer");  // unknown: device kept, surface reset
    EXPECT_EQ(doc.PrinterDeviceName(), PrinterDevices::PdfDeviceName());
    EXPECT_TRUE(doc.Page(0).IsEmpty());

    doc.KillDoc();  // nothing in preview mode
    doc.PrintAt(20, 20, "kept");
    // After EndDoc(true) the document has one page, CurrentPage reads 0, and the run drawn after
    // KillDoc remains.
    doc.EndDoc(true);
    EXPECT_EQ(doc.PageCount(), 1);
    EXPECT_EQ(doc.CurrentPage(), 0);
    EXPECT_EQ(textsOf(doc, 0), QStringList{"kept"});

    doc.setDocTitle("Configuration");
    PreviewDocument other;
    EXPECT_EQ(doc.DocTitle(), "Configuration");
    EXPECT_EQ(other.DocTitle(), "");  // the title belongs to each document

    // An invalid colour and a font size of 0 each raise number 380.
    EXPECT_EQ(raisedNumber([&] { doc.setForeColor(QColor()); }), 380);
    EXPECT_EQ(raisedNumber([&] { doc.setFontSize(0); }), 380);
}

TEST_F(PreviewDocumentTest, ScaleModesAndConversions) {
    doc.setScaleMode(1);  // twips
    // The 210 mm width in mode 1 is 210 / 25.4 × 1440 ≈ 11905.5 units.
    EXPECT_NEAR(doc.ScaleWidth(), 210.0 / 25.4 * 1440, 1e-6);
    doc.StartDoc();
    doc.PrintAt(1440, 2880, "inch");
    const PageOp run = opsOf(doc, 0, PageOp::Text).at(0);
    // Runs are recorded in millimetres whatever the scale mode, so 1440 and 2880 become 25.4 and
    // 50.8.
    EXPECT_NEAR(run.x1, 25.4, kTol);
    EXPECT_NEAR(run.y1, 50.8, kTol);
    // ScaleX and ScaleY take a value, its mode and the target mode. 10 in mode 6 gives about 566.9
    // in mode 1, 1 in mode 5 gives 2.54 in mode 7, and 96 in mode 3 gives 1 in mode 5.
    EXPECT_NEAR(doc.ScaleX(10, 6, 1), 10 / 25.4 * 1440, 1e-9);
    EXPECT_NEAR(doc.ScaleY(1, 5, 7), 2.54, 1e-12);
    EXPECT_NEAR(doc.ScaleX(96, 3, 5), 1.0, 1e-12);

    doc.ScaleTo(0, 0, 100, 100);  // a user scale: 100 units across the printable area
    EXPECT_EQ(doc.ScaleMode(), 0);
    doc.PrintAt(50, 50, "middle");
    const PageOp middle = opsOf(doc, 0, PageOp::Text).at(1);
    // Fifty of the 100 user units lands at half the sheet: 105 across and 148.5 down, with no
    // margin added.
    EXPECT_NEAR(middle.x1, 105.0, kTol);
    EXPECT_NEAR(middle.y1, 148.5, kTol);
    EXPECT_NEAR(doc.ScaleX(100, 0, 6), 210.0, 1e-9);
    // A zero width and mode 9 each raise number 380.
    EXPECT_EQ(raisedNumber([&] { doc.ScaleTo(0, 0, 0, 10); }), 380);
    EXPECT_EQ(raisedNumber([&] { doc.setScaleMode(9); }), 380);
}

TEST_F(PreviewDocumentTest, PageNumbersAreThirtyTwoBit) {
    int lastAfter = 0;
    doc.setAfterNewPage([&](int n) { lastAfter = n; });
    doc.StartDoc();
    // The 32769 calls after the first page make 32770 pages, beyond the 16-bit signed range. The
    // callback receives the new page's number, so the last value it gets is 32770.
    for (int i = 1; i < 32770; ++i) doc.NewPage();
    doc.EndDoc();
    EXPECT_EQ(lastAfter, 32770);
    EXPECT_EQ(doc.PageCount(), 32770);
}
