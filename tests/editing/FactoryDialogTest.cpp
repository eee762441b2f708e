// The factory settings window driven through its widgets: page flags, what OK, Apply and Cancel store,
// the logo refusals, and the option read from and written into a simulated unit.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include "DataDirectory.h"
#include "Global.h"
#include "GuiTestSupport.h"
#include "MessageBoxes.h"
#include "RecordingHost.h"
#include "ReportRecorder.h"
#include "SimulatedLink.h"
#include "TavoSession.h"
#include "TestPictures.h"
#include "VigilMemClass.h"
#include "wUsine.h"

namespace {

// Questions answered from a list (Yes / No), each one recorded.
class ScriptedQuestions {
public:
    // Every question is recorded, then answered from the front of the list. Once the list is
    // empty, the handler falls back to the request's default answer.
    ScriptedQuestions() {
        // The handler in place before this one is kept and restored by the destructor. Since the
        // lambda captures this, the object must outlive every question asked while it is
        // installed.
        previous_ = SetMsgBoxHandler([this](const MsgBoxRequest& request) {
            asked << request.text;
            if (answers.empty())
                return request.defaultAnswer;
            // Answers are consumed in order, so {No} followed later by {Yes} scripts two separate
            // clicks.
            const MsgAnswer answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        });
    }
    ~ScriptedQuestions() { SetMsgBoxHandler(previous_); }
    std::vector<MsgAnswer> answers;
    QStringList asked;

private:
    MsgBoxHandler previous_;
};

// The file box answers with a path chosen by the test.
class ScriptedFileBox {
public:
    // Every request gets the same path, whatever the dialog asks. Each request is kept, so tests
    // can check the filter, the filter index and the starting folder.
    explicit ScriptedFileBox(QString answer) : answer_(std::move(answer)) {
        previous_ = SetFileBoxHandler([this](const FileBoxRequest& request) {
            requests.push_back(request);
            return answer_;
        });
    }
    // Puts back the file box handler that was installed before this one.
    ~ScriptedFileBox() { SetFileBoxHandler(previous_); }
    std::vector<FileBoxRequest> requests;

private:
    QString answer_;
    FileBoxHandler previous_;
};

// The fixture provides a private data directory, a second folder for files outside it, a host that
// records menu states, a session, and recorders for messages and error reports.
class FactoryDialog : public ::testing::Test {
protected:
    // The index of txtFlyLeaf picks the field: 0 is the company name, 1 the address (a plain text
    // box) and 2 the logo name. qobject_cast returns null if the widget is not of that type.
    QLineEdit* box(wUsine& w, int i) { return qobject_cast<QLineEdit*>(w.txtFlyLeaf[i]); }
    QPlainTextEdit* addressBox(wUsine& w) { return qobject_cast<QPlainTextEdit*>(w.txtFlyLeaf[1]); }
    // Stores are closed first so the settings database can be replaced. The copy is then made
    // readable and writable by its owner, whatever permissions it arrived with.
    void useSettingsWithout30() {
        CloseStores();
        QFile::remove(data.Path() + "/tavo2.dat");
        ASSERT_TRUE(QFile::copy(WITHOUT_30_DB, data.Path() + "/tavo2.dat"));
        QFile::setPermissions(data.Path() + "/tavo2.dat", QFile::ReadOwner | QFile::WriteOwner);
    }
    QString dataFile(const QString& name) const { return QDir(data.Path()).filePath(name); }

