// The configuration editor's window on the offscreen platform: what enables the Apply buttons, the
// keyboard of the code boxes, the focus, the shared lists moving between pages, the 80/40-column
// boxes, the confirmations, OK, Cancel and the remembered tab.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTemporaryFile>
#include <QTest>
#include <QTreeWidget>
#include <deque>
#include <functional>

#include "EditingTestImage.h"
#include "GeneralSettings.h"
#include "Global.h"
#include "GuiTestSupport.h"
#include "ImageDiff.h"
#include "MessageBoxes.h"
#include "TypeText.h"
#include "UnitText.h"
#include "VigilMemClass.h"
#include "wConfigGest.h"

namespace {

// Fixture for the configuration editor window. Each test gets its own image, message recorder and
// beep counter, and a message box handler that records every question and answers it from a queue
// the test fills.
class ConfigGestDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // Stores tab 0, which the editor treats as out of range. Every dialog therefore opens on
        // page 1 unless a test stores another tab first.
        GeneralSettings::WriteConfigTab(0);
        // The handler captures this, so it must not outlive the fixture; TearDown puts the
        // previous handler back.
        previousMsgBox_ = SetMsgBoxHandler([this](const MsgBoxRequest& request) {
            // Requests with only an OK button are answered Ok at once and never appear in
            // questions, so questions holds only real choices.
            if (request.buttons == MsgButtons::OkOnly)
                return MsgAnswer::Ok;
            questions.push_back(request);
            // A question the test did not plan for is declined, so nothing is deleted by accident.
            if (answers.empty())
                return MsgAnswer::Cancel;
            // Answers are used in order, one per question.
            const MsgAnswer answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
    void TearDown() override { SetMsgBoxHandler(previousMsgBox_); }

    // Builds the editor over the fixture's image and shows it. Processing events once lets
    // show-time work finish before the test looks: shared lists are placed and focus is set. The
    // returned pointer owns the dialog, which is destroyed when it leaves scope.
    std::unique_ptr<wConfigGest> open() {
        auto dialog = std::make_unique<wConfigGest>(image);
        dialog->show();
        QApplication::processEvents();
        return dialog;
    }

    // Checks the direct parent only, because the shared lists are reparented into placeholder
    // widgets. Use isAncestorOf to test a deeper page.
    static bool inPlacement(QWidget* control, QWidget* placement) {
        return control->parentWidget() == placement;
    }

    // The four Apply buttons as "G2 45 58" flags: global, page 2, page 4, page 5.
    static QString applyButtons(const wConfigGest& d) {
        // Reads cmdButtons indexes 2, 3, 5 and 8. For example, when only the page 2 button is
        // enabled the result is "-2--", and after a successful page 2 apply it becomes "G---".
        return QString("%1%2%3%4")
            .arg(d.cmdButtons[2]->isEnabled() ? "G" : "-")
            .arg(d.cmdButtons[3]->isEnabled() ? "2" : "-")
            .arg(d.cmdButtons[5]->isEnabled() ? "4" : "-")
            .arg(d.cmdButtons[8]->isEnabled() ? "5" : "-");
    }

    // A fresh image per test; tests may change it before open(), and the dialog writes back into
    // this same object.
    VigilMemClass image = EditingTestImage();
    MessageRecorder recorder;
    BeepCounter beeps;
    std::vector<MsgBoxRequest> questions;
    std::deque<MsgAnswer> answers;

private:
    MsgBoxHandler previousMsgBox_;
};

// The stored tab is 0, so page 1 is shown; tab index 2 carries text 2300. Row 0 of the module list
// is the bracketed placeholder, so row n names module n, as "02 : KT610" at row 2 shows.
TEST_F(ConfigGestDialog, OpeningShowsTheImage) {
    auto d = open();
    EXPECT_EQ(d->ShownPage(), 1);
    EXPECT_EQ(d->windowTitle(), GetText("2000"));
    EXPECT_EQ(d->tbsTabs->tabText(2), GetText("2300"));
    EXPECT_EQ(d->lstVitessePanneau->currentItem()->text(), "19200");
    EXPECT_EQ(d->lstVitesseImp->currentItem()->text(), "4800");
    EXPECT_EQ(d->lstVitesseSuperv->currentItem()->text(), "9600");
    EXPECT_EQ(d->chkConf[0]->checkState(), Qt::Checked);
    EXPECT_EQ(d->chkConf[1]->checkState(), Qt::Checked);
    EXPECT_EQ(d->txtCodeChgt[0]->text(), "1B");
    EXPECT_EQ(d->txtCodeChgt[1]->text(), "45");
    EXPECT_EQ(d->txtCodeChgt[2]->text(), "");
    EXPECT_EQ(d->txtCodeRetN[1]->text(), "46");
    EXPECT_EQ(d->lstConf[0]->count(), 65);
    EXPECT_EQ(d->lstConf[0]->item(0)->text(), "<" + GetText("16") + ">");
    EXPECT_EQ(d->lstConf[0]->item(2)->text(), "02 : KT610");
    EXPECT_EQ(d->lstConf[1]->count(), 9);
    EXPECT_EQ(d->lblConfModuleName->text(), "");
    EXPECT_EQ(d->lvwBiblio->topLevelItemCount(), 25);
    EXPECT_EQ(d->lvwBiblio->topLevelItem(1)->text(0), "02");
    EXPECT_EQ(d->lvwBiblio->topLevelItem(1)->text(1), "Pump");
    // No library row is current right after opening.
    EXPECT_EQ(d->lvwBiblio->currentItem(), nullptr);
    EXPECT_EQ(d->optMiroirType[0]->text(), "I - " + GetText("2330"));
    EXPECT_FALSE(d->optMiroirType[2]->isVisible());
    EXPECT_EQ(applyButtons(*d), "----");
    // Index 4 of cmdButtons holds no button.
    EXPECT_EQ(d->cmdButtons[4], nullptr);
}

TEST_F(ConfigGestDialog, WhatEnablesTheApplyButtons) {
    struct Case {
        const char* name;
        std::function<void(wConfigGest&)> act;
        const char* buttons;
    };
    // The lists are driven directly even while another page is shown. Only choices that change
    // data count as edits; choosing what to display does not.
    const Case cases[] = {
        {"a speed", [](wConfigGest& d) { d.lstVitesseImp->setCurrentRow(0); }, "G---"},
        {"a code box", [](wConfigGest& d) { QTest::keyClicks(d.txtCodeRetN[4], "7"); }, "G---"},
        {"printer management", [](wConfigGest& d) { d.chkConf[0]->click(); }, "G---"},
        {"printer width", [](wConfigGest& d) { d.chkConf[1]->click(); }, "G---"},
        {"a module shown",
         [](wConfigGest& d) {
             // Showing a module on page 2 is no edit: all buttons stay off.
             d.tbsTabs->setCurrentIndex(1);
             d.lstConf[0]->setCurrentRow(4);
         },
         "----"},
        {"a table row",
         [](wConfigGest& d) {
             d.tbsTabs->setCurrentIndex(1);
             d.lstConf[0]->setCurrentRow(4);
             // Clicking a row of the channel table only selects it.
             QTest::mouseClick(d.lvwConfig->viewport(), Qt::LeftButton, {},
                               d.lvwConfig->visualItemRect(d.lvwConfig->topLevelItem(1)).center());
         },
         "----"},
        {"a type",
         [](wConfigGest& d) {
             // Changing the type of module 4 enables only the page 2 Apply, not the global one.
             d.lstConf[0]->setCurrentRow(4);
             d.lstConf[1]->setCurrentRow(3);
         },
         "-2--"},
        {"a channel",
         [](wConfigGest& d) {
             d.lstConf[0]->setCurrentRow(4);
             d.lstConf[2]->setCurrentRow(3);
         },
         "-2--"},
        {"a contact option",
         [](wConfigGest& d) {
             d.lstConf[0]->setCurrentRow(4);
             d.optConfNoNf[1]->click();
         },
         "-2--"},
        {"a library row on page 4",
         [](wConfigGest& d) {
             // Choosing a library row on page 4 only selects it; typing in its box is the edit.
             d.tbsTabs->setCurrentIndex(3);
             d.lvwBiblio->setCurrentItem(d.lvwBiblio->topLevelItem(2));
         },
         "----"},
        {"typing a library text",
         [](wConfigGest& d) {
             d.tbsTabs->setCurrentIndex(3);
             d.lvwBiblio->setCurrentItem(d.lvwBiblio->topLevelItem(2));
             QTest::keyClicks(d.txtBiblio, "x");
         },
         "--4-"},
        {"a channel on page 5",
         [](wConfigGest& d) {
             // Choosing a module and a channel on page 5 is no edit.
             d.tbsTabs->setCurrentIndex(4);
             d.lstTxtModule->setCurrentRow(3);
             d.lstTxtVoie->setCurrentRow(0);
         },
         "----"},
        {"a library row on page 5",
         [](wConfigGest& d) {
             // The same library choice on page 5 does count as a page 5 edit.
             d.tbsTabs->setCurrentIndex(4);
             d.lvwBiblio->setCurrentItem(d.lvwBiblio->topLevelItem(2));
         },
         "---5"},
        {"typing a special text",
         [](wConfigGest& d) {
             d.tbsTabs->setCurrentIndex(4);
             QTest::keyClicks(d.txtTxtSaisie[0], "x");
         },
         "---5"},
        {"a scribe flag",
         [](wConfigGest& d) {
             d.tbsTabs->setCurrentIndex(4);
             d.chkText[1]->click();
         },
         "---5"},
        {"a mirror added",
         [](wConfigGest& d) {
             // Adding a mirror on page 3 enables the global Apply directly, with no page 3 button.
             d.tbsTabs->setCurrentIndex(2);
             d.lstTxtModule->setCurrentRow(0);
             d.lstTxtVoie->setCurrentRow(0);
             d.lstMiroirMod->setCurrentRow(6);
             d.cmdButtons[15]->click();
         },
         "G---"},
    };
    // Each case opens a new dialog, so every case starts from "----". The previous dialog is
    // destroyed at the end of its iteration.
    for (const Case& c : cases) {
        auto d = open();
        c.act(*d);
        EXPECT_EQ(applyButtons(*d), c.buttons) << c.name;
        EXPECT_TRUE(recorder.messages.empty()) << c.name;
    }
}

TEST_F(ConfigGestDialog, CodeBoxesTakeUpperCaseHexadecimalOnlyAndSelectAllOnEntry) {
    auto d = open();
    struct Case {
        const char* typed;
        const char* shown;
    };
    // The cases show three rules. Lower case is raised ("a" to "A"). Characters that are not
    // hexadecimal, including a space, are refused. A third digit is refused, so "1b2" stays "1B".
    const Case cases[] = {{"a", "A"}, {"g", ""}, {" ", ""}, {"1b", "1B"}, {"1b2", "1B"}};
    for (const Case& c : cases) {
        // Cleared between cases so each typed string starts from an empty box.
        d->txtCodeChgt[5]->clear();
        QTest::keyClicks(d->txtCodeChgt[5], c.typed);
        EXPECT_EQ(d->txtCodeChgt[5]->text(), c.shown) << c.typed;
    }
    // The events are processed before the selection is read; giving focus to a code box selects
    // its whole content.
    d->txtCodeChgt[0]->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(d->txtCodeChgt[0]->selectedText(), "1B");
}

TEST_F(ConfigGestDialog, ABadCodeShowsPageOneWithTheFocusInTheBox) {
    auto d = open();
    d->txtCodeRetN[2]->setValidator(nullptr);  // a value no keyboard can type, to reach the check
    QTest::keyClicks(d->txtCodeRetN[2], "Q");
    // Page 4 is shown so the test proves that the failing OK brings page 1 back.
    d->tbsTabs->setCurrentIndex(3);
    // Byte snapshot taken to prove that the refused OK writes nothing into the image.
    const auto before = image.FileBytes();
    d->cmdButtons[1]->click();  // OK
    EXPECT_TRUE(d->isVisible());
    // mbCancel stays true because the dialog did not close through a successful OK.
    EXPECT_TRUE(d->mbCancel);
    EXPECT_EQ(d->ShownPage(), 1);
    EXPECT_EQ(QApplication::focusWidget(), d->txtCodeRetN[2]);
    // Exactly one critical message, text 2491, and the dialog stays open.
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, GetText("2491"));
    EXPECT_EQ(recorder.messages[0].icon, QMessageBox::Critical);
    EXPECT_EQ(image.FileBytes(), before);
}

TEST_F(ConfigGestDialog, SharedListsMoveToThePageThatUsesThem) {
    auto d = open();
    d->tbsTabs->setCurrentIndex(2);
    EXPECT_TRUE(inPlacement(d->lstTxtModule, d->shpPlacement[4]));
    EXPECT_TRUE(inPlacement(d->lstTxtVoie, d->shpPlacement[5]));
    // frmPage is indexed by page number, one more than the tab index: tab 2 shows frmPage[3].
    EXPECT_TRUE(d->frmPage[3]->isAncestorOf(d->lstTxtModule));
    EXPECT_TRUE(d->lstTxtModule->isVisible());
    d->tbsTabs->setCurrentIndex(3);
    EXPECT_TRUE(inPlacement(d->lvwBiblio, d->shpPlacement[0]));
    EXPECT_TRUE(d->lvwBiblio->isVisible());
    // Page 4 uses only the library list, so the module list stays where page 3 placed it.
    EXPECT_TRUE(inPlacement(d->lstTxtModule, d->shpPlacement[4])) << "page 4 leaves the module list";
    d->tbsTabs->setCurrentIndex(4);
    EXPECT_TRUE(inPlacement(d->lvwBiblio, d->shpPlacement[1]));
    // On page 5 all three shared lists sit in other placeholders than on pages 3 and 4.
    EXPECT_TRUE(inPlacement(d->lstTxtModule, d->shpPlacement[2]));
    EXPECT_TRUE(inPlacement(d->lstTxtVoie, d->shpPlacement[3]));
    EXPECT_TRUE(d->lstTxtVoie->isVisible());
    EXPECT_EQ(d->stkPages->currentWidget(), d->frmPage[5]);

    // The channel list is named for its page.
    d->lstTxtModule->setCurrentRow(0);
    // On page 5, module row 0 lists 24 channels. Back on page 3, the same row lists one entry,
    // "Reset", because the list is refilled when the page changes.
    EXPECT_EQ(d->lstTxtVoie->count(), 24);
    d->tbsTabs->setCurrentIndex(2);
    ASSERT_EQ(d->lstTxtVoie->count(), 1);
    EXPECT_EQ(d->lstTxtVoie->item(0)->text(), "Reset");
}

// On page 4, choosing library row 2 sends the focus to txtBiblio. The label carries the number
// "03", the row index plus one in two digits.
TEST_F(ConfigGestDialog, TheLibraryRowGivesTheFocusToItsBoxOnPageFour) {
    auto d = open();
    d->tbsTabs->setCurrentIndex(3);
    d->lvwBiblio->setCurrentItem(d->lvwBiblio->topLevelItem(2));
    EXPECT_EQ(QApplication::focusWidget(), d->txtBiblio);
    EXPECT_EQ(d->txtBiblio->text(), "Tank");
    EXPECT_EQ(d->lblBiblio->text(), GetText("2411") + " : 03");
    QApplication::processEvents();
    // The text is selected once events run, so typing replaces it. The row in the tree follows
    // each key: "Tank" becomes "Cistern".
    EXPECT_EQ(d->txtBiblio->selectedText(), "Tank");
    QTest::keyClicks(d->txtBiblio, "Cistern");
    EXPECT_EQ(d->lvwBiblio->topLevelItem(2)->text(1), "Cistern");
}

// A page 5 text is typed with a module but no channel. OK from page 1 takes page 5 over, fails
// with message 2901, shows page 5 and puts the focus on the channel list.
TEST_F(ConfigGestDialog, PageFiveApplyWithoutAChannelPointsAtTheChannelList) {
    auto d = open();
    d->tbsTabs->setCurrentIndex(4);
    d->lstTxtModule->setCurrentRow(6);
    QTest::keyClicks(d->txtTxtSaisie[0], "Door open");
    d->tbsTabs->setCurrentIndex(0);
    d->cmdButtons[1]->click();  // OK takes page 5 over, which fails
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->ShownPage(), 5);
    EXPECT_EQ(QApplication::focusWidget(), d->lstTxtVoie);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, GetText("2901"));
}

