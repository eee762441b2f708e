// The module list on the offscreen platform, against the simulated unit.
#include <QLabel>
#include <QPushButton>

#include "Global.h"
#include "WindowOnSimulator.h"
#include "wListeModules.h"

namespace {

// Drives the module list window against the simulated unit: the start button scans modules 1 to
// 64, filling each module's configured type and the type actually detected, with a colour per
// state. Tests hold the simulator's gate on a chosen command to stop or close during the scan, and
// make the unit busy or silent to check the box shown and that the buttons come back. Each test
// owns its window, shown on creation.
class ListeModulesWindow : public WindowOnSimulator {
protected:
    std::unique_ptr<wListeModules> open() {
        auto window = std::make_unique<wListeModules>(*session);
        window->show();
        return window;
    }
    // cmdBoutons[1] starts the scan; the click only starts it, so tests then wait on Running().
    void start(wListeModules& window) { QTest::mouseClick(window.cmdBoutons[1], Qt::LeftButton); }
    static bool buttonsEnabled(const wListeModules& window) {
        // True only when close, start and stop are all enabled, as after a scan ends.
        return window.cmdBoutons[0]->isEnabled() && window.cmdBoutons[1]->isEnabled() &&
               window.cmdBoutons[2]->isEnabled();
    }
};

TEST_F(ListeModulesWindow, OpensWithTheModuleNumbersAndNothingElse) {
    auto window = open();
    EXPECT_EQ(window->windowTitle(), GetText("1700"));
    EXPECT_EQ(window->lblNumero[1]->text(), "01");
    EXPECT_EQ(window->lblNumero[64]->text(), "64");
    for (int m = 1; m <= 64; ++m) {
        EXPECT_EQ(window->lblConfig[m]->text(), "") << m;
        EXPECT_EQ(window->lblReel[m]->text(), "") << m;
        // Before any scan every detected-type label is empty and grey.
        EXPECT_EQ(wListeModules::ColourOf(window->lblReel[m]), wListeModules::Grey()) << m;
    }
    EXPECT_FALSE(window->windowFlags() & Qt::WindowCloseButtonHint) << "no title-bar close box";
    // Opening sends no command.
    EXPECT_TRUE(sim.Commands().empty());
}

TEST_F(ListeModulesWindow, ScanOfTheDemoSite) {
    // The detected types set here make modules 4 and 7 differ from their configuration.
    sim.SetDetectedType(4, 0);
    sim.SetDetectedType(7, 3);
    auto window = open();
    start(*window);
    EXPECT_FALSE(window->cmdBoutons[1]->isEnabled()) << "start is off during the scan";
    ASSERT_TRUE(waitFor([&] { return !window->Running(); }));
    const std::map<int, std::pair<QString, QString>> expected = {
        {1, {"KT410", "KT410"}}, {4, {"12I", "-----"}},    {7, {"24O", "6I6O"}},
        {8, {"IO", "IO"}},       {11, {"-----", "-----"}}, {64, {"-----", "-----"}}};
    // Configured and detected names per module; once the scan ends every detected-type label is
    // white.
    for (const auto& [m, names] : expected) {
        EXPECT_EQ(window->lblConfig[m]->text(), names.first) << m;
        EXPECT_EQ(window->lblReel[m]->text(), names.second) << m;
    }
    for (int m = 1; m <= 64; ++m)
        EXPECT_EQ(wListeModules::ColourOf(window->lblReel[m]), wListeModules::White()) << m;
    EXPECT_TRUE(buttonsEnabled(*window));
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ListeModulesWindow, StopDuringModuleTen) {
    auto window = open();
    gate.HoldWhen(lastCommandIs(52, 10));
    start(*window);
    ASSERT_TRUE(waitFor([&] { return gate.Held() && window->lblReel[10]->text() == "????"; }));
    EXPECT_EQ(wListeModules::ColourOf(window->lblReel[10]), wListeModules::Yellow());
    QTest::mouseClick(window->cmdBoutons[2], Qt::LeftButton);
    // After stop, the stop button stays off until the scan ends; the module in progress still
    // completes, while 11 to 64 stay empty and grey.
    EXPECT_FALSE(window->cmdBoutons[2]->isEnabled());
    gate.Open();
    ASSERT_TRUE(waitFor([&] { return !window->Running(); }));
    EXPECT_EQ(window->lblReel[10]->text(), "12I") << "the module in progress finishes";
    for (int m = 11; m <= 64; ++m) {
        EXPECT_EQ(window->lblReel[m]->text(), "") << m;
        EXPECT_EQ(wListeModules::ColourOf(window->lblReel[m]), wListeModules::Grey()) << m;
    }
    EXPECT_TRUE(buttonsEnabled(*window));
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ListeModulesWindow, CloseDuringTheScanWaitsForTheModuleThenCloses) {
    auto window = open();
    gate.HoldWhen(lastCommandIs(52, 3));
    start(*window);
    ASSERT_TRUE(waitFor([&] { return gate.Held(); }));
    QTest::mouseClick(window->cmdBoutons[0], Qt::LeftButton);
    // Close during a scan disables close and stop and keeps the window until module 3 finishes; it
    // then hides, with module 4 never read.
    EXPECT_FALSE(window->cmdBoutons[0]->isEnabled());
    EXPECT_FALSE(window->cmdBoutons[2]->isEnabled());
    EXPECT_TRUE(window->isVisible());
    gate.Open();
    ASSERT_TRUE(waitFor([&] { return !window->isVisible(); }));
    EXPECT_EQ(window->lblReel[3]->text(), "6I6O");
    EXPECT_EQ(window->lblReel[4]->text(), "");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ListeModulesWindow, AUnitThatStaysBusyEndsTheScanAtTheFirstModule) {
    auto window = open();
    sim.SetFault("busy-forever");
    start(*window);
    ASSERT_TRUE(waitFor([&] { return !window->Running(); }));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, GetText("10100") + " (7)");
    EXPECT_EQ(window->lblReel[1]->text(), "?????");
    EXPECT_EQ(window->lblReel[2]->text(), "");
    int detections = 0;
    for (const auto& c : commands()) detections += c[0] == 52;
    EXPECT_EQ(detections, 1);
    EXPECT_TRUE(buttonsEnabled(*window));
}

TEST_F(ListeModulesWindow, NoConfiguredTypesNoScan) {
    auto window = open();
    sim.SetFault("silent");
    start(*window);
    ASSERT_TRUE(waitFor([&] { return !window->Running(); }));
    ASSERT_EQ(boxes.size(), 1u);
    // A silent unit fails with " (1)" before any configured type is filled, and start is enabled
    // again.
    EXPECT_EQ(boxes[0].text, GetText("10100") + " (1)");
    EXPECT_EQ(boxes[0].icon, MsgIcon::Critical);
    EXPECT_EQ(window->lblConfig[1]->text(), "");
    EXPECT_TRUE(window->cmdBoutons[1]->isEnabled());
}

TEST_F(ListeModulesWindow, CloseWhenIdleClosesAtOnce) {
    auto window = open();
    QTest::mouseClick(window->cmdBoutons[0], Qt::LeftButton);
    // When idle, close hides the window at once.
    EXPECT_FALSE(window->isVisible());
}

}  // namespace
