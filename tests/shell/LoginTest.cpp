// The startup of the main window: first run, serial port, login and access levels.
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QToolBar>

#include "Global.h"
#include "MainWindowFixture.h"
#include "Passwords.h"
#include "QtLanguage.h"
#include "ScriptedSerialPort.h"
#include "TavoComCtrl.h"
#include "VigilMemClass.h"

namespace {

using Startup = MainWindowFixture;

// The four access levels a login can reach, from the widest to the narrowest; expectLevel turns
// each into what the window must show and enable.
enum class Level { Factory, Configuration, Operation, Transmission };

// What each access level leaves reachable.
void expectLevel(const wMain& window, Level level, const std::string& context) {
    // Every failure below carries the context, so when the check runs in a loop over passwords the
    // report names the login that failed.
    SCOPED_TRACE(context);
    // The flags nest: Factory implies config, and only Transmission clears others. For
    // Configuration this gives factory false, config true, others true, so the factory item is
    // hidden while the configuration menu shows and the file and unit items stay enabled.
    const bool factory = level == Level::Factory;
    const bool config = factory || level == Level::Configuration;
    const bool others = level != Level::Transmission;
    EXPECT_EQ(window.MenuItem("mnuConfigUsine")->isVisible(), factory);
    EXPECT_EQ(window.MenuItem("mnuConfig")->isVisible(), config);
    EXPECT_EQ(window.ToolbarButton("mnuConfigGest")->isVisible(), config);
    EXPECT_EQ(window.ToolbarButton("mnuConfigPc")->isVisible(), config);
    // These items are enabled at every level but Transmission. mnuConfigPc is checked twice: its
    // toolbar button is visible only with config, while its item is enabled with others, so at
    // Operation the item is enabled but its button is hidden.
    for (const char* item : {"mnuFileNew", "mnuFileOpen", "mnuFileSave", "mnuFileSaveAs", "mnuVigil",
                             "mnuVigilSelect", "mnuVigilRead", "mnuVigilWrite", "mnuMaint", "mnuConfigPc"}) {
        EXPECT_EQ(window.MenuEnable(item), others) << item;
    }
    // Only these five toolbar buttons follow the level; the other buttons' state is not checked
    // here.
    for (const char* key : {"mnuFileNew", "mnuFileOpen", "mnuFileSave", "mnuVigilRead", "mnuVigilWrite"})
        EXPECT_EQ(window.ToolbarButton(key)->isEnabled(), others) << key;
    // Quitting and help stay reachable whatever the level, Transmission included.
    for (const char* item : {"mnuFile", "mnuFileQuit", "mnuHelp", "mnuHelpAbout"})
        EXPECT_TRUE(window.MenuEnable(item)) << item;
    EXPECT_TRUE(window.ToolbarButton("mnuFileQuit")->isEnabled());
    EXPECT_TRUE(window.ToolbarButton("mnuHelpAbout")->isEnabled());
}

// Before each test it stores five passwords under tags 10 to 14; tags 11 and 14 both lead to
// Configuration, which the cases below check.
class AccessLevels : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        const std::pair<int, const char*> passwords[] = {
            {10, "factory"}, {11, "config"}, {14, "config2"}, {12, "operate"}, {13, "transmit"}};
        // A fatal failure here ends SetUp, and gtest then skips the test body, so no test runs
        // against a half-stored set of passwords.
        for (const auto& [tag, password] : passwords) ASSERT_TRUE(StorePassword(tag, password)) << tag;
    }
};