// At 80 columns one box takes up to 60 characters. At 40 columns the text is split: 20 characters
// in the first box, up to 40 in the second.
TEST_F(ConfigGestDialog, TheColumnSwitchMovesTheTextBetweenTheBoxes) {
    auto d = open();
    d->tbsTabs->setCurrentIndex(4);
    d->lstTxtModule->setCurrentRow(6);
    d->lstTxtVoie->setCurrentRow(0);
    const QString thirty = "abcdefghijklmnopqrst0123456789";
    QTest::keyClicks(d->txtTxtSaisie[0], thirty);
    EXPECT_EQ(d->txtTxtSaisie[0]->text(), thirty);
    // At 80 columns only the first box is visible.
    EXPECT_FALSE(d->txtTxtSaisie[1]->isVisible());
    EXPECT_TRUE(d->lblTxtSaisie->text().contains("80"));

    d->chkConf[1]->click();  // 40 columns
    // The 30 characters split into 20 in the first box and 10 in the second.
    EXPECT_EQ(d->txtTxtSaisie[0]->text(), thirty.left(20));
    EXPECT_EQ(d->txtTxtSaisie[1]->text(), thirty.mid(20));
    EXPECT_EQ(d->txtTxtSaisie[0]->maxLength(), 20);
    EXPECT_EQ(d->txtTxtSaisie[1]->maxLength(), 40);
    EXPECT_TRUE(d->txtTxtSaisie[1]->isVisible());
    EXPECT_TRUE(d->lblTxtSaisie->text().contains("40"));
    // The width flag enables the global Apply, while the text typed earlier keeps the page 5 Apply
    // on.
    EXPECT_EQ(applyButtons(*d), "G--5") << "the page 5 edit stays pending";

    QTest::keyClicks(d->txtTxtSaisie[1], "XY");
    // The model joins both boxes: thirty plus "XY" gives 32 characters.
    EXPECT_EQ(d->Model().ScribeText(), (thirty + "XY").toLatin1());

    d->chkConf[1]->click();  // 80 columns again
    // Switching back joins the 32 characters into the single box, whose limit is again 60.
    EXPECT_EQ(d->txtTxtSaisie[0]->text(), thirty + "XY");
    EXPECT_EQ(d->txtTxtSaisie[0]->maxLength(), 60);
    EXPECT_FALSE(d->txtTxtSaisie[1]->isVisible());
}

