// The module status panel on the offscreen platform, against the simulated unit.
#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include "Global.h"
#include "LampShape.h"
#include "WindowOnSimulator.h"
#include "wEtatModule.h"

namespace {

class EtatModuleWindow : public WindowOnSimulator {
protected:
    // Shows the panel and waits until its worker is no longer busy.
    std::unique_ptr<wEtatModule> open() {
        auto window = std::make_unique<wEtatModule>(*session, host);
        window->show();
        EXPECT_TRUE(waitIdle(*window));
        return window;
    }
    // Picks module `module` (0: all) and waits for its detection and first poll.
    void pick(wEtatModule& window, int module) {
        // Row 0 is "all modules" and row n is module n; changing the row starts detection and the
        // first poll.
        window.lstModNum->setCurrentRow(module);
        ASSERT_TRUE(waitIdle(window));
    }
    // The items of the popup shown for the lamp, by number.
    static std::vector<int> popupItems(wEtatModule& window, int lamp) {
        // Opens the popup for the lamp as a mouse press would, records which of items 1 to 8 are
        // visible, and then closes the popup.
        window.lblVoyant_MouseDown(lamp);
        std::vector<int> items;
        for (int i = 1; i <= 8; ++i)
            if (window.mnuModuleActiVoie[i]->isVisible())
                items.push_back(i);
        window.mnuModulePopup->hide();
        return items;
    }
    static std::vector<int> shownLamps(const wEtatModule& window) {
        std::vector<int> lamps;
        for (int i = 0; i < 24; ++i)
            if (!window.shpVoyant[i]->isHidden())
                lamps.push_back(i);
        return lamps;
    }
};

// 65 rows: "all" plus modules 1 to 64. Until a module is picked no lamp shows and only the blink
// timer runs. The horn is yellow because its state is not known yet.
TEST_F(EtatModuleWindow, OpensOnAllModulesWithoutLampsOrPolling) {
    auto window = open();
    ASSERT_EQ(window->lstModNum->count(), 65);
    EXPECT_EQ(window->lstModNum->item(0)->text(), "<" + GetText("16") + ">");
    EXPECT_EQ(window->lstModNum->item(64)->text(), "64");
    EXPECT_EQ(window->windowTitle(), GetText("1200"));
    EXPECT_TRUE(shownLamps(*window).empty());
    EXPECT_FALSE(window->tmrPoll->isActive());
    EXPECT_TRUE(window->tmrClign->isActive());
    for (int i = 1; i <= 6; ++i) EXPECT_TRUE(window->cmdBoutons[i]->isEnabled()) << i;
    EXPECT_EQ(window->lblModType[0]->text(), "-----");
    EXPECT_EQ(window->lblModType[1]->text(), "-----");
    EXPECT_EQ(window->shpKlaxon->colour(), LampColour::Yellow) << "horn state unknown";
    EXPECT_TRUE(boxes.empty());
    bool found = false;
    EXPECT_EQ(window->mnuModuleActiVoie[7]->text(), MenuCaption("mnuModuleActiVoie7", &found));
    EXPECT_TRUE(found);
}

TEST_F(EtatModuleWindow, ButtonsForAllModulesGoWithModuleZero) {
    auto window = open();
    sim.ClearCommands();
    // Each of the six buttons sends one command with module 0, in the order listed below.
    for (int i = 1; i <= 6; ++i) QTest::mouseClick(window->cmdBoutons[i], Qt::LeftButton);
    ASSERT_TRUE(waitIdle(*window));
    EXPECT_EQ(commands(), (std::vector<std::vector<int>>{{0, 0, 0, 0, 0, 0},
                                                         {1, 0, 0, 2, 0, 0},
                                                         {1, 0, 0, 1, 0, 0},
                                                         {2, 0, 0, 1, 0, 0},
                                                         {2, 0, 0, 0, 0, 0},
                                                         {1, 0, 0, 3, 0, 0}}));
    EXPECT_TRUE(boxes.empty());
}

// A 12-channel module uses only the even lamps, with channel n on lamp 2(n - 1), so channel 7 is
// on lamp 12. lblModType[0] is the configured type and lblModType[1] the detected one.
TEST_F(EtatModuleWindow, AModulesLampsAndHornOn12Channels) {
    sim.SetLamp(2, 7, 1);
    sim.SetHorn(2, true);
    auto window = open();
    pick(*window, 2);
    EXPECT_EQ(window->lblModType[0]->text(), "KT610");
    EXPECT_EQ(window->lblModType[1]->text(), "KT610");
    EXPECT_EQ(shownLamps(*window), (std::vector<int>{0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22}));
    EXPECT_EQ(window->Status().LampCode(7), 1);
    EXPECT_EQ(window->shpVoyant[12]->colour(), LampColour::Red) << "channel 7 shows on lamp 12";
    EXPECT_EQ(window->shpVoyant[0]->colour(), LampColour::Grey);
    EXPECT_EQ(window->shpKlaxon->colour(), LampColour::Red);
    EXPECT_TRUE(window->tmrPoll->isActive());
    for (int i = 1; i <= 6; ++i) EXPECT_TRUE(window->cmdBoutons[i]->isEnabled()) << i;
    for (int lamp = 0; lamp < 24; lamp += 2)
        EXPECT_EQ(window->lblVoyant[lamp]->text(),
                  ModuleStatus::ChannelCaption(session->Configuration(), 2, lamp / 2 + 1));

    // The prompt said what went on, then came back, then the poll cleared it.
    ASSERT_GE(host.prompts.size(), 3);
    EXPECT_EQ(host.prompts[0], GetText("10111"));
    EXPECT_EQ(host.prompts[1], "before");
    EXPECT_EQ(host.prompts.last(), "");

    // Calling the timer slot directly starts one more poll, which shows the lamp and horn going
    // back to grey.
    sim.SetHorn(2, false);
    sim.SetLamp(2, 7, 0);
    window->tmrPoll_Timer();
    ASSERT_TRUE(waitIdle(*window));
    EXPECT_EQ(window->shpVoyant[12]->colour(), LampColour::Grey);
    EXPECT_EQ(window->shpKlaxon->colour(), LampColour::Grey);
}

// The blink timer is stopped so that only the direct calls below step the blink. A lamp with code
// 2 is red in exactly one step out of four, and the unknown code 7 stays yellow.
TEST_F(EtatModuleWindow, LampsBlinkFromTheirStoredCodes) {
    sim.SetLamp(1, 1, 2);  // flash
    sim.SetLamp(1, 2, 7);  // a code the panel does not know
    auto window = open();
    pick(*window, 1);
    ASSERT_EQ(shownLamps(*window).size(), 24u);
    window->tmrClign->stop();
    std::vector<LampColour> flash;
    for (int i = 0; i < 4; ++i) {
        window->tmrClign_Timer();
        flash.push_back(window->shpVoyant[0]->colour());
        EXPECT_EQ(window->shpVoyant[1]->colour(), LampColour::Yellow);
    }
    EXPECT_EQ(std::count(flash.begin(), flash.end(), LampColour::Red), 1) << "lit one tick in four";
}

// On KT410 module 1 each lamp holds one channel, so lamp 4 is channel 5. The chosen forcing is
// only stored, and it goes out as the first command of the next poll. After that the unit's lamp
// code is 4 and nothing is pending any more.
TEST_F(EtatModuleWindow, ForcingChosenInThePopupReachesTheUnitOnTheNextPoll) {
    auto window = open();
    pick(*window, 1);  // KT410
    EXPECT_EQ(popupItems(*window, 4), (std::vector<int>{4, 5, 6, 7, 8}));
    EXPECT_TRUE(window->mnuModuleSep->isVisible());
    EXPECT_EQ(window->PopupChannel(), 5);
    sim.ClearCommands();
    window->lblVoyant_MouseDown(4);
    window->mnuModuleActiVoie[7]->trigger();  // slow blink
    window->mnuModulePopup->hide();
    EXPECT_TRUE(commands().empty()) << "nothing before the next poll";
    window->tmrPoll_Timer();
    ASSERT_TRUE(waitIdle(*window));
    ASSERT_FALSE(commands().empty());
    EXPECT_EQ(commands()[0], (std::vector<int>{6, 1, 5, 4, 1, 0}));
    EXPECT_EQ(sim.Lamp(1, 5), 4);
    EXPECT_FALSE(window->Status().PendingForcing());
}

// On the 6I6O module, channel 4 (lamp 6) offers only Cancel with no separator, channel 7 (lamp 12)
// offers items 4 and 5, and the six buttons are disabled.
TEST_F(EtatModuleWindow, PopupItemsOfASixInSixOutModule) {
    auto window = open();
    pick(*window, 3);  // 6I6O: 12 channels on the even lamps
    EXPECT_EQ(popupItems(*window, 6), std::vector<int>{}) << "channel 4: only Abandon";
    EXPECT_FALSE(window->mnuModuleSep->isVisible());
    EXPECT_TRUE(window->mnuModuleCancel->isVisible());
    EXPECT_EQ(popupItems(*window, 12), (std::vector<int>{4, 5})) << "channel 7";
    for (int i = 1; i <= 6; ++i) EXPECT_FALSE(window->cmdBoutons[i]->isEnabled()) << i;
}

TEST_F(EtatModuleWindow, AnIoCardConfiguredAsTwelveOutputs) {
    // The unit detects type 8 at module 5. The detected label reads "IO" and the configured label
    // reads "12O", so 12 lamps are shown.
    sim.SetDetectedType(5, 8);
    auto window = open();
    pick(*window, 5);
    EXPECT_EQ(window->lblModType[1]->text(), "IO");
    EXPECT_EQ(window->lblModType[0]->text(), "12O");
    EXPECT_EQ(shownLamps(*window).size(), 12u);
    for (int lamp : {0, 10, 22}) EXPECT_EQ(popupItems(*window, lamp), (std::vector<int>{4, 5})) << lamp;
    sim.ClearCommands();
    // Lamp 2 is channel 2 here, and item 5 sends command 6 for module 5, channel 2.
    window->lblVoyant_MouseDown(2);
    window->mnuModuleActiVoie[5]->trigger();
    window->tmrPoll_Timer();
    ASSERT_TRUE(waitIdle(*window));
    ASSERT_FALSE(commands().empty());
    EXPECT_EQ(commands()[0], (std::vector<int>{6, 5, 2, 1, 5, 0})) << "the type byte is the substituted type";
}

// Picking module 2 drops the forcing chosen on module 1: no command 6 is sent and neither unit
// lamp changes.
TEST_F(EtatModuleWindow, PickingAnotherModuleClearsAPendingForcing) {
    auto window = open();
    pick(*window, 1);
    window->lblVoyant_MouseDown(2);
    window->mnuModuleActiVoie[5]->trigger();  // on, channel 3 of module 1
    window->mnuModulePopup->hide();
    pick(*window, 2);
    window->tmrPoll_Timer();
    ASSERT_TRUE(waitIdle(*window));
    for (const auto& c : commands()) EXPECT_NE(c[0], 6) << "no forcing went out";
    EXPECT_EQ(sim.Lamp(1, 3), 0);
    EXPECT_EQ(sim.Lamp(2, 3), 0);
}

TEST_F(EtatModuleWindow, FailedDetectionShowsQuestionMarks) {
    auto window = open();
    sim.SetFault("silent");
    pick(*window, 1);
    EXPECT_EQ(window->lblModType[1]->text(), "?????");
    EXPECT_EQ(window->lblModType[0]->text(), "KT410");
    EXPECT_TRUE(shownLamps(*window).empty());
    EXPECT_FALSE(window->tmrPoll->isActive());
    EXPECT_EQ(host.PanelText("Prompt"), "before");
}

TEST_F(EtatModuleWindow, SilentUnitAsksRetryOrCancelOnceAndNoPollRunsMeanwhile) {
    auto window = open();
    pick(*window, 1);
    sim.SetFault("silent");
    bool busyDuringBox = true;
    // The timer slot called while the box is up must not start a poll, which Busy() shows as
    // false.
    whileBoxShown = [&] {
        window->tmrPoll_Timer();  // the timer ticks while the question is up
        busyDuringBox = window->Busy();
    };
    answers = {MsgAnswer::Cancel};
    window->tmrPoll_Timer();
    ASSERT_TRUE(waitIdle(*window));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, GetText("10100"));
    EXPECT_EQ(boxes[0].buttons, MsgButtons::RetryCancel);
    EXPECT_EQ(boxes[0].icon, MsgIcon::Exclamation);
    EXPECT_FALSE(busyDuringBox) << "no poll started while the question was shown";
    EXPECT_FALSE(window->tmrPoll->isActive()) << "Cancel stops the polling";
    EXPECT_EQ(host.PanelText("Prompt"), GetText("10100"));
    // After Cancel every lamp goes yellow, like the unknown horn state.
    for (int i = 0; i < 24; ++i) EXPECT_EQ(window->shpVoyant[i]->colour(), LampColour::Yellow) << i;
}