// Each case logs in on a fresh window, so no level from the previous login carries over. With
// every tag holding a non-empty password, the empty entry matches none of them and lands at
// Transmission.
TEST_F(AccessLevels, EachPasswordReachesItsLevel) {
    struct Case {
        const char* password;
        Level level;
    };
    const Case cases[] = {
        {"factory", Level::Factory},   {"config", Level::Configuration},  {"config2", Level::Configuration},
        {"operate", Level::Operation}, {"transmit", Level::Transmission}, {"", Level::Transmission},
    };
    for (const Case& c : cases) {
        auto window = makeWindow();
        ASSERT_TRUE(loadLoggedIn(*window, c.password));
        expectLevel(*window, c.level, std::string("password '") + c.password + "'");
        // Delivered with tag 30 = 1: the event transmission is granted at every level.
        EXPECT_TRUE(window->MenuGranted("mnuTrans")) << c.password;
    }
    // Checked once after all six logins: the empty password that matches nothing is reported to
    // nobody.
    EXPECT_TRUE(messages.empty()) << "an empty password is no error";
}

// With tag 30 written as 0, the transmission item is refused both at the widest level and at the
// narrowest, so the option decides and the level does not.
TEST_F(AccessLevels, TheTransmissionOptionAloneDecidesAboutItsItem) {
    ASSERT_TRUE(WriteConfig("30", "0"));
    for (const char* password : {"factory", "transmit"}) {
        auto window = makeWindow();
        ASSERT_TRUE(loadLoggedIn(*window, password));
        EXPECT_FALSE(window->MenuGranted("mnuTrans")) << password;
    }
}

// Two splash windows are queued, so Load goes through the rejected login and then the accepted
// one. Exactly one critical message must come out, and afterwards the full factory level must
// hold, with nothing left disabled by the failed try.
TEST_F(AccessLevels, AWrongPasswordIsToldAndTheLoginStartsAgainWithEverythingRestored) {
    auto window = makeWindow();
    // A known language keeps the first-run language window away, as loadLoggedIn does.
    SetIniParam("General", "Language", "English");
    expectLogin("wrong");
    expectLogin("factory");
    ASSERT_TRUE(window->Load());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, GetText("10104"));
    EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
    expectLevel(*window, Level::Factory, "factory after a wrong password");
}

// Cancelling the splash makes Load return false before the window is shown, and no closing
// question is asked.
TEST_F(AccessLevels, CancelledLoginEndsTheProgram) {
    auto window = makeWindow();
    SetIniParam("General", "Language", "English");
    expectLoginCancelled();
    EXPECT_FALSE(window->Load());
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(questions.empty()) << "the program ends without asking";
}

TEST_F(Startup, DeliveredSettingsLetAnEmptyPasswordIn) {
    // The delivered settings database holds no password: an empty entry matches tag 10 first.
    auto window = makeWindow();
    ASSERT_TRUE(loadLoggedIn(*window, ""));
    expectLevel(*window, Level::Factory, "delivered settings");
    // After the login the prompt panel shows the text of a new configuration, and that
    // configuration is not marked modified.
    EXPECT_EQ(window->PanelText("Prompt"), GetText("1001"));
    EXPECT_FALSE(window->Session().Configuration().Modified());
    EXPECT_TRUE(window->isMaximized());
}

// With no language in the ini file, Load opens wConfigPc before the login. The handler records
// which of its three combo boxes and three buttons are visible, then clicks cmdButtons_1 without
// touching the combo box.
TEST_F(Startup, FirstStartAsksForTheLanguageAndStoresIt) {
    ASSERT_TRUE(GetIniParam("General", "Language", "").isEmpty());
    auto window = makeWindow();
    QStringList shownControls;
    modals->expect("wConfigPc", [&](QWidget* settings) {
        for (const char* name : {"cboLanguage", "cboPort", "cboBauds"})
            if (settings->findChild<QComboBox*>(name)->isVisible())
                shownControls << name;
        for (const char* name : {"cmdButtons_0", "cmdButtons_1", "cmdButtons_2"})
            if (settings->findChild<QPushButton*>(name)->isVisible())
                shownControls << name;
        settings->findChild<QPushButton*>("cmdButtons_1")->click();
    });
    expectLogin("");
    ASSERT_TRUE(window->Load());
    // Only the language choice and one button are offered on the first run; the port and speed
    // controls stay hidden.
    EXPECT_EQ(shownControls, QStringList({"cboLanguage", "cmdButtons_1"}));
    // Nothing was chosen in the combo box, so the stored language is the first one offered.
    EXPECT_EQ(GetIniParam("General", "Language", ""), OfferedLanguages().value(0));
    EXPECT_FALSE(GetIniParam("General", "Language", "").isEmpty());
}

