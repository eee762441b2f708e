// The PC settings window driven through its widgets, on the stores of a private data directory.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

#include "ErrorHandling.h"
#include "Global.h"
#include "GuiTestSupport.h"
#include "Passwords.h"
#include "ReportRecorder.h"
#include "ScriptedSerialPort.h"
#include "TavoComCtrl.h"
#include "wAskForSave.h"
#include "wConfigPc.h"
#include "wPassword.h"

namespace {

// Each test gets a private data directory, a link on a scripted serial port and a recorder of the
// message boxes shown. The port is created with new and handed to the link's unique_ptr; the
// fixture keeps the raw pointer to script the port. `port` is declared before `link`, so it exists
// when the link is built.
class ConfigPcTest : public ::testing::Test {
protected:
    // Passwords are hashed on purpose slowly: only the tests that need them store them.
    void storeLevelPasswords() {
        // Tags 11, 12 and 13 belong to pages 2, 3 and 4, as the cases pair them; tag 12 holds the
        // empty password for the "no stored password" case.
        StorePassword(11, "conf");
        StorePassword(12, "");
        StorePassword(13, "trans");
    }

    void typePasswords(wConfigPc& window, int page, const QString& oldText, const QString& newText,
                       const QString& confirmation) {
        // Each password page from page 2 on has three fields in a row: page 2 uses fields 0 to 2,
        // page 3 fields 3 to 5, page 4 fields 6 to 8. Each field is cleared first, because
        // keyClicks appends to the text already there.
        const int first = 3 * (page - 2);
        const QString texts[3] = {oldText, newText, confirmation};
        for (int j = 0; j < 3; ++j) {
            window.txtPassword[first + j]->clear();
            QTest::keyClicks(window.txtPassword[first + j], texts[j]);
        }
    }

    // A link on a port without a device: numbers 1 to 8 have one unless the test says otherwise.
    ScriptedSerialPort* port = new ScriptedSerialPort;
    PrivateDataDirectory data;
    TavoComCtrl link{std::unique_ptr<SerialPort>(port)};
    MessageRecorder recorder;
};

TEST_F(ConfigPcTest, PasswordPages) {
    struct Case {
        const char* name;
        int page;
        const char* oldText;
        const char* newText;
        const char* confirmation;
        const char* message;      // text number shown, "" for none; 1192 confirms a change
        int tag;                  // the level's tag
        const char* storedAfter;  // the password the tag holds afterwards
    };
    const Case cases[] = {
        {"all empty: nothing stored", 2, "", "", "", "", 11, "conf"},
        {"right old, confirmed new", 2, "conf", "new2", "new2", "1192", 11, "new2"},
        {"no stored password, empty old", 3, "", "op", "op", "1192", 12, "op"},
        {"wrong old", 4, "nope", "x", "x", "1190", 13, "trans"},
        {"empty old against a stored one", 4, "", "x", "x", "1190", 13, "trans"},
        {"new and confirmation differ", 2, "conf", "a", "b", "1191", 11, "conf"},
    };
    // The passwords are stored again and the recorder emptied for each case, since an earlier case
    // may have changed a password or shown a message.
    for (const Case& c : cases) {
        storeLevelPasswords();
        recorder.messages.clear();
        wConfigPc window(link);
        window.show();
        window.tbsTabs->setCurrentIndex(c.page - 1);
        ASSERT_EQ(window.ShownPage(), c.page);
        typePasswords(window, c.page, c.oldText, c.newText, c.confirmation);
        QTest::mouseClick(window.cmdButtons[1], Qt::LeftButton);  // OK

        // A case fails when it shows a message other than 1192. For example, "1190" gives fails =
        // true: the window stays open and the icon is Critical; "1192" closes the window with an
        // Information icon.
        const bool fails = *c.message != '\0' && QString(c.message) != "1192";
        EXPECT_EQ(window.isVisible(), fails) << c.name;
        if (*c.message != '\0') {
            ASSERT_EQ(recorder.messages.size(), 1u) << c.name;
            EXPECT_EQ(recorder.messages[0].text, GetText(c.message)) << c.name;
            EXPECT_EQ(recorder.messages[0].icon, fails ? QMessageBox::Critical : QMessageBox::Information)
                << c.name;
        } else {
            EXPECT_TRUE(recorder.messages.empty()) << c.name;
        }
        // This check runs on failure too: a refused change leaves the tag's earlier password in
        // place.
        EXPECT_TRUE(PasswordMatches(c.tag, c.storedAfter)) << c.name;
    }
}

// Leaving a page whose new password and confirmation differ is refused. The tab, the shown page
// and the stack all stay at page 3, and the typed text is kept.
TEST_F(ConfigPcTest, FailingPageCannotBeLeft) {
    storeLevelPasswords();
    wConfigPc window(link);
    window.show();
    window.tbsTabs->setCurrentIndex(2);  // page 3
    typePasswords(window, 3, "", "a", "b");
    window.tbsTabs->setCurrentIndex(4);  // to page 5

    EXPECT_EQ(window.tbsTabs->currentIndex(), 2);
    EXPECT_EQ(window.ShownPage(), 3);
    EXPECT_EQ(window.stkPages->currentIndex(), 2);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, GetText("1191"));
    // Field 4 is page 3's new-password field: 3 * (3 - 2) + 1.
    EXPECT_EQ(window.txtPassword[4]->text(), "a");  // still as typed
}