// The image already holds an 11-character library text and a 60-character special text at 40
// columns. Both are shown whole, split 20 and 40, and converted with UnitText::FromImage.
TEST_F(ConfigGestDialog, TextsFromTheImageAreNeverCut) {
    image.setTexteStandard(4, "Elevenchars");
    image.setScribTexte(7, "123456789012345678901234567890123456789012345678901234567890");
    image.setImp80Cols(false);
    auto d = open();
    d->tbsTabs->setCurrentIndex(3);
    d->lvwBiblio->setCurrentItem(d->lvwBiblio->topLevelItem(4));
    EXPECT_EQ(d->txtBiblio->text(), "Elevenchars");
    d->tbsTabs->setCurrentIndex(4);
    d->lstTxtModule->setCurrentRow(3);
    d->lstTxtVoie->setCurrentRow(0);
    EXPECT_EQ(d->txtTxtSaisie[0]->text() + d->txtTxtSaisie[1]->text(),
              UnitText::FromImage(image.ScribTexte(7)));
    EXPECT_EQ(d->txtTxtSaisie[0]->text().size(), 20);
    // Filling the boxes from the image leaves every Apply button off.
    EXPECT_EQ(applyButtons(*d), "----") << "text put in the boxes by the program is no edit";
}

TEST_F(ConfigGestDialog, TextBoxesRefuseCharactersTheUnitCannotHold) {
    auto d = open();
    d->tbsTabs->setCurrentIndex(4);
    // é is accepted and À is refused, as the expected text shows.
    TypeText(d->txtTxtSaisie[0], QString::fromUtf8("Ré\u00C0s"));
    EXPECT_EQ(d->txtTxtSaisie[0]->text(), QString::fromUtf8("Rés"));
}