// Port 7 has no Device7 entry, and the scripted port presents only "scripted:1". The link falls
// back to port 1 and opens it without any error report, while the ini file still holds 7.
TEST_F(Startup, APortNumberAboveTwoWithoutDeviceBecomesPortOneSilently) {
    SetIniParam("Communication", "Port", "7");
    auto window = makeWindow();
    ASSERT_TRUE(loadLoggedIn(*window));
    EXPECT_TRUE(errors.empty()) << errors.front().message.toStdString();
    EXPECT_EQ(window->Session().Link().CommPort(), 1);
    EXPECT_TRUE(window->Session().Link().PortOpen());
    EXPECT_EQ(GetIniParam("Communication", "Port", ""), "7") << "the ini file keeps its value";
}

// Port 2 is handled apart from numbers above two: the missing device is reported once as error
// 8002 from wMain.MDIForm_Load. The link stays on port 2 and closed, and the splash is still the
// only modal window shown, so the login follows.
TEST_F(Startup, PortTwoWithoutDeviceIsReportedAndTheLoginFollows) {
    SetIniParam("Communication", "Port", "2");
    auto window = makeWindow();
    ASSERT_TRUE(loadLoggedIn(*window));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].where, "wMain.MDIForm_Load");
    EXPECT_EQ(errors[0].number, 8002);
    EXPECT_EQ(window->Session().Link().CommPort(), 2);
    EXPECT_FALSE(window->Session().Link().PortOpen());
    EXPECT_EQ(modals->handled, QStringList({"wSplash"}));
}

// Device2 maps port 2 onto the one device the scripted port presents, so the port opens. The retry
// count and timeout are the link's values after Load.
TEST_F(Startup, TheIniFileGivesDevicesToPortNumbers) {
    SetIniParam("Communication", "Port", "2");
    SetIniParam("Communication", "Device2", "scripted:1");
    auto window = makeWindow();
    ASSERT_TRUE(loadLoggedIn(*window));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(window->Session().Link().CommPort(), 2);
    EXPECT_TRUE(window->Session().Link().PortOpen());
    EXPECT_EQ(window->Session().Link().MaxRetry(), 3);
    EXPECT_EQ(window->Session().Link().TimeOut(), 2000);
}

TEST_F(Startup, WithoutTheTextDatabaseTheProgramEnds) {
    // The stores are closed first so the database file is not held open while it is removed.
    CloseStores();
    ASSERT_TRUE(QFile::remove(dataPath("tavo1.dat")));
    auto window = makeWindow();
    // Load fails before any modal window: no splash is shown, and exactly one critical message
    // names the missing file's full path.
    EXPECT_FALSE(window->Load());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith("Cannot open the Data file.")) << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.contains(dataPath("tavo1.dat"))) << "the file that is missing";
    EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(modals->handled.isEmpty());
}

}  // namespace

namespace {

// Qt's own texts follow the language of the program's texts.
TEST_F(Startup, AFrenchSessionGetsQtsOwnTextsInFrench) {
    // With a French session, the login applies Qt's own translations, so a standard Cancel button
    // reads "Annuler" once its accelerator ampersand is removed.
    SetIniParam("General", "Language", QString::fromUtf8("Français"));
    auto window = makeWindow();
    ASSERT_TRUE(loadLoggedIn(*window));
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().remove('&'), "Annuler");

    // Switching back needs both calls, and only a box built after ApplyQtLanguage is checked for
    // the English text.
    SetCurrentLanguage("English");
    ApplyQtLanguage();
    QDialogButtonBox english(QDialogButtonBox::Cancel);
    EXPECT_EQ(english.button(QDialogButtonBox::Cancel)->text().remove('&'), "Cancel");
}

}  // namespace