// Leaving a valid page applies it at once: the password is stored, the fields are cleared and
// Apply is disabled, so Cancel has nothing left to undo.
TEST_F(ConfigPcTest, LeavingAPageStoresIt) {
    storeLevelPasswords();
    wConfigPc window(link);
    window.show();
    window.tbsTabs->setCurrentIndex(2);
    typePasswords(window, 3, "", "op", "op");
    window.tbsTabs->setCurrentIndex(0);
    EXPECT_EQ(window.ShownPage(), 1);
    EXPECT_TRUE(PasswordMatches(12, "op"));
    EXPECT_TRUE(window.txtPassword[4]->text().isEmpty());
    EXPECT_FALSE(window.cmdButtons[2]->isEnabled());
    QTest::mouseClick(window.cmdButtons[0], Qt::LeftButton);  // Cancel keeps what was applied
    EXPECT_TRUE(PasswordMatches(12, "op"));
}

TEST_F(ConfigPcTest, AcknowledgedLinesZeroStoresFiveHundred) {
    SetIniParam("HistoFiles", "AckMax", "120");
    wConfigPc window(link);
    window.show();
    EXPECT_EQ(window.txtAckLines->value(), 120);
    // Zero acknowledged lines is stored as 500, the spin box's maximum.
    EXPECT_EQ(window.txtAckLines->maximum(), 500);
    window.tbsTabs->setCurrentIndex(4);
    window.txtAckLines->setValue(0);
    QTest::mouseClick(window.cmdButtons[2], Qt::LeftButton);  // Apply
    EXPECT_EQ(GetIniParam("HistoFiles", "AckMax", ""), "500");
    EXPECT_FALSE(window.cmdButtons[2]->isEnabled());
}

TEST_F(ConfigPcTest, PeriodIsBoundedAndStored) {
    struct Case {
        const char* stored;
        int shown;
    };
    // The stored period maps to the checked option: 7 gives the last option (2), 1 gives option 1,
    // and negative, zero or non-numeric text gives option 0.
    const Case cases[] = {{"7", 2}, {"-3", 0}, {"0", 0}, {"1", 1}, {"x", 0}};
    for (const Case& c : cases) {
        SetIniParam("HistoFiles", "Period", c.stored);
        wConfigPc window(link);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(window.optHistoPeriod[i]->isChecked(), i == c.shown) << c.stored;
    }
    SetIniParam("HistoFiles", "Period", "7");
    wConfigPc window(link);
    window.show();
    window.tbsTabs->setCurrentIndex(4);
    ClickOption(window.optHistoPeriod[0]);
    QTest::mouseClick(window.cmdButtons[1], Qt::LeftButton);
    EXPECT_EQ(GetIniParam("HistoFiles", "Period", ""), "0");
}

