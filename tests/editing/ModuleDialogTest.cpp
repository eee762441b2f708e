// The module communication settings window against the simulated unit (a KT410 at 1, a KT610 at 2).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "Global.h"
#include "GuiTestSupport.h"
#include "MessageBoxes.h"
#include "RecordingHost.h"
#include "SimulatedLink.h"
#include "TavoSession.h"
#include "wConfigModule.h"

namespace {

// Indices into window.cmdBoutons.
constexpr int kCancel = 0;
constexpr int kApply = 1;
constexpr int kOk = 2;

// The session on the simulated unit, unit number 1 chosen, ready before the window opens.
struct SessionOnUnit {
    // The session takes over the unit's link, which needs unit to be built first, as the member
    // order provides.
    SessionOnUnit() : session(unit.TakeLink()) {
        unit.Configure(session.Link());
        session.SetUnit(UnitNumber::FromInt(1));
        // Preset so the tests can check that the window puts the prompt back after its exchanges.
        host.panels["Prompt"] = "Vigil";
    }

    PrivateDataDirectory data;
    SimulatedLink unit;
    TavoSession session;
    RecordingHost host;
};

// Base classes are built before members, so the session and host already exist when window is
// constructed from them.
class ModuleDialog : public ::testing::Test, protected SessionOnUnit {
protected:
    ModuleDialog() {
        // No box is shown: each question's text is recorded and the preset answer returned; the
        // destructor restores the earlier handler.
        previousQuestions_ = SetMsgBoxHandler([this](const MsgBoxRequest& request) {
            asked << request.text;
            return answer;
        });
    }
    ~ModuleDialog() override { SetMsgBoxHandler(previousQuestions_); }

    // Clicks and waits until the window's exchanges are over.
    void choose(QListWidget* list, int row) {
        list->setCurrentRow(row);
        waitIdle();
    }
    void click(int button) {
        QTest::mouseClick(window.cmdBoutons[button], Qt::LeftButton);
        waitIdle();
    }
    void waitIdle() {
        // Waits up to 15 seconds; a failure here aborts only this helper, not the calling test.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.Busy(); }, 15000));
    }

    // Settings count as enabled only when the frame, Apply and OK are all enabled.
    bool settingsEnabled() const {
        return window.frmFrames[1]->isEnabled() && window.cmdBoutons[kApply]->isEnabled() &&
               window.cmdBoutons[kOk]->isEnabled();
    }
    ModuleSettings unitSettings(int module) {
        ModuleSettings settings;
        unit.sim.WithUnit([&](VigilUnit& u) { settings = u.Bus().Settings(module); });
        return settings;
    }

