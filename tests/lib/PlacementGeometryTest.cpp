/*
 * Tests the window-placement helpers and the fitting of a picture to a printed page, by feeding
 * known rectangles and sizes and comparing the results. The two screens in kScreens are the
 * available areas, and each row's expected rectangle follows from their edges. Show renders
 * rectangles as text so that failures print readable coordinates. Invalid calls are checked
 * through the number RaisedNumber reports.
 */
#include <gtest/gtest.h>

#include "PictureFit.h"
#include "PlacementGeometry.h"
#include "RaisedNumber.h"
#include "RunTimeError.h"

namespace {

namespace PG = PlacementGeometry;

// Two screens side by side, the second one lower and smaller, each less its panel.
const QList<QRect> kScreens = {QRect(0, 0, 1920, 1050), QRect(1920, 200, 1280, 994)};

// Comparing strings rather than QRects makes gtest print both rectangles as "x,y wxh" on failure.
std::string Show(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

TEST(PlacementGeometry, AWindowIsKeptWhollyOnTheScreenThatHoldsMostOfIt) {
    struct Case {
        const char* what;
        QRect saved;
        bool resizable;
        QRect expected;
    };
    // Right edge: the second screen ends at 1920 + 1280 = 3200, so x becomes 3200 - 800 = 2400.
    // Across: 1800 to 2600 has 120 pixels on the first screen and 680 on the second, so the window
    // moves to x 1920. Bottom: 200 + 994 - 300 = 894. Off every screen: the window goes to the
    // first screen's origin. Too large and resizable: shrunk to 1920x1050. Fixed size: the size is
    // kept, and only the axis that is too long is set to 0.
    const Case cases[] = {
        {"inside the first screen", {100, 100, 800, 600}, true, {100, 100, 800, 600}},
        {"inside the second screen", {2000, 300, 800, 600}, true, {2000, 300, 800, 600}},
        {"beyond the right edge of all", {3000, 300, 800, 600}, true, {2400, 300, 800, 600}},
        {"above the top", {100, -400, 800, 600}, true, {100, 0, 800, 600}},
        {"mostly on the second, across", {1800, 250, 800, 600}, true, {1920, 250, 800, 600}},
        {"under the second's bottom", {2000, 1100, 400, 300}, true, {2000, 894, 400, 300}},
        {"on no screen at all", {-5000, -5000, 400, 300}, true, {0, 0, 400, 300}},
        {"too large, resizable", {-50, -50, 2500, 1500}, true, {0, 0, 1920, 1050}},
        {"too large, fixed size", {500, 500, 2500, 1500}, false, {0, 0, 2500, 1500}},
        {"too wide only, fixed size", {500, 500, 2500, 300}, false, {0, 500, 2500, 300}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Show(PG::KeepOnScreens(c.saved, kScreens, c.resizable)), Show(c.expected)) << c.what;
}

TEST(PlacementGeometry, WithoutAreaNothingMoves) {
    // An empty screen list or a null area leaves the rectangle exactly where it was, even far off
    // to the left.
    EXPECT_EQ(PG::KeepOnScreens(QRect(-900, 5, 10, 10), {}, true), QRect(-900, 5, 10, 10));
    EXPECT_EQ(PG::FitInside(QRect(-900, 5, 10, 10), QRect(), true), QRect(-900, 5, 10, 10));
}

TEST(PlacementGeometry, CentredInItsArea) {
    // (1920 - 800) / 2 = 560 and (1050 - 600) / 2 = 225. On the second screen, 1920 + (1280 - 400)
    // / 2 = 2360 and 200 + (994 - 200) / 2 = 597. A size larger than the area gives negative
    // offsets, -40 and -25, with no clamping.
    EXPECT_EQ(PG::Centred(QSize(800, 600), QRect(0, 0, 1920, 1050)), QPoint(560, 225));
    EXPECT_EQ(PG::Centred(QSize(400, 200), QRect(1920, 200, 1280, 994)), QPoint(2360, 597));
    EXPECT_EQ(PG::Centred(QSize(2000, 1100), QRect(0, 0, 1920, 1050)), QPoint(-40, -25));
}

TEST(PictureFit, APictureFillsThePrintableAreaKeepingItsProportions) {
    // A4 less margins, in millimetres: 190 x 277 in portrait, 277 x 190 in landscape.
    const QSizeF portrait(190, 277);
    const QSizeF landscape(277, 190);
    struct Case {
        QSizeF picture;
        bool landscape;
        QSizeF printed;
    };
    // The scale is the smaller of the two ratios. For 800x600 in landscape: min(277/800, 190/600)
    // = 0.3167, giving 253.333x190. For 10x20 in portrait: min(190/10, 277/20) = 13.85, giving
    // 138.5x277.
    const Case cases[] = {
        {{800, 600}, true, {253.333, 190}},   // wider than tall: landscape, held by the height
        {{600, 800}, false, {190, 253.333}},  // taller than wide: portrait, held by the width
        {{500, 500}, false, {190, 190}},      // square: portrait
        {{1000, 100}, true, {277, 27.7}},     // a strip: held by the width
        {{10, 20}, false, {138.5, 277}},      // small pictures grow
    };
    for (const Case& c : cases) {
        const PictureFit fit = PictureFit::ToPage(c.picture, portrait, landscape);
        EXPECT_EQ(fit.landscape, c.landscape) << c.picture.width() << "x" << c.picture.height();
        // The target always starts at the origin, so the picture is not centred on the page.
        EXPECT_EQ(fit.target.topLeft(), QPointF(0, 0));
        EXPECT_NEAR(fit.target.width(), c.printed.width(), 0.001);
        EXPECT_NEAR(fit.target.height(), c.printed.height(), 0.001);
    }
}

TEST(PictureFit, APictureOrAPageWithoutSurfaceIsAnInvalidCall) {
    const QSizeF page(190, 277);
    // Each pair has either a picture with a zero or negative side, or a page with no area.
    const std::pair<QSizeF, QSizeF> cases[] = {
        {{0, 0}, page}, {{0, 100}, page}, {{100, 0}, page}, {{-5, 10}, page}, {{100, 50}, {0, 0}},
    };
    for (const auto& [picture, area] : cases) {
        EXPECT_EQ(RaisedNumber<RunTimeError>([&] { PictureFit::ToPage(picture, area, area); }), 5)
            << picture.width() << "x" << picture.height();
    }
}

}  // namespace
