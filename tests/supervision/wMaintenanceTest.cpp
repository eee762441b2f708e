// The maintenance dialog on the offscreen platform, against the simulated unit.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include "Global.h"
#include "ScopedTimeZone.h"
#include "WindowOnSimulator.h"
#include "wMaintenance.h"

namespace {

// Drives the maintenance dialog against the simulated unit: its clock display and editable date
// fields, setting the unit's clock, the two resets, bus polling off and on, and closing while a
// command is pending. fields builds the six values in the dialog's order, day, month, year, hour,
// minute, second, while clock writes reach the unit as year, month, day, hour, minute, second. The
// fixture's open, click and tick each wait until the window is idle, and tick calls the read
// timer's slot directly instead of waiting for the timer.
ClockFields fields(int day, int month, int year, int hour, int minute, int second) {
    ClockFields f;
    f.values = {day, month, year, hour, minute, second};
    return f;
}

class MaintenanceWindow : public WindowOnSimulator {
protected:
    std::unique_ptr<wMaintenance> open() {
        auto window = std::make_unique<wMaintenance>(*session);
        window->show();
        // Waits for the first reads so the clock, version and polling state are shown before any
        // check.
        EXPECT_TRUE(waitIdle(*window));
        return window;
    }
    void click(wMaintenance& window, int button) {
        QTest::mouseClick(window.cmdBoutons[button], Qt::LeftButton);
        ASSERT_TRUE(waitIdle(window));
    }
    void tick(wMaintenance& window) {
        // Calling the slot directly gives exactly one read per tick, independent of timing.
        window.tmrRead_Timer();
        ASSERT_TRUE(waitIdle(window));
    }
    static QString format() { return GetText("1618"); }
    // Picks the function-16 requests at address 4106, the clock writes checked below.
    std::vector<SimRequest> clockWrites() const {
        std::vector<SimRequest> writes;
        for (const SimRequest& r : sim.Requests())
            if (r.function == 16 && r.address == 4106)
                writes.push_back(r);
        return writes;
    }
};

TEST_F(MaintenanceWindow, OpensWithTheUnitsClockVersionAndPolling) {
    ASSERT_TRUE(sim.SetClock({2008, 3, 5, 9, 7, 3}));
    auto window = open();
    EXPECT_EQ(window->windowTitle(), GetText("1600"));
    EXPECT_EQ(window->tbsTabs->tabText(0), GetText("1640"));
    EXPECT_EQ(window->tbsTabs->tabText(1), GetText("1630"));
    // Only the prefix up to the tens of seconds is compared, since seconds may advance before the
    // read.
    EXPECT_TRUE(window->lblCurrDate->text().startsWith("05/03/2008 09:07:0"))
        << window->lblCurrDate->text().toStdString();
    const ClockFields shown = window->Fields();
    // Seconds are left out for the same reason.
    EXPECT_EQ(std::vector<int>(shown.values.begin(), shown.values.begin() + 5),
              (std::vector<int>{5, 3, 2008, 9, 7}));
    EXPECT_EQ(window->lblVersion[0]->text(), "3.12");
    // The version date is formatted with text 1618.
    EXPECT_EQ(window->lblVersion[1]->text(), QDateTime(QDate(2007, 6, 15), QTime(0, 0)).toString(format()));
    EXPECT_EQ(window->chkBusPolling->checkState(), Qt::Checked);
    EXPECT_TRUE(window->tmrRead->isActive());
    const QStringList letters = ClockFields::Letters(GetText("1619"));
    // Each field's label is one letter taken from text 1619 by ClockFields::Letters.
    for (int f = 0; f < 6; ++f) EXPECT_EQ(window->lblDate[f]->text(), letters[f]);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MaintenanceWindow, AClockWithoutDateIsShownSoAndReportedOnce) {
    sim.LoseClock();
    auto window = open();
    EXPECT_TRUE(window->isVisible()) << "the dialog is where the clock gets set";
    EXPECT_EQ(window->lblCurrDate->text(), "\?\?/\?\?/\?\?\?\? \?\?:\?\?:\?\?");
    EXPECT_EQ(window->Fields().values, ClockFields().values) << "nothing to copy into the fields";
    tick(*window);
    tick(*window);
    // Two ticks but one box: the missing clock is reported once.
    ASSERT_EQ(boxes.size(), 1u) << "reported once, not every second";
    EXPECT_EQ(boxes[0].text, GetText("1615"));

    window->setFields(fields(5, 3, 2008, 9, 7, 3));
    // Button 2 writes the fields; the next read shows the time set, and no new box appears.
    click(*window, 2);
    tick(*window);
    EXPECT_TRUE(window->lblCurrDate->text().startsWith("05/03/2008 09:07:0"));
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(MaintenanceWindow, WritingTheFields) {
    auto window = open();
    window->setFields(fields(5, 3, 2008, 9, 7, 3));
    click(*window, 2);
    ASSERT_EQ(clockWrites().size(), 1u);
    // The write sends the year first, then month, day, hour, minute, second; 29 February of a leap
    // year is accepted.
    EXPECT_EQ(clockWrites()[0].values, (std::vector<uint16_t>{2008, 3, 5, 9, 7, 3}));
    window->setFields(fields(29, 2, 2008, 12, 0, 0));
    click(*window, 2);
    ASSERT_EQ(clockWrites().size(), 2u);
    EXPECT_EQ(clockWrites()[1].values, (std::vector<uint16_t>{2008, 2, 29, 12, 0, 0}));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MaintenanceWindow, AnImpossibleDateIsRefusedAndNothingWritten) {
    auto window = open();
    // 29 February of a non-leap year and 31 April are each refused with one exclamation box, and
    // nothing is written.
    for (const ClockFields& f : {fields(29, 2, 2009, 12, 0, 0), fields(31, 4, 2008, 0, 0, 0)}) {
        boxes.clear();
        window->setFields(f);
        click(*window, 2);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, GetText("1617"));
        EXPECT_EQ(boxes[0].icon, MsgIcon::Exclamation);
    }
    EXPECT_TRUE(clockWrites().empty());
}

TEST_F(MaintenanceWindow, SetsTheHourThatTheLocalClockSkips) {
    ScopedTimeZone paris("Europe/Paris");
    // Without the zone data the test fails with this message instead of testing nothing.
    ASSERT_TRUE(LocalTimeSkipsTheParisGap()) << "the zone data of Europe/Paris is missing (package tzdata)";
    auto window = open();
    // The fields name an hour inside the zone's spring gap; it is written and read back as given,
    // not shifted by the local clock.
    window->setFields(fields(29, 3, 2026, 2, 30, 0));
    click(*window, 2);
    EXPECT_TRUE(boxes.empty());
    tick(*window);
    EXPECT_TRUE(window->lblCurrDate->text().startsWith("29/03/2026 02:30:0"))
        << window->lblCurrDate->text().toStdString();
}

TEST_F(MaintenanceWindow, PcTimeFillsTheFields) {
    auto window = open();
    const QDateTime before = UnitClockNow();
    // Button 1 copies the current time, so the fields must fall between before and after.
    click(*window, 1);
    const QDateTime after = UnitClockNow();
    const QDateTime shown = window->Fields().Time();
    EXPECT_GE(shown, before);
    EXPECT_LE(shown, after);
}

TEST_F(MaintenanceWindow, CounterResetAsksFirst) {
    auto window = open();
    sim.ClearCommands();
    answers = {MsgAnswer::No};
    click(*window, 3);
    ASSERT_EQ(boxes.size(), 1u);
    // The question joins the button caption and text 10110; No sends nothing, and Yes sends
    // command 51 followed by five zeros.
    EXPECT_EQ(boxes[0].text, window->cmdBoutons[3]->text() + "\n" + GetText("10110"));
    EXPECT_EQ(boxes[0].buttons, MsgButtons::YesNo);
    EXPECT_TRUE(commands().empty());
    answers = {MsgAnswer::Yes};
    click(*window, 3);
    EXPECT_EQ(commands(), (std::vector<std::vector<int>>{{51, 0, 0, 0, 0, 0}}));
}

TEST_F(MaintenanceWindow, TotalResetAsksWithWhatItDoesAndCancelFirst) {
    auto window = open();
    sim.ClearCommands();
    // With answers empty the box's default, Cancel, applies, so nothing is sent.
    click(*window, 4);  // the default answer: Cancel
    ASSERT_EQ(boxes.size(), 1u);
    // Text 1680 marks its line breaks with '|', turned into newlines for the box.
    EXPECT_EQ(boxes[0].text, GetText("1680").replace('|', '\n'));
    EXPECT_TRUE(boxes[0].text.contains('\n'));
    EXPECT_EQ(boxes[0].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(boxes[0].defaultAnswer, MsgAnswer::Cancel);
    EXPECT_TRUE(commands().empty());
    answers = {MsgAnswer::Ok};
    click(*window, 4);
    EXPECT_EQ(commands(), (std::vector<std::vector<int>>{{1, 0, 0, 0, 0, 0}}));
}

TEST_F(MaintenanceWindow, BusPollingOffAndOnShowAtTheNextRead) {
    auto window = open();
    click(*window, 5);
    // Button 5 turns polling off on the unit at once, but the check box follows only at the next
    // read; button 6 turns it back on.
    EXPECT_FALSE(sim.Polling());
    tick(*window);
    EXPECT_EQ(window->chkBusPolling->checkState(), Qt::Unchecked);
    click(*window, 6);
    tick(*window);
    EXPECT_EQ(window->chkBusPolling->checkState(), Qt::Checked);
}

TEST_F(MaintenanceWindow, FailedStatusReadShowsPollingGrey) {
    auto window = open();
    // Only address 1 goes silent: the polling box turns partly checked while the clock still
    // shows; with every read silent the date is cleared, and no box is shown either way.
    sim.SetFault("silent,address=1");
    tick(*window);
    EXPECT_EQ(window->chkBusPolling->checkState(), Qt::PartiallyChecked) << "grey, not cleared";
    EXPECT_FALSE(window->lblCurrDate->text().isEmpty()) << "the clock still answered";
    sim.SetFault("silent");
    tick(*window);
    EXPECT_EQ(window->lblCurrDate->text(), "");
    EXPECT_TRUE(boxes.empty()) << "a silent read is shown, not reported";
}

TEST_F(MaintenanceWindow, AFailedCommandIsShown) {
    auto window = open();
    sim.SetFault("silent");
    click(*window, 5);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, GetText("10100") + " (1)");
    EXPECT_EQ(boxes[0].icon, MsgIcon::Critical);
}

TEST_F(MaintenanceWindow, OnlyDigitsReachADateField) {
    auto window = open();
    window->txtDate[2]->setValue(2000);
    window->txtDate[2]->selectAll();
    // Letters and signs typed are dropped, leaving the digits 2, 0, 1 and 2.
    QTest::keyClicks(window->txtDate[2], "2x0-1 2");
    EXPECT_EQ(window->txtDate[2]->text(), "2012");
}

TEST_F(MaintenanceWindow, ClosesOnceTheCommandInProgressIsBack) {
    auto window = open();
    // The gate holds every request, so the reset started by button 3 stays pending.
    gate.HoldWhen([] { return true; });
    QTest::mouseClick(window->cmdBoutons[3], Qt::LeftButton);  // Yes: the counters reset waits
    ASSERT_TRUE(waitFor([&] { return gate.Held(); }));
    QTest::mouseClick(window->cmdBoutons[0], Qt::LeftButton);
    // Closing while the reset is pending keeps the window and stops the read timer; the window
    // hides once the gate opens and the command is back.
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->tmrRead->isActive());
    gate.Open();
    ASSERT_TRUE(waitFor([&] { return !window->isVisible(); }));
    EXPECT_TRUE(boxes.size() == 1u) << "only the question, no failure";
}

}  // namespace