TEST_F(EtatModuleWindow, RetryKeepsPolling) {
    auto window = open();
    pick(*window, 1);
    // Only one exchange goes unanswered, so after Retry the next poll succeeds and no second box
    // appears.
    sim.SetFault("silent,count=1");
    answers = {MsgAnswer::Retry};
    window->tmrPoll_Timer();
    ASSERT_TRUE(waitIdle(*window));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(window->tmrPoll->isActive());
    window->tmrPoll_Timer();
    ASSERT_TRUE(waitIdle(*window));
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(window->Status().LampCode(1), 0);
}

TEST_F(EtatModuleWindow, AFailedButtonCommandIsShown) {
    auto window = open();
    sim.SetFault("silent");
    QTest::mouseClick(window->cmdBoutons[1], Qt::LeftButton);
    ASSERT_TRUE(waitIdle(*window));
    ASSERT_EQ(boxes.size(), 1u);
    // A failing button command shows an OK-only box with " (1)" added to the text.
    EXPECT_EQ(boxes[0].text, GetText("10100") + " (1)");
    EXPECT_EQ(boxes[0].buttons, MsgButtons::OkOnly);
}

TEST_F(EtatModuleWindow, StaysPaintedAndClosesOnlyOnceTheExchangeIsBack) {
    auto window = open();
    // The gate holds the worker in the wait of command 52 for module 1, so detection stays in
    // progress. The probe timer proves that the window's event loop keeps running meanwhile.
    gate.HoldWhen(lastCommandIs(52, 1));  // the detection of module 1 does not end
    window->lstModNum->setCurrentRow(1);
    ASSERT_TRUE(waitFor([&] { return gate.Held(); }));
    // The window's thread goes on: the blink keeps ticking and the close button is heard.
    QTimer probe;
    bool ticked = false;
    QObject::connect(&probe, &QTimer::timeout, [&] { ticked = true; });
    probe.start(10);
    ASSERT_TRUE(waitFor([&] { return ticked; }));
    EXPECT_TRUE(gate.Held());
    // Button 0 stops the blink at once, but the window only hides once the held exchange returns
    // after gate.Open().
    QTest::mouseClick(window->cmdBoutons[0], Qt::LeftButton);
    EXPECT_TRUE(window->isVisible()) << "waits for the detection";
    EXPECT_FALSE(window->tmrClign->isActive());
    gate.Open();
    ASSERT_TRUE(waitFor([&] { return !window->isVisible(); }));
    EXPECT_EQ(host.PanelText("Prompt"), "before");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(EtatModuleWindow, ClosingRestoresThePrompt) {
    auto window = open();
    pick(*window, 1);
    EXPECT_EQ(host.PanelText("Prompt"), "");
    // With no exchange in progress, Escape closes at once, restores the prompt and stops polling.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(host.PanelText("Prompt"), "before");
    EXPECT_FALSE(window->tmrPoll->isActive());
}

}  // namespace