// Each reset or delete button is pressed twice, once with Cancel and once with Ok. page is
// 1-based, so the tab index is page - 1. done reads the model's working copy.
TEST_F(ConfigGestDialog, EveryResetAndDeleteAsksFirst) {
    struct Case {
        const char* name;
        int page;
        int button;
        std::function<void(wConfigGest&)> prepare;
        std::function<bool(const wConfigGest&)> done;
    };
    const Case cases[] = {
        {"library reset", 4, 7, [](wConfigGest&) {},
         [](const wConfigGest& d) { return d.Model().LibraryRow(1).isEmpty(); }},
        {"scribe channel", 5, 9,
         [](wConfigGest& d) {
             d.lstTxtModule->setCurrentRow(3);
             d.lstTxtVoie->setCurrentRow(0);
         },
         [](const wConfigGest& d) { return d.Model().Working().ScribSpeText(3, 0) == 0; }},
        {"scribe module", 5, 10, [](wConfigGest& d) { d.lstTxtModule->setCurrentRow(3); },
         [](const wConfigGest& d) { return d.Model().Working().ScribSpeText(3, 1) == 0; }},
        {"scribe reset", 5, 11, [](wConfigGest&) {},
         [](const wConfigGest& d) { return d.Model().Working().ScribSpeText(7, 0) == 0; }},
        {"one mirror", 3, 12,
         [](wConfigGest& d) {
             d.lstTxtModule->setCurrentRow(3);
             d.lstTxtVoie->setCurrentRow(0);
             d.lvwMiroirs->setCurrentItem(d.lvwMiroirs->topLevelItem(0));
         },
         [](const wConfigGest& d) { return d.Model().Working().MiroirModule(3, 0, 1) == 0; }},
        {"a channel's mirrors", 3, 13,
         [](wConfigGest& d) {
             d.lstTxtModule->setCurrentRow(3);
             d.lstTxtVoie->setCurrentRow(0);
         },
         [](const wConfigGest& d) { return d.Model().Working().MiroirModule(3, 0, 0) == 0; }},
        {"mirror reset", 3, 14, [](wConfigGest&) {},
         [](const wConfigGest& d) { return d.Model().Working().MiroirModule(3, 0, 0) == 0; }},
    };
    for (const Case& c : cases) {
        for (const MsgAnswer answer : {MsgAnswer::Cancel, MsgAnswer::Ok}) {
            auto d = open();
            d->tbsTabs->setCurrentIndex(c.page - 1);
            c.prepare(*d);
            // Exactly one answer is queued. A second question would be answered Cancel and would
            // also fail the size check.
            questions.clear();
            answers = {answer};
            d->cmdButtons[c.button]->click();
            ASSERT_EQ(questions.size(), 1u) << c.name;
            // The question repeats the button's caption without its & mnemonic marker, then "
            // :\n", then text 10107.
            EXPECT_EQ(questions[0].text,
                      d->cmdButtons[c.button]->text().remove('&') + " :\n" + GetText("10107"))
                << c.name;
            EXPECT_EQ(questions[0].buttons, MsgButtons::OkCancel);
            // Cancel must leave the data in place; Ok must clear it.
            EXPECT_EQ(c.done(*d), answer == MsgAnswer::Ok) << c.name;
        }
    }
}