    PrivateDataDirectory data;
    QTemporaryDir elsewhere;
    RecordingHost host;
    TavoSession session;
    MessageRecorder messages;
    ReportRecorder reports;
};

// The address is stored with \r\n and shown with \n. ShownPage counts from 1, while tbsTabs counts
// from 0, so index 1 is page 2, the page that owns Apply.
TEST_F(FactoryDialog, OpensWithTheStoredSettingsAndNothingToApply) {
    ASSERT_TRUE(WriteConfig("20", "ACME"));
    ASSERT_TRUE(WriteConfig("21", "1 Main St\r\nTown"));
    wUsine window(session, host);
    window.show();
    EXPECT_EQ(window.windowTitle(), GetText("1500"));
    EXPECT_TRUE(window.chkAlerion->isChecked());  // the delivered option is 1
    EXPECT_EQ(box(window, 0)->text(), "ACME");
    EXPECT_EQ(addressBox(window)->toPlainText(), "1 Main St\nTown");
    EXPECT_EQ(window.ShownPage(), 1);
    EXPECT_FALSE(window.cmdButtons[2]->isVisible());  // Apply belongs to page 2
    window.tbsTabs->setCurrentIndex(1);
    EXPECT_TRUE(window.cmdButtons[2]->isVisible());
    EXPECT_FALSE(window.cmdButtons[2]->isEnabled());
    EXPECT_FALSE(window.Settings().AnyPending());
}

// Changing only the address and pressing OK stores it, closes, and leaves the configuration alone.
TEST_F(FactoryDialog, AddressChangeThenOkStoresItAndLeavesTheImage) {
    // Counts configurationChanged; a change to the company page alone must not emit it.
    QSignalSpy changes(&session, &TavoSession::configurationChanged);
    wUsine window(session, host);
    window.show();
    window.tbsTabs->setCurrentIndex(1);
    addressBox(window)->setPlainText("2 High Street\nVillage");
    EXPECT_TRUE(window.cmdButtons[2]->isEnabled());
    QTest::mouseClick(window.cmdButtons[1], Qt::LeftButton);  // OK
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(GetConfig("21"), "2 High Street\r\nVillage");
    EXPECT_EQ(GetConfig("30"), "1");
    EXPECT_FALSE(session.Configuration().Modified());
    EXPECT_EQ(changes.count(), 0);
    // host.menus has no entry at all for mnuTrans, so OK on the company page never touched the
    // event monitor's menu item.
    EXPECT_FALSE(host.menus.contains("mnuTrans"));
}

// Unchecking the option and pressing OK stores "0", disables the event monitor's menu item and marks
// the current image modified.
TEST_F(FactoryDialog, UncheckThenOkStoresZeroDisablesTheMenuAndMarksTheImage) {
    // The flag starts true and the image unmodified, so both changes checked below can only come
    // from OK.
    session.Configuration().setValidationAlerion(true);
    session.Configuration().setModified(false);
    QSignalSpy changes(&session, &TavoSession::configurationChanged);
    wUsine window(session, host);
    window.show();
    ClickOption(window.chkAlerion);
    ASSERT_FALSE(window.chkAlerion->isChecked());
    QTest::mouseClick(window.cmdButtons[1], Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(GetConfig("30"), "0");
    // The default passed to value() is true, so this fails both when the item was never set and
    // when it was enabled.
    EXPECT_EQ(host.menus.value("mnuTrans", true), false);
    EXPECT_FALSE(session.Configuration().ValidationAlerion());
    EXPECT_TRUE(session.Configuration().Modified());
    EXPECT_EQ(changes.count(), 1);
}

// Apply writes only the page shown. Page 1's pending option stays unwritten ("1" remains), and
// Cancel afterwards neither undoes page 2's applied name nor applies page 1.
TEST_F(FactoryDialog, ApplyAppliesThePageShownAndCancelKeepsWhatWasApplied) {
    wUsine window(session, host);
    window.show();
    ClickOption(window.chkAlerion);  // page 1 pending
    window.tbsTabs->setCurrentIndex(1);
    EXPECT_FALSE(window.cmdButtons[2]->isEnabled());  // page 2 has nothing to apply
    QTest::keyClicks(box(window, 0), "ACME");
    ASSERT_TRUE(window.cmdButtons[2]->isEnabled());
    QTest::mouseClick(window.cmdButtons[2], Qt::LeftButton);  // Apply
    EXPECT_EQ(GetConfig("20"), "ACME");
    EXPECT_EQ(GetConfig("30"), "1");
    EXPECT_FALSE(window.cmdButtons[2]->isEnabled());
    QTest::mouseClick(window.cmdButtons[0], Qt::LeftButton);  // Cancel
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(GetConfig("20"), "ACME");
    EXPECT_EQ(GetConfig("30"), "1");
    EXPECT_FALSE(host.menus.contains("mnuTrans"));
}

// A settings database without tag 30: the error is reported, nothing else changes, OK stays.
TEST_F(FactoryDialog, MissingTag30LeavesDatabaseImageAndMenuAndKeepsTheDialogOpen) {
    useSettingsWithout30();
    wUsine window(session, host);
    window.show();
    // Both pages are made pending before OK, so OK tries page 1 first.
    ClickOption(window.chkAlerion);
    window.tbsTabs->setCurrentIndex(1);
    QTest::keyClicks(box(window, 0), " and sons");
    QTest::mouseClick(window.cmdButtons[1], Qt::LeftButton);
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(reports.reports.size(), 1u);
    // The report names where it came from and carries the number the settings layer raised for the
    // missing row.
    EXPECT_EQ(reports.reports[0].where, "wUsine.Apply");
    EXPECT_EQ(reports.reports[0].number, 3021);
    EXPECT_FALSE(session.Configuration().Modified());
    EXPECT_FALSE(host.menus.contains("mnuTrans"));
    // The name typed on page 2 is not stored; tag 20 keeps the value found in the replacement
    // database.
    EXPECT_EQ(GetConfig("20"), "Stored company");  // page 2 waits behind page 1
}

// Three refusals: a .png file holding plain text, a real PNG named like the program's ini file,
// and a path outside the data directory. The first and last share one message.
TEST_F(FactoryDialog, RefusedLogosShowTheirMessageAndChangeNothing) {
    WriteBytes(elsewhere.filePath("notes.png"), "plain text");
    WriteBytes(elsewhere.filePath("tavo.ini"), PngBytes());
    struct Case {
        QString chosen;
        const char* message;
    };
    const Case cases[] = {{elsewhere.filePath("notes.png"), "1426"},
                          {elsewhere.filePath("tavo.ini"), "1427"},
                          {"/etc/passwd", "1426"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        // The recorder is shared across cases, so it is emptied, and each case builds its own file
        // box and window.
        messages.messages.clear();
        ScriptedFileBox fileBox(c.chosen);
        wUsine window(session, host);
        window.show();
        window.tbsTabs->setCurrentIndex(1);
        QTest::mouseClick(window.cmdLogoFile, Qt::LeftButton);
        ASSERT_EQ(fileBox.requests.size(), 1u);
        EXPECT_EQ(fileBox.requests[0].filter, GetText("1425"));
        // Besides the filter text, the box opens on the second filter and in the data directory.
        EXPECT_EQ(fileBox.requests[0].filterIndex, 2);
        EXPECT_EQ(fileBox.requests[0].initialDirectory, DataDirectory::Path());
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].text, GetText(c.message));
        // After a refusal the logo field stays empty and Apply stays disabled, so nothing becomes
        // pending.
        EXPECT_EQ(box(window, 2)->text(), "");
        EXPECT_FALSE(window.cmdButtons[2]->isEnabled());
    }
}

// A path typed into the logo field is not judged while typing; OK refuses it with its own message,
// keeps the window open and stores no logo name.
TEST_F(FactoryDialog, TypedLogoPathIsRefusedOnApply) {
    wUsine window(session, host);
    window.show();
    window.tbsTabs->setCurrentIndex(1);
    QTest::keyClicks(box(window, 2), "../../etc/passwd");
    QTest::mouseClick(window.cmdButtons[1], Qt::LeftButton);  // OK
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, GetText("1429"));
    EXPECT_EQ(GetConfig("22"), "");
}