    MessageRecorder messages;
    QStringList asked;
    MsgAnswer answer = MsgAnswer::No;
    wConfigModule window{session, host};

private:
    MsgBoxHandler previousQuestions_;
};

TEST_F(ModuleDialog, OpensOnAllModulesWithNothingToSet) {
    window.show();
    EXPECT_EQ(window.windowTitle(), GetText("4000"));
    // One row more than the 64 slave numbers: row 0 is a bracketed text, so a row index equals the
    // module number.
    ASSERT_EQ(window.lstModNum->count(), 65);
    EXPECT_EQ(window.lstModNum->item(0)->text(), "<" + GetText("16") + ">");
    EXPECT_EQ(window.lstModNum->currentRow(), 0);
    EXPECT_EQ(window.lstSlave->count(), 64);
    EXPECT_EQ(window.lstBauds->count(), 5);
    EXPECT_EQ(window.lstBusCtl->item(3)->text(), GetText("4304"));
    EXPECT_FALSE(settingsEnabled());
    // Opening the window sends no command to the unit.
    EXPECT_TRUE(unit.sim.Commands().empty());
}

TEST_F(ModuleDialog, EachKindOfModuleShowsWhatItHas) {
    unit.sim.SetDetectedType(5, 4);  // a 12I
    window.show();
    struct Case {
        int module;
        const char* typeName;
        bool settable;
        bool acknowledgement;
    };
    const Case cases[] = {
        {1, "KT410", true, true},   {2, "KT610", true, false},  {5, "12I", false, false},
        {7, "-----", false, false}, {0, "-----", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module);
        choose(window.lstModNum, c.module);
        EXPECT_EQ(window.txtModType->text(), c.typeName);
        EXPECT_EQ(settingsEnabled(), c.settable);
        EXPECT_EQ(window.frmAcquit->isVisible(), c.acknowledgement);
        // A slave number n sits at row n - 1; modules that cannot be set leave every list
        // unselected.
        EXPECT_EQ(window.lstSlave->currentRow(), c.settable ? c.module - 1 : -1);
        // Row 3 is the fourth speed of the table, 9600.
        EXPECT_EQ(window.lstBauds->currentRow(), c.settable ? 3 : -1);  // 9600
        EXPECT_EQ(window.lstBusCtl->currentRow(), c.settable ? 0 : -1);
        // The prompt is back after every choice, while the history below shows text 10111 was
        // shown in between.
        EXPECT_EQ(host.panels["Prompt"], "Vigil");
    }
    EXPECT_TRUE(host.panelHistory.contains("Prompt=" + GetText("10111")));
}

// Apply with a new slave number moves the module list there and reads the module again.
TEST_F(ModuleDialog, ApplyWithANewSlaveNumberFollowsTheModule) {
    window.show();
    choose(window.lstModNum, 2);
    window.lstSlave->setCurrentRow(8);  // slave 9
    window.lstBauds->setCurrentRow(4);  // 19200
    click(kApply);
    // The module list follows the module to its new slave number.
    EXPECT_EQ(window.lstModNum->currentRow(), 9);
    EXPECT_EQ(window.Module(), 9);
    EXPECT_EQ(window.txtModType->text(), "KT610");
    // 255 is the code of 19200, the speed chosen at row 4.
    EXPECT_EQ(window.Fields(), (ModuleCommFields{0, 255, 0, 9, 0}));
    EXPECT_EQ(window.lstSlave->currentRow(), 8);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(unitSettings(9).speedCode, 255);
}

TEST_F(ModuleDialog, SpeedCodeOutsideTheListAndReservedWordAreWrittenBackAsRead) {
    ModuleSettings earlier;
    earlier.speedCode = 250;
    earlier.reserved = 7;
    earlier.acknowledgement = 1;
    unit.sim.WithUnit([&](VigilUnit& u) { u.Bus().SetSettings(1, earlier); });
    window.show();
    choose(window.lstModNum, 1);
    // Code 250 matches no row, so no speed is selected, yet it is written back unchanged.
    EXPECT_EQ(window.lstBauds->currentRow(), -1);
    EXPECT_TRUE(window.chkAcquit->isChecked());
    window.lstBusCtl->setCurrentRow(2);
    // Unchecks the option, so acknowledgement 0 is written.
    ClickOption(window.chkAcquit);
    click(kApply);
    const ModuleSettings now = unitSettings(1);
    EXPECT_EQ(now.speedCode, 250);
    EXPECT_EQ(now.reserved, 7);
    EXPECT_EQ(now.busController, 2);
    EXPECT_EQ(now.acknowledgement, 0);
}

// OK waits for command 39 as Apply does: a module that did not take its settings is told, and the
// window stays.
TEST_F(ModuleDialog, OkReportsAFailingCommand39AndStays) {
    window.show();
    choose(window.lstModNum, 1);
    // The fault is set after the module was read, so only the store meets it.
    unit.sim.SetFault("busy-forever");
    click(kOk);
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, GetText("10100"));
    EXPECT_EQ(messages.messages[0].icon, QMessageBox::Warning);

    unit.sim.ClearFaults();
    click(kOk);
    EXPECT_FALSE(window.isVisible());
    // The second OK closes the window and adds no message.
    EXPECT_EQ(messages.messages.size(), 1u);
}

TEST_F(ModuleDialog, MovingOntoAnotherModulesNumberNeedsConfirmation) {
    window.show();
    choose(window.lstModNum, 1);
    window.lstSlave->setCurrentRow(1);  // slave 2: the KT610 answers there
    unit.sim.ClearCommands();
    answer = MsgAnswer::No;
    click(kApply);
    EXPECT_EQ(asked, QStringList{GetText("4205")});
    // Answering No keeps the window on module 1; only the detection at 2 went out.
    EXPECT_EQ(unit.CommandCodes(), std::vector<int>{52});  // the detection at 2, nothing written
    EXPECT_EQ(window.Module(), 1);

    answer = MsgAnswer::Yes;
    // The question is asked again; with Yes the type 1 module moves to 2 and the list follows it.
    click(kApply);
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(window.Module(), 2);
    EXPECT_EQ(window.txtModType->text(), "KT410");
}

TEST_F(ModuleDialog, CancelSendsNothing) {
    window.show();
    choose(window.lstModNum, 2);
    window.lstSlave->setCurrentRow(20);
    unit.sim.ClearCommands();
    unit.sim.ClearRequests();
    // No waitIdle is needed: Cancel sends nothing, as the empty request list shows.
    QTest::mouseClick(window.cmdBoutons[kCancel], Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(unit.sim.Requests().empty());
}

}  // namespace