TEST_F(ConfigGestDialog, MirrorButtonsBeepOrTellWhatIsMissing) {
    auto d = open();
    d->tbsTabs->setCurrentIndex(2);
    // With nothing chosen these three buttons only beep; there is no message and no question.
    d->cmdButtons[12]->click();  // no row
    d->cmdButtons[13]->click();  // no channel
    d->cmdButtons[15]->click();  // nothing chosen
    EXPECT_EQ(beeps.beeps, 3);
    EXPECT_TRUE(questions.empty());

    d->lstTxtModule->setCurrentRow(3);
    d->lstTxtVoie->setCurrentRow(0);
    d->lstMiroirMod->setCurrentRow(3);
    d->lstMiroirVoie->setCurrentRow(0);
    d->optMiroirType[1]->click();
    // Module row 3, channel 0 with mirror type 1 is refused with the critical message 2904.
    d->cmdButtons[15]->click();
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, GetText("2904"));
    EXPECT_EQ(recorder.messages[0].icon, QMessageBox::Critical);

    // A reset source hides the target channels and selects R.
    d->lstTxtModule->setCurrentRow(0);
    d->lstTxtVoie->setCurrentRow(0);
    EXPECT_FALSE(d->lstMiroirVoie->isVisible());
    EXPECT_FALSE(d->optMiroirType[0]->isEnabled());
    EXPECT_TRUE(d->optMiroirType[2]->isChecked());
    EXPECT_EQ(d->lblMiroirType[0]->text(), GetText("45"));
    // Module row 6 appears as "7" in the mirror list, with an empty channel and type "R".
    d->lstMiroirMod->setCurrentRow(6);
    d->cmdButtons[15]->click();
    ASSERT_EQ(d->lvwMiroirs->topLevelItemCount(), 1);
    EXPECT_EQ(d->lvwMiroirs->topLevelItem(0)->text(0), "7");
    EXPECT_EQ(d->lvwMiroirs->topLevelItem(0)->text(1), "");
    EXPECT_EQ(d->lvwMiroirs->topLevelItem(0)->text(2), "R");
}

