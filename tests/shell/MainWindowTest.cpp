// The main window's frame and its own commands: menus, toolbar, status bar, unit number, closing, help.
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>

#include "ConfPreviewWindow.h"
#include "Global.h"
#include "MainMenuLayout.h"
#include "MainWindowFixture.h"
#include "MostRecentFilesClass.h"
#include "ToolbarImages.h"
#include "ToolbarPrintTarget.h"
#include "VigilMemClass.h"
#include "wHelp.h"

namespace {

using MainWindow = MainWindowFixture;

// The "key" property of each toolbar action, in toolbar order, for comparison with
// MainToolbarKeys.
QStringList toolbarKeys(const wMain& window) {
    QStringList keys;
    for (QAction* button : window.Toolbar()->actions()) keys << button->property("key").toString();
    return keys;
}

TEST_F(MainWindow, FrameHoldsEveryMenuToolbarButtonAndPanel) {
    auto window = makeWindow();
    EXPECT_EQ(window->windowTitle(), "TAVO");
    for (const MainMenuEntry& entry : MainMenuEntries()) {
        // Entries without a name are skipped, because no menu item can be looked up for them.
        if (entry.name.isEmpty())
            continue;
        const QAction* item = window->MenuItem(entry.name);
        ASSERT_NE(item, nullptr) << entry.name.toStdString();
        EXPECT_EQ(item->objectName(), entry.name);
        if (!entry.shortcut.isEmpty()) {
            // A shortcut field may hold several keys separated by '|', and only the first one is
            // the item's main shortcut: for "Ctrl+X|Ctrl+Q", section gives "Ctrl+X".
            EXPECT_EQ(item->shortcut(), QKeySequence(entry.shortcut.section('|', 0, 0)));
        }
    }
    // The usual keys beside the historical ones.
    EXPECT_EQ(window->MenuItem("mnuFileQuit")->shortcuts(),
              QList<QKeySequence>({QKeySequence("Ctrl+X"), QKeySequence("Ctrl+Q")}));
    EXPECT_EQ(window->MenuItem("mnuHelpSummary")->shortcut(), QKeySequence("F1"));
    QStringList bar;
    for (QAction* top : window->menuBar()->actions()) bar << top->objectName();
    EXPECT_EQ(bar, QStringList({"mnuFile", "mnuVigil", "mnuTrans", "mnuMaint", "mnuConfig", "mnuHelp"}));
    EXPECT_EQ(toolbarKeys(*window), MainToolbarKeys());
    // A new window lists no recent files, so their separator and first slot are hidden.
    EXPECT_FALSE(window->MenuItem("mnuFileSepMRU")->isVisible());
    EXPECT_FALSE(window->MenuItem("mnuFileMRU_0")->isVisible());
    // The status panels are found by object name as "sbrStatus_" followed by the panel key.
    for (const char* panel : {"Prompt", "SepEvents", "LblEvents", "NbrEvents", "5", "GestNum"})
        EXPECT_NE(window->findChild<QLabel*>(QString("sbrStatus_") + panel), nullptr) << panel;
}

// Nationality reads every caption and tooltip in the current language. A toolbar button's tooltip
// is its menu caption with the ampersands removed.
TEST_F(MainWindow, NationalityGivesCaptionsTooltipsAndPanelTexts) {
    SetIniParam("General", "Language", "Français");
    auto window = makeWindow();
    SetCurrentLanguage("Français");
    window->Nationality();
    bool found = false;
    EXPECT_EQ(window->MenuItem("mnuFile")->text(), MenuCaption("mnuFile", &found));
    EXPECT_TRUE(found);
    EXPECT_EQ(window->findChild<QLabel*>("sbrStatus_LblEvents")->text(), GetText("1003"));
    EXPECT_EQ(window->findChild<QLabel*>("sbrStatus_5")->toolTip(), GetToolTip("1002"));
    EXPECT_EQ(window->ToolbarButton("mnuFileNew")->toolTip(), MenuCaption("mnuFileNew", &found).remove('&'));
}

// Disabling all items reaches even mnuHelp. Enabling all of them skips the windows not built yet:
// their items stay disabled though granted, and so does any toolbar button they have.
TEST_F(MainWindow, MenuEnableForAllItemsLeavesSeparatorsAndUnbuiltWindowsAlone) {
    auto window = makeWindow();
    window->setMenuEnable(false);
    EXPECT_FALSE(window->MenuEnable("mnuFileNew"));
    EXPECT_FALSE(window->ToolbarButton("mnuFileNew")->isEnabled());
    EXPECT_FALSE(window->MenuEnable("mnuHelp"));

    window->setMenuEnable(true);
    EXPECT_TRUE(window->MenuEnable("mnuFileNew"));
    EXPECT_TRUE(window->ToolbarButton("mnuVigilRead")->isEnabled());
    for (const QString& item : WindowsNotBuiltYet()) {
        EXPECT_FALSE(window->MenuEnable(item)) << item.toStdString();
        EXPECT_TRUE(window->MenuGranted(item)) << item.toStdString();
        if (QAction* button = window->ToolbarButton(item)) {
            EXPECT_FALSE(button->isEnabled()) << item.toStdString();
        }
    }
}

TEST_F(MainWindow, MenuEnableForOneItemChangesItsToolbarButtonToo) {
    auto window = makeWindow();
    window->setMenuEnable("mnuFileOpen", false);
    EXPECT_FALSE(window->MenuEnable("mnuFileOpen"));
    EXPECT_FALSE(window->ToolbarButton("mnuFileOpen")->isEnabled());
    EXPECT_TRUE(window->MenuEnable("mnuFileSave"));
    window->setMenuEnable("mnuFileOpen", true);
    EXPECT_TRUE(window->ToolbarButton("mnuFileOpen")->isEnabled());
}

// The sum of the alpha of every pixel: how much of the picture shows.
long long Opacity(const QImage& image) {
    long long sum = 0;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) sum += qAlpha(argb.pixel(x, y));
    return sum;
}

