// Page events: when they are raised, what a handler may change, and that they never break pages.
#include <gtest/gtest.h>

#include <QStringList>

#include "PreviewDocument.h"
#include "RunTimeError.h"

namespace {

class PageEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc.setMarginTop(20);
        doc.setMarginBottom(20);
        doc.setMarginLeft(20);
        doc.setBeforeNewPage([this](int n) { events << QString("before %1").arg(n); });
        doc.setAfterNewPage([this](int n) { events << QString("after %1").arg(n); });
    }
    PreviewDocument doc;
    QStringList events;
};

}  // namespace

TEST_F(PageEventsTest, RaisedAtEveryPageBoundary) {
    doc.StartDoc();
    doc.NewPage();
    doc.NewPage(ePrtOrientLandscape);
    doc.EndDoc();
    EXPECT_EQ(events, (QStringList{"after 1", "before 1", "after 2", "before 2", "after 3", "before 3"}));
}

TEST_F(PageEventsTest, HandlersLeaveFontPenAndFillAsTheyWere) {
    doc.setAfterNewPage([this](int) {
        doc.setFontBold(true);
        doc.setFontSize(16);
        doc.setForeColor(Qt::red);
        doc.setDrawWidth(5);
        doc.setFillStyle(0);
        doc.PrintAt(20, 10, "Header");
    });
    doc.setBeforeNewPage([this](int n) {
        doc.setFontItalic(true);
        doc.setFillColor(Qt::blue);
        doc.PrintAt(20, 285, QString("Page %1").arg(n));
    });
    doc.StartDoc();
    EXPECT_EQ(doc.ForeColor(), QColor(Qt::black));  // the first header leaves nothing behind either
    EXPECT_FALSE(doc.FontBold());
    doc.setFontSize(9);
    doc.NewPage();
    EXPECT_FALSE(doc.FontBold());
    EXPECT_FALSE(doc.FontItalic());
    EXPECT_DOUBLE_EQ(doc.FontSize(), 9.0);
    EXPECT_EQ(doc.ForeColor(), QColor(Qt::black));
    EXPECT_EQ(doc.FillColor(), QColor(Qt::black));
    EXPECT_EQ(doc.DrawWidth(), 1);
    EXPECT_EQ(doc.FillStyle(), 1);
    EXPECT_DOUBLE_EQ(doc.CurrentY(), 20.0);  // back at the top margin after the header
    doc.EndDoc();
    // The header of page 2 was drawn in the handler's own font.
    const PreviewPage& second = doc.Page(1);
    const PageOp header = second.Ops().front();
    EXPECT_EQ(second.TextOf(header), u"Header");
    EXPECT_TRUE(doc.Resources().Font(doc.Resources().Style(header.style).font).bold);
}

TEST_F(PageEventsTest, ALineEndInAFooterDoesNotBreakThePage) {
    doc.setBeforeNewPage([this](int n) {
        events << QString("before %1").arg(n);
        doc.PrintAt(20, 290, "footer", true);  // well below the bottom margin
        doc.NewPage();                         // and an explicit page break
    });
    doc.setAfterNewPage([this](int n) {
        events << QString("after %1").arg(n);
        doc.PrintAt(20, 300, "header", true);
    });
    doc.StartDoc();
    doc.NewPage();
    doc.EndDoc();
    EXPECT_EQ(doc.PageCount(), 2);
    EXPECT_EQ(events, (QStringList{"after 1", "before 1", "after 2", "before 2"}));
}

TEST_F(PageEventsTest, AnErrorInAHandlerReachesTheCaller) {
    doc.setAfterNewPage([](int n) {
        if (n == 2)
            throw RunTimeError(380, "Report", "bad value");
    });
    doc.StartDoc();
    EXPECT_THROW(doc.NewPage(), RunTimeError);
    // The document still works: the next page break raises the events again.
    doc.setAfterNewPage({});
    doc.NewPage();
    doc.EndDoc();
    EXPECT_EQ(doc.PageCount(), 3);
}