TEST_F(ConfigGestDialog, PageTwoShowsTheModuleAndItsChannels) {
    auto d = open();
    d->tbsTabs->setCurrentIndex(1);
    // Choosing module row 3 sets the type list to row 3.
    d->lstConf[0]->setCurrentRow(3);  // 6I6O
    EXPECT_EQ(d->lstConf[1]->currentRow(), 3);
    ASSERT_EQ(d->lstConf[2]->count(), 12);
    // The 12 channels are numbered in one run: inputs 1E to 6E, then outputs 7S onwards.
    EXPECT_EQ(d->lstConf[2]->item(5)->text(), "6E");
    EXPECT_EQ(d->lstConf[2]->item(6)->text(), "7S");
    EXPECT_EQ(d->lvwConfig->topLevelItemCount(), 12);
    EXPECT_EQ(d->lvwConfig->topLevelItem(6)->text(0), "7S");
    EXPECT_EQ(d->lvwConfig->topLevelItem(0)->text(1), GetText("43"));
    EXPECT_EQ(d->lvwConfig->topLevelItem(0)->text(2), GetText("41"));
    EXPECT_EQ(d->lblConfModuleName->text(), GetText("2201") + " 3 : 6I6O");
    EXPECT_TRUE(d->optConfNoNf[0]->isEnabled());
    EXPECT_FALSE(d->optConfNoNf[0]->isChecked());

    // Type 9 has no row in the type list, so no type is current. The table shows 24 channels and
    // the contact options are disabled.
    d->lstConf[0]->setCurrentRow(5);  // type 9
    EXPECT_EQ(d->lstConf[1]->currentRow(), -1);
    EXPECT_EQ(d->lvwConfig->topLevelItemCount(), 24);
    EXPECT_FALSE(d->optConfNoNf[0]->isEnabled());

    d->lstConf[0]->setCurrentRow(2);  // KT610: choose a channel, kind and sense
    d->lstConf[2]->setCurrentRow(1);
    // Applying page 2 for KT610 channel 1 raises no message, turns the page 2 button off and the
    // global one on.
    d->cmdButtons[3]->click();
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_EQ(applyButtons(*d), "G---");
}