TEST_F(MainWindow, DisabledButtonsShowAFadedGreyPicture) {
    // The icon theme is chosen before the window is made, and Load then puts the pictures on the
    // buttons.
    ToolbarImages::ChooseIconTheme();
    auto window = makeWindow();
    ASSERT_TRUE(loadLoggedIn(*window));  // the pictures are put on the buttons at startup
    for (const QString& key : MainToolbarKeys()) {
        const QIcon icon = window->ToolbarButton(key)->icon();
        const QImage normal = icon.pixmap(24, QIcon::Normal).toImage();
        const QImage disabled = icon.pixmap(24, QIcon::Disabled).toImage();
        ASSERT_FALSE(normal.isNull()) << key.toStdString();
        // Disabled opacity must be at most 30% of the normal opacity, with 25.5 to spare for
        // rounding: for 146880 the disabled picture may sum to 44089 at most.
        EXPECT_LE(Opacity(disabled) * 10, Opacity(normal) * 3 + 255) << key.toStdString();
        EXPECT_TRUE(disabled.allGray()) << key.toStdString();
    }
    QImage sample(2, 1, QImage::Format_ARGB32);
    sample.setPixel(0, 0, qRgba(255, 0, 0, 200));
    sample.setPixel(1, 0, qRgba(0, 0, 255, 0));
    const QImage faded = ToolbarImages::DisabledLook(sample);
    // A pixel's alpha of 200 becomes 60, that is 30%, and its colour is replaced by its own grey;
    // a fully transparent pixel stays transparent.
    EXPECT_EQ(faded.pixel(0, 0), qRgba(qGray(255, 0, 0), qGray(255, 0, 0), qGray(255, 0, 0), 60));
    EXPECT_EQ(qAlpha(faded.pixel(1, 0)), 0);
}

// Four answers are scripted: 0 and 65 lie outside 1 to 64, and "abc" is not a number, so each one
// asks again. Every new proposal is the last answer brought into the range, so 0 gives "1", 65
// gives "64" and "abc" gives "1". The first proposal is the "1" that was passed in.
TEST_F(MainWindow, VerifVigilAsksForANumberTheLinkReaches) {
    auto window = makeWindow();
    inputAnswers = {QString("0"), QString("65"), QString("abc"), QString("64")};
    EXPECT_TRUE(window->VerifVigil("1"));
    EXPECT_EQ(window->PanelText("GestNum"), "64");
    EXPECT_EQ(window->Session().UnitValue(), 64);
    ASSERT_EQ(inputs.size(), 4u);
    const char* proposals[] = {"1", "1", "64", "1"};  // the last answer, within the range
    for (size_t i = 0; i < inputs.size(); ++i) {
        EXPECT_EQ(inputs[i].proposal, proposals[i]);
        EXPECT_EQ(inputs[i].prompt, GetText("10102"));
        EXPECT_EQ(inputs[i].minimum, 1);
        EXPECT_EQ(inputs[i].maximum, 64) << "a spin box over the numbers the link reaches";
    }

    // A number chosen already: no question.
    EXPECT_TRUE(window->VerifVigil("1"));
    EXPECT_EQ(inputs.size(), 4u);
}

