// The viewer on the offscreen platform: page navigation, the status panel, keys, both zoom modes,
// the zoom kept per user, and the deferred layout after resizes.
#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "PageImage.h"
#include "Preview21.h"
#include "ZoomSetting.h"

namespace {

// Zoom is written off before each viewer is built, because a new viewer takes its zoom from the
// stored setting.
class ViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZoomSetting::Write(false);
        viewer = std::make_unique<Preview21>();
        viewer->resize(600, 400);
        viewer->show();
        // Waiting for the window to be exposed lets the size and visibility checks see real
        // geometry.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer.get()));
    }

    // Each page gets the text "Page n" at (20, 20), and NewPage is called only between pages, so
    // the count equals pages.
    void build(int pages, int orientation = ePrtOrientPortrait) {
        PreviewDocument& doc = viewer->Document();
        doc.setPrinterOrientation(orientation);
        doc.StartDoc();
        for (int i = 1; i <= pages; ++i) {
            doc.PrintAt(20, 20, QString("Page %1").arg(i));
            if (i < pages)
                doc.NewPage();
        }
        doc.EndDoc();
    }

    QString panel() const { return viewer->pagePanel->text(); }
    bool enabled(const char* key) const { return viewer->Button(key)->isEnabled(); }
    void click(const char* key) { viewer->Button(key)->trigger(); }
    void key(int code) { QTest::keyClick(viewer.get(), Qt::Key(code)); }
    QRect page() const { return viewer->imgPage->geometry(); }
    QSize view() const { return viewer->pageArea->size(); }

    // Resizes and waits for the layout that follows.
    void resizeTo(int width, int height) {
        // The spy is set up before the resize so the deferred layout's signal is not missed; the
        // wait fails after 3 seconds.
        QSignalSpy laidOut(viewer.get(), &Preview21::PagesLaidOut);
        viewer->resize(width, height);
        ASSERT_TRUE(laidOut.wait(3000));
    }

    std::unique_ptr<Preview21> viewer;
};

}  // namespace

TEST_F(ViewerTest, TwelvePagesNavigate) {
    build(12);
    // The panel reads "current / total". The buttons that lead past either end are disabled.
    EXPECT_EQ(panel(), "1 / 12");
    EXPECT_FALSE(enabled("First"));
    EXPECT_FALSE(enabled("Previous"));
    EXPECT_TRUE(enabled("Next"));
    EXPECT_TRUE(enabled("Last"));
    EXPECT_TRUE(viewer->imgPage->isVisible());

    click("Next");
    EXPECT_EQ(panel(), "2 / 12");
    EXPECT_EQ(viewer->imgPage->PageIndex(), 1);
    EXPECT_TRUE(enabled("Previous"));
    click("Last");
    // A further click at either end leaves the page where it is.
    click("Next");
    EXPECT_EQ(panel(), "12 / 12");
    EXPECT_FALSE(enabled("Next"));
    EXPECT_FALSE(enabled("Last"));
    click("Previous");
    EXPECT_EQ(panel(), "11 / 12");
    click("First");
    click("Previous");
    EXPECT_EQ(panel(), "1 / 12");
    EXPECT_EQ(viewer->ShownPage(), 0);

    // After Clear the panel falls back to a single page.
    viewer->Document().Clear();
    EXPECT_EQ(panel(), "1 / 1");
    EXPECT_FALSE(enabled("Next"));
}

TEST_F(ViewerTest, ButtonsAndKeysRaiseTheEvents) {
    build(2);
    QSignalSpy print(viewer.get(), &Preview21::CallPrint);
    QSignalSpy close(viewer.get(), &Preview21::ClosePreview);
    click("Print");
    click("Close");
    // Escape raises ClosePreview just like the Close button, so close counts two.
    key(Qt::Key_Escape);
    EXPECT_EQ(print.count(), 1);
    EXPECT_EQ(close.count(), 2);
    key(Qt::Key_Right);  // no key changes the page
    key(Qt::Key_PageDown);
    EXPECT_EQ(panel(), "1 / 2");

    // Hiding affects only the Print and Close buttons.
    viewer->setHidePrint(true);
    viewer->setHideExit(true);
    EXPECT_TRUE(viewer->HidePrint());
    EXPECT_FALSE(viewer->Button("Print")->isVisible());
    EXPECT_FALSE(viewer->Button("Close")->isVisible());
    EXPECT_TRUE(viewer->Button("Zoom")->isVisible());
}