TEST_F(ConfigGestDialog, UnitFlagsOutsideTheirValuesShowHalfChecked) {
    // Byte 11 is changed in a copy of the file bytes. The copy is written to a temporary file and
    // read back, so the image holds a value the check box cannot show.
    std::vector<uint8_t> bytes = image.FileBytes();
    bytes[11] = 0x01;  // the printer word's high byte
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    file.close();
    ASSERT_EQ(image.ReadFromFile(file.fileName()), 0);
    auto d = open();
    EXPECT_EQ(d->chkConf[0]->checkState(), Qt::PartiallyChecked);
    // One click leaves Checked and turns tristate off, so the half state cannot be chosen again.
    d->chkConf[0]->click();
    EXPECT_EQ(d->chkConf[0]->checkState(), Qt::Checked);
    EXPECT_FALSE(d->chkConf[0]->isTristate());
}

TEST_F(ConfigGestDialog, OkWritesTheImageAndCancelKeepsWhatApplyWrote) {
    {
        auto d = open();
        // Speed row 0 is 1200. OK writes it into the image, marks the image modified and clears
        // mbCancel.
        d->lstVitesseImp->setCurrentRow(0);
        d->cmdButtons[1]->click();
        EXPECT_FALSE(d->isVisible());
        EXPECT_FALSE(d->mbCancel);
        EXPECT_EQ(image.VitesseImp(), 1200);
        EXPECT_TRUE(image.Modified());
    }
    // Clears the flag left by the first block before the next one starts.
    image.setModified(false);
    {
        auto d = open();
        d->lstVitesseImp->setCurrentRow(1);
        // Apply writes row 1 (2400) and turns the buttons off. The later row 2 choice is dropped
        // by Cancel, so the image keeps 2400 while mbCancel is true.
        d->cmdButtons[2]->click();
        EXPECT_EQ(applyButtons(*d), "----");
        d->lstVitesseImp->setCurrentRow(2);
        d->cmdButtons[0]->click();
        EXPECT_TRUE(d->mbCancel);
        EXPECT_TRUE(d->AppliedToImage());
        EXPECT_EQ(image.VitesseImp(), 2400);
    }
    {
        // Copy of the image, so ImageDiff can prove that OK without any change writes nothing.
        const VigilMemClass before = image;
        auto d = open();
        d->cmdButtons[1]->click();
        EXPECT_FALSE(d->mbCancel) << "OK without a change";
        EXPECT_FALSE(d->AppliedToImage());
        EXPECT_EQ(ImageDiff(before, image), "");
    }
}