TEST_F(MainWindow, VerifVigilWritesTheNumberAndStopsOnEmptyOrCancel) {
    auto window = makeWindow();
    // Leading zeros are accepted, and the panel shows the number itself.
    inputAnswers = {QString("007")};
    EXPECT_TRUE(window->VerifVigil("1"));
    EXPECT_EQ(window->PanelText("GestNum"), "7");

    // Clearing the unit makes the next call ask again. Both an empty answer and a cancel then
    // return false and leave no unit, so the panel is empty and the value is 0.
    window->Session().SetUnit(std::nullopt);
    inputAnswers = {QString("")};
    EXPECT_FALSE(window->VerifVigil("1"));
    inputAnswers = {std::nullopt};
    EXPECT_FALSE(window->VerifVigil("1"));
    EXPECT_EQ(window->PanelText("GestNum"), "");
    EXPECT_EQ(window->Session().UnitValue(), 0);
}

// Selecting a unit proposes the current number. A cancel keeps it, and a later answer replaces it.
TEST_F(MainWindow, SelectingAUnitProposesTheCurrentNumberAndKeepsItOnCancel) {
    auto window = makeWindow();
    window->Session().SetUnit(UnitNumber::FromInt(5));
    inputAnswers = {std::nullopt};
    window->MenuItem("mnuVigilSelect")->trigger();
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0].proposal, "5");
    EXPECT_EQ(window->PanelText("GestNum"), "5");

    inputAnswers = {QString("12")};
    window->MenuItem("mnuVigilSelect")->trigger();
    EXPECT_EQ(window->PanelText("GestNum"), "12");
}

TEST_F(MainWindow, ClosingWithAnUnsavedConfigurationAsksYesNoAndNoKeepsItOpen) {
    auto window = makeWindow();
    ASSERT_TRUE(loadLoggedIn(*window));
    // Only the modified flag is set, so the question comes from the flag alone, without an edit.
    window->Session().Configuration().setModified(true);

    // Answering No keeps the window open; with Yes queued, close succeeds. The question joins two
    // texts with a newline, shows Yes and No buttons, and has No as its default.
    questionAnswers = {MsgAnswer::No};
    window->MenuItem("mnuFileQuit")->trigger();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].text, GetText("10105") + "\n" + GetText("20"));
    EXPECT_EQ(questions[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(questions[0].defaultAnswer, MsgAnswer::No);
    EXPECT_EQ(questions[0].icon, MsgIcon::Exclamation);
    EXPECT_TRUE(window->isVisible());

    questionAnswers = {MsgAnswer::Yes};
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindow, ClosingAsksOnlyWhenSomethingWouldBeLost) {
    auto window = makeWindow();
    ASSERT_TRUE(loadLoggedIn(*window));
    auto* document = new QWidget;
    QMdiSubWindow* child = window->MdiArea()->addSubWindow(document);
    child->show();
    // An MDI child marked modified is also enough to ask. Once its mark is cleared, close asks
    // nothing and succeeds.
    document->setWindowModified(true);  // a window holding a document not saved
    questionAnswers = {MsgAnswer::No};
    EXPECT_FALSE(window->close());
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].text, GetText("10105") + "\n" + GetText("20"));
    EXPECT_TRUE(window->isVisible());

    document->setWindowModified(false);
    questions.clear();
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(questions.empty()) << "nothing to lose, nothing asked";
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindow, TheTitleNamesTheConfigurationAndMarksItsChanges) {
    auto window = makeWindow();
    ASSERT_TRUE(loadLoggedIn(*window));
    // "[*]" is where Qt draws the modified mark from isWindowModified. Opening a file names the
    // title after the file, an edit reported through ConfigurationEdited sets the mark, and Save
    // As clears it, adding .cfg to a name given without it.
    EXPECT_EQ(window->windowTitle(), GetText("9070") + "[*]");
    EXPECT_FALSE(window->isWindowModified());

    fileAnswers = {deliveredPath("demo.cfg")};
    window->MenuItem("mnuFileOpen")->trigger();
    EXPECT_EQ(window->windowTitle(), "demo.cfg[*]");
    EXPECT_FALSE(window->isWindowModified());

    window->Session().Configuration().setTexteStandard(0, "CHANGED");
    window->Session().ConfigurationEdited();
    EXPECT_TRUE(window->isWindowModified());

    fileAnswers = {dataPath("north")};  // saved as north.cfg
    window->MenuItem("mnuFileSaveAs")->trigger();
    EXPECT_EQ(window->windowTitle(), "north.cfg[*]");
    EXPECT_FALSE(window->isWindowModified());
}