TEST_F(ConfigPcTest, BrowseReplacesTheHistoryDirectory) {
    SetIniParam("HistoFiles", "Path", "/old/dir");
    wConfigPc window(link);
    QString askedPrompt, askedStart;
    QString answer = "";
    // The lambda captures `answer` by reference, so the later assignment changes what the second
    // click receives; an empty answer stands for a cancelled dialog.
    window.ChooseDirectory = [&](QWidget*, const QString& prompt, const QString& start) {
        askedPrompt = prompt;
        askedStart = start;
        return answer;
    };
    window.show();
    window.tbsTabs->setCurrentIndex(4);
    QTest::mouseClick(window.cmdHistoDIr, Qt::LeftButton);  // cancelled: nothing changes
    EXPECT_EQ(askedPrompt, GetText("1151"));
    EXPECT_EQ(askedStart, "/old/dir");
    EXPECT_EQ(window.txtHistoDir->text(), "/old/dir");
    // After the cancelled browse, Apply stays disabled: nothing counts as changed.
    EXPECT_FALSE(window.cmdButtons[2]->isEnabled());

    answer = "/new/dir";
    QTest::mouseClick(window.cmdHistoDIr, Qt::LeftButton);
    EXPECT_EQ(window.txtHistoDir->text(), "/new/dir");
    EXPECT_TRUE(window.cmdButtons[2]->isEnabled());
    QTest::mouseClick(window.cmdButtons[1], Qt::LeftButton);
    EXPECT_EQ(GetIniParam("HistoFiles", "Path", ""), "/new/dir");
    EXPECT_FALSE(window.isVisible());
}

TEST_F(ConfigPcTest, LanguageChangeReachesEveryOpenWindow) {
    const QStringList languages = OfferedLanguages();
    // The test needs at least two offered languages and switches from the first to the second. The
    // last line sets the first language back so later tests see it.
    ASSERT_GE(languages.size(), 2);
    SetCurrentLanguage(languages[0]);
    wPassword password;
    wAskForSave question;
    password.show();
    question.show();
    const QString before = question.windowTitle();

    wConfigPc window(link);
    int refreshes = 0;
    // The preview refresh hook must run exactly once for the language change.
    window.RefreshConfPreview = [&] { ++refreshes; };
    window.show();
    window.cboLanguage->setCurrentIndex(1);
    QTest::mouseClick(window.cmdButtons[1], Qt::LeftButton);

    EXPECT_EQ(CurrentLanguage(), languages[1]);
    EXPECT_EQ(GetIniParam("General", "Language", ""), languages[1]);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(question.windowTitle(), GetText("3000"));
    EXPECT_NE(question.windowTitle(), before);
    EXPECT_EQ(password.cmdBoutons[0]->text(), GetText("12"));
    EXPECT_EQ(password.windowTitle(), GetText("1135"));
    EXPECT_EQ(password.lblPassword->text(), GetText("1505"));
    EXPECT_EQ(window.windowTitle(), GetText("1100"));
    SetCurrentLanguage(languages[0]);
}