// The chosen picture reaches the data directory only on OK, and replaces a different file of its name
// only when the user agrees.
TEST_F(FactoryDialog, ChosenLogoIsCopiedOnOkAfterTheReplaceQuestion) {
    // The data directory already holds a different logo.png, so applying the chosen file would
    // replace it.
    WriteBytes(elsewhere.filePath("logo.png"), PngBytes('n'));
    WriteBytes(dataFile("logo.png"), PngBytes('o'));
    ScriptedFileBox fileBox(elsewhere.filePath("logo.png"));
    ScriptedQuestions questions;
    wUsine window(session, host);
    window.show();
    window.tbsTabs->setCurrentIndex(1);
    QTest::mouseClick(window.cmdLogoFile, Qt::LeftButton);
    EXPECT_EQ(box(window, 2)->text(), "logo.png");
    // Choosing only fills the field with the file name; nothing is copied yet.
    EXPECT_EQ(ReadBytes(dataFile("logo.png")), PngBytes('o'));

    // Declining the replacement cancels the whole OK: the window stays, the old bytes remain and
    // tag 22 stays empty.
    questions.answers = {MsgAnswer::No};
    QTest::mouseClick(window.cmdButtons[1], Qt::LeftButton);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(questions.asked, QStringList{GetText("1428")});
    EXPECT_EQ(ReadBytes(dataFile("logo.png")), PngBytes('o'));
    EXPECT_EQ(GetConfig("22"), "");

    // A second OK asks again. Yes copies the new picture over the old one, stores its name and
    // closes the window.
    questions.answers = {MsgAnswer::Yes};
    QTest::mouseClick(window.cmdButtons[1], Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(ReadBytes(dataFile("logo.png")), PngBytes('n'));
    EXPECT_EQ(GetConfig("22"), "logo.png");
}

// The option at the unit: read (nothing stored; a non-zero word shows as checked), and written by a
// whole configuration round trip after the user's confirmation.
class FactoryDialogOnUnit : public FactoryDialog {
protected:
    // unit is declared before unitSession, so it already exists when TakeLink is called in the
    // initializer. unitSession works on unit 1 through the simulated link.
    FactoryDialogOnUnit() : unitSession(unit.TakeLink()) {
        unit.Configure(unitSession.Link());
        unitSession.SetUnit(UnitNumber::FromInt(1));
    }

    SimulatedLink unit;
    TavoSession unitSession;
};

TEST_F(FactoryDialogOnUnit, ReadShowsANonZeroWordAsCheckedAndStoresNothing) {
    wUsine window(unitSession, host);
    window.show();
    // Any non-zero word shows as checked. Word 2 is followed by 1, so the box must stay checked
    // rather than toggle.
    const std::pair<uint16_t, bool> cases[] = {{0, false}, {2, true}, {1, true}};
    for (const auto& [word, checked] : cases) {
        ASSERT_EQ(unit.sim.WriteBlock(0x1004, {word}), UnitException::None);
        QTest::mouseClick(window.cmdReadVigil, Qt::LeftButton);
        // The read finishes asynchronously; the test waits up to ten seconds for the window to
        // leave its busy state.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.Busy(); }, 10000));
        EXPECT_EQ(window.chkAlerion->isChecked(), checked) << word;
    }
    EXPECT_TRUE(messages.messages.empty());
    // Reading from the unit stores nothing in the settings database, which keeps its delivered
    // "1".
    EXPECT_EQ(GetConfig("30"), "1");

    // Address 4100 is 0x1004, the word the read fetches, so the read fails with message 10100
    // followed by " (1)", and the box keeps the state from the last good read.
    unit.sim.SetFault("silent,address=4100,count=1");
    QTest::mouseClick(window.cmdReadVigil, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.Busy(); }, 10000));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, GetText("10100") + " (1)");
    EXPECT_TRUE(window.chkAlerion->isChecked());
}