TEST_F(ConfigGestDialog, EscapeIsCancel) {
    auto d = open();
    d->lstVitesseImp->setCurrentRow(0);
    // Escape closes the dialog like Cancel, and the speed stays at 4800.
    QTest::keyClick(d.get(), Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(d->mbCancel);
    EXPECT_EQ(image.VitesseImp(), 4800);
}

TEST_F(ConfigGestDialog, TheTabShownIsRemembered) {
    struct Case {
        int stored;
        int shown;
    };
    // Stored pages 1 to 5 are shown as stored; 0, 6 and -2 fall back to page 1.
    const Case cases[] = {{3, 3}, {5, 5}, {1, 1}, {0, 1}, {6, 1}, {-2, 1}};
    for (const Case& c : cases) {
        GeneralSettings::WriteConfigTab(c.stored);
        auto d = open();
        EXPECT_EQ(d->ShownPage(), c.shown) << c.stored;
        EXPECT_EQ(d->stkPages->currentWidget(), d->frmPage[c.shown]) << c.stored;
        // Each dialog is closed with Cancel before the next value is stored.
        d->cmdButtons[0]->click();
    }
    auto d = open();
    d->tbsTabs->setCurrentIndex(3);
    d->cmdButtons[1]->click();
    // OK stores the page number, one more than tab index 3.
    EXPECT_EQ(GeneralSettings::ReadConfigTab(), 4);
    // Pages 0 and 6 are outside 1 to 5 and are ignored, so page 4 stays shown.
    d->SetPage(0);
    d->SetPage(6);
    EXPECT_EQ(d->ShownPage(), 4);
}

}  // namespace