// With no language stored or current, the first-run form shows only the language label and list
// and the OK button. Escape does not close it, and OK stores the first offered language.
TEST_F(ConfigPcTest, FirstRunFormStoresTheLanguageShown) {
    SetIniParam("General", "Language", "");
    SetCurrentLanguage("");
    wConfigPc window(link);
    window.SetFirstRunForm();
    window.show();
    for (int i = 0; i <= 2; ++i) EXPECT_FALSE(window.lblLabel[i]->isVisible()) << i;
    EXPECT_TRUE(window.lblLabel[3]->isVisible());
    EXPECT_FALSE(window.cboPort->isVisible());
    EXPECT_FALSE(window.cboBauds->isVisible());
    EXPECT_TRUE(window.cboLanguage->isVisible());
    EXPECT_FALSE(window.cmdButtons[0]->isVisible());
    EXPECT_FALSE(window.cmdButtons[2]->isVisible());
    EXPECT_TRUE(window.cmdButtons[2]->isEnabled());
    EXPECT_TRUE(window.cmdButtons[1]->isVisible());

    QTest::keyClick(&window, Qt::Key_Escape);  // no Cancel in this form
    EXPECT_TRUE(window.isVisible());
    QTest::mouseClick(window.cmdButtons[1], Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(GetIniParam("General", "Language", ""), OfferedLanguages().value(0));
    EXPECT_EQ(CurrentLanguage(), OfferedLanguages().value(0));
}

TEST_F(ConfigPcTest, LoadsTheLinkAndMarksNothingChanged) {
    link.setCommBauds(4800);
    link.setCommPort(3);
    port->setDevicePath(12, "/dev/ttyS11");  // a higher number with a device of its own
    wConfigPc window(link);
    EXPECT_EQ(window.cboBauds->currentText(), "4800");
    EXPECT_EQ(window.cboPort->currentText(), "3 — scripted:3");
    // Ports 1 to 8 come from the scripted port, and port 12 has its own device, so the list holds
    // 9 entries with port 12 last.
    ASSERT_EQ(window.cboPort->count(), 9);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(window.cboPort->itemText(i), PortEntry(i + 1, QString("scripted:%1").arg(i + 1)));
    EXPECT_EQ(window.cboPort->itemText(8), "12 — /dev/ttyS11");
    EXPECT_FALSE(window.cmdButtons[2]->isEnabled());
    EXPECT_EQ(window.ShownPage(), 1);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(window.txtPassword[i]->echoMode(), QLineEdit::Password);
}

TEST_F(ConfigPcTest, PortAndSpeedGoToTheLinkAndTheIniFile) {
    // A port that was open stays open after the link moves to port 2 at 2400 bauds.
    link.setPortOpen(true);
    wConfigPc window(link);
    window.show();
    window.cboPort->setCurrentIndex(1);  // "2  (scripted:2)"
    window.cboBauds->setCurrentIndex(window.cboBauds->findText("2400"));
    QTest::mouseClick(window.cmdButtons[1], Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(link.CommPort(), 2);
    EXPECT_TRUE(link.PortOpen());
    EXPECT_EQ(link.CommBauds(), 2400);
    EXPECT_EQ(GetIniParam("Communication", "Port", ""), "2");
    EXPECT_EQ(GetIniParam("Communication", "Bauds", ""), "2400");
}

TEST_F(ConfigPcTest, PortWithoutADeviceKeepsTheWindowAndTheIniFile) {
    // Only ports 1 and 2 have devices, so port 5 is refused with message 10101. Nothing reaches
    // the ini file, the link keeps port 1 open, and Apply stays enabled so the edit can be
    // retried.
    port->setPresentDevices({"scripted:1", "scripted:2"});
    link.setPortOpen(true);
    wConfigPc window(link);
    window.show();
    window.cboPort->setEditText("5");
    QTest::mouseClick(window.cmdButtons[1], Qt::LeftButton);
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, GetText("10101"));
    EXPECT_EQ(recorder.messages[0].icon, QMessageBox::Critical);
    EXPECT_EQ(GetIniParam("Communication", "Port", "none"), "none");
    EXPECT_EQ(link.CommPort(), 1);  // the link stays on the port it had, still open
    EXPECT_TRUE(link.PortOpen());
    EXPECT_TRUE(window.cmdButtons[2]->isEnabled());

    window.cboPort->setEditText("2");  // a port that exists: now it goes through
    QTest::mouseClick(window.cmdButtons[1], Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(GetIniParam("Communication", "Port", ""), "2");
}

TEST_F(ConfigPcTest, PortTextThatIsNoNumberIsReported) {
    // This local recorder of error reports hides the fixture's message recorder. Port text "abc"
    // gives one report, number 13 from wConfigPc.Apply, and the link keeps port 1.
    ReportRecorder recorder;
    const std::vector<ErrorReport>& reports = recorder.reports;
    wConfigPc window(link);
    window.show();
    window.cboPort->setEditText("abc");
    QTest::mouseClick(window.cmdButtons[1], Qt::LeftButton);
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].where, "wConfigPc.Apply");
    EXPECT_EQ(reports[0].number, 13);
    EXPECT_EQ(link.CommPort(), 1);
}

TEST(PortList, EntriesAndNumbers) {
    // PortEntry joins the number and the non-empty parts with " — "; an empty device path is left
    // out, as the port 7 entry shows.
    EXPECT_EQ(PortEntry(1, "/dev/ttyUSB0", "FTDI FT232R USB UART"),
              "1 — /dev/ttyUSB0 — FTDI FT232R USB UART");
    EXPECT_EQ(PortEntry(2, "/dev/ttyS0"), "2 — /dev/ttyS0");
    EXPECT_EQ(PortEntry(7, "", "no device"), "7 — no device");
    struct Case {
        const char* text;
        std::optional<int> port;
    };
    // PortNumberOf takes the number that starts the text and allows surrounding spaces. Trailing
    // characters such as "4x", empty text and "99999" give no number; "0" gives 0.
    const Case cases[] = {
        {"1 — /dev/ttyUSB0 — FTDI FT232R USB UART", 1},
        {"7 — no device", 7},
        {"12", 12},
        {" 3 ", 3},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"4x", std::nullopt},
        {"99999", std::nullopt},
        {"0", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(PortNumberOf(c.text), c.port) << c.text;
}

}  // namespace