// Closing is refused with a single warning, and no question is asked, while the child named
// wAlerion is active.
TEST_F(MainWindow, ClosingIsRefusedWhileTheEventMonitorIsTheActiveChild) {
    auto window = makeWindow();
    ASSERT_TRUE(loadLoggedIn(*window));
    auto* monitor = new QWidget;
    monitor->setObjectName("wAlerion");
    QMdiSubWindow* child = window->MdiArea()->addSubWindow(monitor);
    child->show();
    window->MdiArea()->setActiveSubWindow(child);
    ASSERT_EQ(window->ActiveChildName(), "wAlerion");

    EXPECT_FALSE(window->close());
    EXPECT_TRUE(questions.empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, GetText("10106"));
    EXPECT_EQ(messages[0].icon, QMessageBox::Warning);
}

TEST_F(MainWindow, ClosingSavesTheRecentFiles) {
    auto window = makeWindow();
    ASSERT_TRUE(loadLoggedIn(*window));
    window->Session().RecentFiles().Add("/configs/north.cfg");
    // Ok is queued in case a question appears while closing; the recent file list is written to
    // the ini file with its first entry under MRU key 1.
    questionAnswers = {MsgAnswer::Ok};
    ASSERT_TRUE(window->close());
    EXPECT_EQ(GetIniParam("MRU", "1", ""), "/configs/north.cfg");
}

TEST_F(MainWindow, HelpIsFoundInTheDataFolderThenBesideTheProgram) {
    auto window = makeWindow();
    window->Nationality();
    // SetUp copied the guide into the data folder, so that copy is found first and the help items
    // are visible.
    EXPECT_EQ(window->HelpFile(), dataPath(GetText("1"))) << "a copy in the data folder comes first";
    for (const char* item : {"mnuHelpSummary", "mnuHelpIndex", "mnuHelpFind", "mnuHelpSep1"})
        EXPECT_TRUE(window->MenuItem(item)->isVisible()) << item;
    EXPECT_TRUE(window->ToolbarButton("mnuHelpIndex")->isVisible());

    // A data folder that holds the databases only: the guide installed with the program.
    ASSERT_TRUE(QFile::remove(dataPath(GetText("1"))));
    window->Nationality();
    EXPECT_EQ(window->HelpFile(), deliveredPath(GetText("1")));
    for (const char* item : {"mnuHelpSummary", "mnuHelpIndex", "mnuHelpFind", "mnuHelpSep1"})
        EXPECT_TRUE(window->MenuItem(item)->isVisible()) << item;

    // A French session reads the French guide.
    SetCurrentLanguage("Français");
    window->Nationality();
    EXPECT_EQ(window->HelpFile(), deliveredPath("tavo-help.fr.html"));
    // The language is set back because it is shared by every test of the run.
    SetCurrentLanguage("English");
}

TEST_F(MainWindow, HelpShowsTheGuideAtItsIndexAndFindsWords) {
    auto window = makeWindow();
    window->Nationality();
    window->ToolbarButton("mnuHelpIndex")->trigger();
    // The help window may be a child of the application object or a top-level widget without a
    // parent, so both places are searched by object name.
    auto* help = qApp->findChild<wHelp*>("wHelp");
    if (!help)
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == "wHelp")
                help = qobject_cast<wHelp*>(top);
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_FALSE(help->Browser()->toPlainText().isEmpty());
    // FindNext selects the words it finds. The selection is lowered before it is compared, so the
    // check does not depend on the case of the text.
    EXPECT_TRUE(help->FindNext("recent files"));
    EXPECT_EQ(help->Browser()->textCursor().selectedText().toLower(), "recent files");
    EXPECT_FALSE(help->FindNext("no such words anywhere"));
    help->close();
}

// A configuration preview as RefreshConfPreview finds it.
class FakePreview : public QWidget, public ConfPreviewWindow {
public:
    // Counts the refreshes and keeps the configuration it was given. It is a QWidget so that it
    // can be an MDI child.
    void RefreshConfiguration(VigilMemClass& conf) override {
        ++refreshes;
        shown = &conf;
    }
    int refreshes = 0;
    const VigilMemClass* shown = nullptr;
};