TEST_F(ViewerTest, PortraitInAWideLowView) {
    build(1);
    // In the 900 by 300 window the page fits the view's height and is centred across the spare
    // width.
    resizeTo(900, 300);
    // Zoom off: as high as the view, centred across it, nothing to scroll.
    EXPECT_EQ(page().height(), view().height());
    EXPECT_NEAR(page().width(), view().height() * 210.0 / 297.0, 1.0);
    EXPECT_NEAR(page().left(), (view().width() - page().width()) / 2, 1);
    EXPECT_EQ(page().top(), 0);
    EXPECT_FALSE(viewer->ScrollV->isEnabled());
    EXPECT_FALSE(viewer->ScrollH->isEnabled());

    // Zoom on: as wide as the view, scrolls down.
    key(Qt::Key_Return);
    EXPECT_TRUE(viewer->Zoomed());
    EXPECT_EQ(page().width(), view().width());
    EXPECT_NEAR(page().height(), view().width() * 297.0 / 210.0, 1.0);
    ASSERT_TRUE(viewer->ScrollV->isEnabled());
    EXPECT_EQ(viewer->ScrollV->maximum(), page().height() - view().height());
    EXPECT_EQ(viewer->ScrollV->pageStep(), view().height());
    EXPECT_EQ(viewer->ScrollV->singleStep(), view().height() / 10);

    key(Qt::Key_Down);
    // Down scrolls one single step and moves the page up by the same amount.
    EXPECT_EQ(viewer->ScrollV->value(), view().height() / 10);
    EXPECT_EQ(page().top(), -view().height() / 10);
    key(Qt::Key_Up);
    // The second Up is held at 0.
    key(Qt::Key_Up);
    EXPECT_EQ(viewer->ScrollV->value(), 0);
    // Ten page steps exceed the range, so the value stops at the maximum and the page's bottom
    // meets the view's bottom.
    for (int i = 0; i < 10; ++i) key(Qt::Key_PageDown);
    EXPECT_EQ(viewer->ScrollV->value(), viewer->ScrollV->maximum());
    EXPECT_EQ(page().bottom() + 1, view().height());
}

TEST_F(ViewerTest, LandscapeInATallNarrowViewScrollsAcross) {
    build(1, ePrtOrientLandscape);
    resizeTo(300, 800);
    // A landscape page zoomed in the tall, narrow view fits its height and scrolls horizontally
    // instead.
    click("Zoom");
    EXPECT_EQ(page().height(), view().height());
    EXPECT_GT(page().width(), view().width());
    ASSERT_TRUE(viewer->ScrollH->isEnabled());
    EXPECT_EQ(viewer->ScrollH->maximum(), page().width() - view().width());
    EXPECT_EQ(page().left(), 0);  // from its left edge...
    viewer->ScrollH->setValue(viewer->ScrollH->maximum());
    EXPECT_EQ(page().right() + 1, view().width());  // ...to its right edge
    key(Qt::Key_Left);
    EXPECT_EQ(viewer->ScrollH->value(), viewer->ScrollH->maximum() - viewer->ScrollH->singleStep());
}

TEST_F(ViewerTest, ZoomIsKeptForTheNextViewer) {
    build(1);
    EXPECT_FALSE(viewer->Zoomed());
    // A double-click on the page toggles zoom, and the setting is written at once as "1" under
    // Preview/Zoom.
    QTest::mouseDClick(viewer->imgPage, Qt::LeftButton);
    EXPECT_TRUE(viewer->Zoomed());
    {
        QSettings stored(ZoomSetting::FilePath(), QSettings::IniFormat);
        EXPECT_EQ(stored.value("Preview/Zoom").toString(), "1");
    }
    // The file lives under the temporary XDG_CONFIG_HOME that main sets, in a tavo folder.
    EXPECT_TRUE(ZoomSetting::FilePath().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME") + "/tavo/"));
    Preview21 next;
    EXPECT_TRUE(next.Zoomed());
    click("Zoom");
    EXPECT_FALSE(viewer->Zoomed());
    Preview21 third;
    EXPECT_FALSE(third.Zoomed());
}

TEST_F(ViewerTest, TenResizesGiveOneLayout) {
    build(3);
    QSignalSpy laidOut(viewer.get(), &Preview21::PagesLaidOut);
    QElapsedTimer sinceLast;
    QElapsedTimer burst;
    burst.start();
    // Ten resizes 15 ms apart each restart the wait. No layout happens during the burst and the
    // page is hidden; exactly one layout follows, at least 500 ms after the last resize.
    for (int i = 0; i < 10; ++i) {
        viewer->resize(500 + 20 * i, 400 + 10 * i);
        sinceLast.start();
        QTest::qWait(15);
    }
    EXPECT_LT(burst.elapsed(), 450);
    EXPECT_EQ(laidOut.count(), 0);
    EXPECT_FALSE(viewer->imgPage->isVisible());  // hidden while the burst lasts
    EXPECT_FALSE(viewer->ScrollV->isVisible());
    ASSERT_TRUE(laidOut.wait(3000));
    EXPECT_GE(sinceLast.elapsed(), 500);
    EXPECT_EQ(laidOut.count(), 1);
    EXPECT_TRUE(viewer->imgPage->isVisible());
    EXPECT_EQ(page().height(), view().height());  // laid out for the last size
    EXPECT_FALSE(laidOut.wait(700));              // and no other layout follows
    EXPECT_EQ(laidOut.count(), 1);
}

TEST_F(ViewerTest, ThePagePaintsItsText) {
    build(1);
    resizeTo(800, 1100);
    QImage shot = viewer->imgPage->grab().toImage();
    // Some dark pixels where "Page 1" was printed (20 mm from the left, 20 mm from the top).
    const double k = shot.width() / 210.0;
    int dark = 0;
    for (int y = int(20 * k); y < int(25 * k); ++y)
        for (int x = int(20 * k); x < int(35 * k); ++x)
            if (qGray(shot.pixel(x, y)) < 128)
                ++dark;
    EXPECT_GT(dark, 10);
}