TEST_F(FactoryDialogOnUnit, WriteAsksThenGivesTheUnitItsConfigurationWithTheOption) {
    ScriptedQuestions questions;
    // Words are placed in the unit's text block and command 53 is run, so the write must carry
    // them through the whole-configuration round trip unchanged.
    const std::vector<uint16_t> text = {0x82E9, 0xDB99, 0x00B0, 0, 0, 0};  // unit bytes without a PC twin
    ASSERT_EQ(unit.sim.WriteBlock(0x1100, text), UnitException::None);
    unit.sim.WithUnit([](VigilUnit& u) { u.Execute(UnitCommand{53}); });  // the library mask
    unitSession.Configuration().setModified(false);
    wUsine window(unitSession, host);
    window.show();
    ClickOption(window.chkAlerion);  // unchecked

    // Answering No sends nothing: the command log cleared just before stays empty.
    questions.answers = {MsgAnswer::No};
    unit.sim.ClearCommands();
    QTest::mouseClick(window.cmdWriteVigil, Qt::LeftButton);
    EXPECT_EQ(questions.asked, QStringList{GetText("1414")});
    EXPECT_TRUE(unit.CommandCodes().empty());

    // After Yes, command 53 is among those sent, the option word is 0 as unchecked, and the text
    // block reads back as it was written.
    questions.answers = {MsgAnswer::Yes};
    QTest::mouseClick(window.cmdWriteVigil, Qt::LeftButton);
    const std::vector<int> codes = unit.CommandCodes();
    EXPECT_NE(std::find(codes.begin(), codes.end(), 53), codes.end());
    EXPECT_EQ(unit.sim.ReadBlock(0x1004, 1), std::vector<uint16_t>{0});
    EXPECT_EQ(unit.sim.ReadBlock(0x1100, 6), text);
    EXPECT_TRUE(messages.messages.empty());
    // The settings, the current image and the menu stay as they were.
    EXPECT_EQ(GetConfig("30"), "1");
    // The write to the unit changes neither the settings database, the session's image nor the
    // menu.
    EXPECT_FALSE(unitSession.Configuration().Modified());
    EXPECT_FALSE(host.menus.contains("mnuTrans"));
}

}  // namespace