// A child window with its own preview and print (the history viewer).
class FakeHistory : public QWidget, public ToolbarPrintTarget {
public:
    // Records the order of the calls the toolbar routes to it.
    void PreviewFromToolbar() override { calls << "preview"; }
    void PrintFromToolbar() override { calls << "print"; }
    QStringList calls;
};

TEST_F(MainWindow, EveryChangeOfTheImageRedrawsAnOpenPreview) {
    auto window = makeWindow();
    ASSERT_TRUE(loadLoggedIn(*window));
    // The first New runs with no preview open. After the preview is added, one New refreshes it
    // exactly once with the session's configuration.
    window->MenuItem("mnuFileNew")->trigger();  // no preview open: nothing happens
    auto* preview = new FakePreview;
    window->MdiArea()->addSubWindow(preview)->show();

    window->MenuItem("mnuFileNew")->trigger();
    EXPECT_EQ(preview->refreshes, 1);
    EXPECT_EQ(preview->shown, &window->Session().Configuration());
    EXPECT_EQ(window->PanelText("Prompt"), GetText("1001"));
}

TEST_F(MainWindow, ToolbarPrintAndPreviewGoToTheActiveHistoryWindow) {
    auto window = makeWindow();
    auto* history = new FakeHistory;
    history->setObjectName("wHistoFile");
    QMdiSubWindow* child = window->MdiArea()->addSubWindow(history);
    child->show();
    window->MdiArea()->setActiveSubWindow(child);
    // With the child named wHistoFile active, the toolbar's print and preview go to that child in
    // the order they were clicked, without error reports.
    window->tbrTools_ButtonClick("mnuFilePrint");
    window->tbrTools_ButtonClick("mnuFilePreview");
    EXPECT_EQ(history->calls, QStringList({"print", "preview"}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(MainWindow, TheAfterEditQuestionSavesUnderANewNameWhenAsked) {
    auto window = makeWindow();
    ASSERT_TRUE(loadLoggedIn(*window));
    window->Session().Configuration().setTexteStandard(3, "EDITED");
    const QString path = dataPath("edited.cfg");
    fileAnswers = {path};
    // Option 2 saves under a new name: the scripted path becomes the file name, the modified flag
    // is cleared, and the prompt shows the path.
    modals->expect("wAskForSave", [](QWidget* question) {
        question->findChild<QRadioButton*>("optAskOption_2")->click();
        question->findChild<QPushButton*>("cmdOk")->click();
    });
    window->AskAfterEdit();
    EXPECT_TRUE(modals->allDone());
    EXPECT_EQ(window->Session().Configuration().Filename(), path);
    EXPECT_FALSE(window->Session().Configuration().Modified());
    EXPECT_EQ(window->PanelText("Prompt"), path);

    // Option 3 asks for no file: the file box count stays at the one box from option 2.
    modals->expect("wAskForSave", [](QWidget* question) {
        question->findChild<QRadioButton*>("optAskOption_3")->click();
        question->findChild<QPushButton*>("cmdOk")->click();
    });
    window->AskAfterEdit();
    EXPECT_TRUE(modals->allDone());
    EXPECT_EQ(fileBoxes.size(), 1u) << "option 3 does nothing";
}

TEST_F(MainWindow, AboutShowsTheStartWindowWithoutThePassword) {
    auto window = makeWindow();
    ASSERT_TRUE(loadLoggedIn(*window));
    bool passwordShown = true;
    // From About, the splash opens without its password field and is closed with a key press.
    modals->expect("wSplash", [&](QWidget* splash) {
        passwordShown = splash->findChild<QLineEdit*>("txtPassword")->isVisible();
        QTest::keyClick(splash, Qt::Key_Space);
    });
    window->MenuItem("mnuHelpAbout")->trigger();
    EXPECT_TRUE(modals->allDone());
    EXPECT_FALSE(passwordShown);
}

TEST_F(MainWindow, PcSettingsOpenModally) {
    auto window = makeWindow();
    ASSERT_TRUE(loadLoggedIn(*window));
    // cmdButtons_0 closes the PC settings window, and no error report comes out of it.
    modals->expect("wConfigPc",
                   [](QWidget* settings) { settings->findChild<QPushButton*>("cmdButtons_0")->click(); });
    window->MenuItem("mnuConfigPc")->trigger();
    EXPECT_TRUE(modals->allDone());
    EXPECT_TRUE(errors.empty());
}

}  // namespace
