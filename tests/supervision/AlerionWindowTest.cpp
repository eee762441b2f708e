// The event monitor's window on the main window, against the simulated unit: the lists, the bell,
// the acknowledgement, the warnings, the history files, the close and what it gives back.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

#include "AlerionSettings.h"
#include "Global.h"
#include "HistoFilesSettings.h"
#include "MainWindowFixture.h"
#include "MonitorOnSimulator.h"
#include "Passwords.h"
#include "PdfTools.h"
#include "Preview21.h"
#include "PreviewDocument.h"
#include "PrinterDevices.h"
#include "QStringPrinter.h"
#include "TavoComCtrl.h"
#include "TavoSession.h"
#include "UserMessage.h"
#include "VigilMemClass.h"
#include "wAlerion.h"
#include "wCommError.h"

namespace {

using namespace std::chrono_literals;

// Each wait below fails the test after this long instead of hanging it.
constexpr int kWait = 10000;  // ms: what a tick may take at most on a loaded machine

// Each test drives a logged-in main window on unit 1. It talks over a pseudo-terminal to a
// simulated unit, writes history files into the fixture's data folder, sleeps 1 ms between
// commands and counts beeps instead of sounding them.
class AlerionWindow : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        sim = std::make_unique<VigilSimulator>(MonitorOnSimulator::Options());
        SetIniParam("Communication", "Port", "1");
        // The port and device keys are written before the main window is built; the simulator's
        // terminal is device 1 of port 1.
        SetIniParam("Communication", "Device1", QString::fromStdString(sim->StartPty()));
        HistoFilesSettings::WritePath(dataDir->path());
        main = std::make_unique<wMain>();
        ASSERT_TRUE(loadLoggedIn(*main));
        main->Session().SetUnit(UnitNumber::Parse("1"));
        // A 200 ms time-out keeps the tick of a silent unit far below kWait.
        main->Session().Link().setTimeOut(200);
        // The previous hooks are kept so TearDown can put them back.
        previousSleep_ = SetCommandSleep([](int) { std::this_thread::sleep_for(1ms); });
        previousBeep_ = SetBeepSink([this] { ++beeps; });
    }
    // The monitor is closed while the main window still exists, the hooks are restored after the
    // main window is gone, and the simulator stops last.
    void TearDown() override {
        if (monitor)
            closeMonitor();
        main.reset();
        SetBeepSink(previousBeep_);
        SetCommandSleep(previousSleep_);
        sim->Stop();
        MainWindowFixture::TearDown();
    }

    // The monitor, polling every 20 ms, in the active main window.
    wAlerion* open() {
        // Scribe text 1 is "Door"; it appears as column 6 of an event row and at the end of a
        // history line.
        VigilMemClass conf;
        conf.setScribSpeText(0, 0, 1);
        conf.setScribTexte(1, "Door");
        monitor = wAlerion::Open(main->Session(), *main, conf);
        // A 20 ms poll makes ticks come quickly enough for the counted waits.
        monitor->tmrPoll->setInterval(20);
        // The main window is made active so that focus and key clicks reach the monitor's
        // controls.
        QApplication::setActiveWindow(main.get());
        return monitor;
    }
    // A key typed in one of the monitor's controls.
    void type(QWidget* control, Qt::Key key) {
        control->setFocus();
        QTest::keyClick(control, key);
    }
    // Waits until `n` more ticks have been shown.
    void ticks(int n) {
        // The spy starts counting at the call, so only ticks shown afterwards count toward `n`.
        QSignalSpy shown(monitor.data(), &wAlerion::tickShown);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown.count() >= n; }, kWait)) << shown.count() << " ticks";
    }
    template <class Condition>
    void waitUntil(Condition condition) {
        ASSERT_TRUE(QTest::qWaitFor(condition, kWait));
    }
    void closeMonitor() {
        // The QPointer turns null once the window is deleted. The wait's own event processing does
        // not deliver deferred deletions, so they are sent explicitly on each try.
        QPointer<wAlerion> closing = monitor.data();
        monitor->mnuFileQuit->trigger();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return closing.isNull();
            },
            kWait));
        monitor = nullptr;
    }
    // Counts the commands of one code that the simulator received. The tests use code 1 for
    // acknowledgement and 34 for the command sent after events are logged.
    int commandCount(int code) const {
        int n = 0;
        for (const UnitCommand& c : sim->Commands()) n += c.code == code ? 1 : 0;
        return n;
    }
    // Warning windows are children of the main window; one that is closing is still found until
    // its deferred deletion has run.
    QList<wCommError*> warnings() const { return main->findChildren<wCommError*>(); }

    std::unique_ptr<VigilSimulator> sim;
    std::unique_ptr<wMain> main;
    QPointer<wAlerion> monitor;
    int beeps = 0;

private:
    CommandSleep previousSleep_;
    std::function<void()> previousBeep_;
};

TEST_F(AlerionWindow, WhileOpenTheMainMenusAndToolbarAreOutOfReachAndComeBackAsGranted) {
    ASSERT_TRUE(main->MenuEnable("mnuFileNew"));
    ASSERT_FALSE(main->MenuEnable("mnuConfigUsine") && !main->MenuGranted("mnuConfigUsine"));
    const bool usine = main->MenuEnable("mnuConfigUsine");
    // The prompt is set beforehand to check that the monitor hands back the text it found.
    main->setPanelText("Prompt", "before");
    open();
    EXPECT_EQ(main->ActiveChildName(), "wAlerion");
    EXPECT_TRUE(monitor->parentWidget()->isMaximized());
    EXPECT_FALSE(main->MenuEnable("mnuFileNew"));
    EXPECT_FALSE(main->MenuEnable("mnuHelpAbout"));
    EXPECT_FALSE(main->ToolbarButton("mnuFileOpen")->isEnabled());
    EXPECT_TRUE(main->Toolbar()->isHidden());
    EXPECT_EQ(monitor->windowTitle(), GetText("1300"));
    // The event count panel shows "0" only after a first tick; after closing, it is emptied.
    ticks(1);
    EXPECT_EQ(main->PanelText("NbrEvents"), "0");

    closeMonitor();
    EXPECT_TRUE(main->MenuEnable("mnuFileNew"));
    EXPECT_EQ(main->MenuEnable("mnuConfigUsine"), usine);
    EXPECT_TRUE(main->ToolbarButton("mnuFileOpen")->isEnabled());
    EXPECT_FALSE(main->Toolbar()->isHidden());
    EXPECT_EQ(main->PanelText("Prompt"), "before");
    EXPECT_EQ(main->PanelText("NbrEvents"), "");
    EXPECT_TRUE(main->MdiArea()->subWindowList().isEmpty());
}

// The alarm waits in the unacknowledged list under key P0101, with the bell unchecked and its
// picture on. Over 4 ticks, at least 2 beeps are expected.
TEST_F(AlerionWindow, AnAlarmRingsTheBellUntilItIsAcknowledged) {
    sim->AddEvent(1, 1, 0xF2, 1);
    open();
    waitUntil([&] { return monitor->Lists().Nack().Count() == 1; });
    const EventRow& row = monitor->Lists().Nack().Row(0);
    EXPECT_EQ(row.key, "P0101");
    EXPECT_EQ(row.columns[6], "Door");
    EXPECT_EQ(monitor->chkBell->checkState(), Qt::Unchecked);
    EXPECT_EQ(monitor->imgBell->property("picture").toString(), "BellOn");
    ticks(4);
    EXPECT_GE(beeps, 2) << "a beep every other tick";

    // Space acknowledges: the unit acknowledges the alarm and stores 0xF1, which moves it.
    type(monitor->lvwNack, Qt::Key_Space);
    // A single acknowledgement command moves the row into the acknowledged list.
    waitUntil([&] { return monitor->Lists().Nack().Count() == 0; });
    EXPECT_EQ(commandCount(1), 1);
    EXPECT_EQ(monitor->Lists().Ack().Keys(), QStringList{"P0101"});
    // One tick passes before the count is taken, so a beep from the tick already running is not
    // counted.
    ticks(1);
    const int after = beeps;
    ticks(4);
    EXPECT_EQ(beeps, after) << "no alarm waits: the bell is quiet";
    // cmdAck loses its bold once nothing waits to be acknowledged.
    EXPECT_FALSE(monitor->cmdAck->font().bold());
}

// Escape sends nothing over two ticks. Return and the button each send one command of code 1, and
// the last has the fields shown.
TEST_F(AlerionWindow, EnterAndTheButtonAcknowledgeEscapeDoesNot) {
    open();
    ticks(1);
    type(monitor->lvwAck, Qt::Key_Escape);
    ticks(2);
    EXPECT_EQ(commandCount(1), 0);
    type(monitor->lvwAck, Qt::Key_Return);
    waitUntil([&] { return commandCount(1) == 1; });
    monitor->cmdAck->click();
    waitUntil([&] { return commandCount(1) == 2; });
    EXPECT_EQ(sim->Commands().back(), (UnitCommand{1, 0, 0, 2, 0, 0}));
}

// Silencing checks the bell and shows the BellOff picture. Repeating the events of point (1,1)
// leaves it silenced for 6 ticks, because that key is already waiting. An alarm on point (1,2)
// unchecks the bell and beeps again.
TEST_F(AlerionWindow, ASilencedBellStaysSilentUntilANewAlarm) {
    sim->AddEvent(1, 1, 0xF2, 1);
    open();
    waitUntil([&] { return monitor->Lists().Nack().Count() == 1; });
    EXPECT_EQ(monitor->chkBell->checkState(), Qt::Unchecked);
    monitor->chkBell->click();
    EXPECT_EQ(monitor->chkBell->checkState(), Qt::Checked);
    EXPECT_EQ(monitor->imgBell->property("picture").toString(), "BellOff");
    const int silenced = beeps;
    // The buffer is read again at every change (34 marks the events): the alarm is not new.
    sim->AddEvent(1, 1, 0xF1, 1);
    sim->AddEvent(1, 1, 0xF2, 1);
    ticks(6);
    EXPECT_EQ(monitor->chkBell->checkState(), Qt::Checked) << "an alarm already waiting is not new";

    sim->AddEvent(1, 2, 0xF2, 1);
    waitUntil([&] { return monitor->Lists().Nack().Count() == 2; });
    EXPECT_EQ(monitor->chkBell->checkState(), Qt::Unchecked);
    EXPECT_EQ(monitor->imgBell->property("picture").toString(), "BellOn");
    ticks(3);
    EXPECT_GT(beeps, silenced);
}

// The bell starts partially checked, a state the clicks never bring back: after it, clicks only
// toggle between checked and unchecked.
TEST_F(AlerionWindow, TheBellStartsGreyAndFirstClickSilencesIt) {
    open();
    EXPECT_EQ(monitor->chkBell->checkState(), Qt::PartiallyChecked);
    monitor->chkBell->click();
    EXPECT_EQ(monitor->chkBell->checkState(), Qt::Checked);
    monitor->chkBell->click();
    EXPECT_EQ(monitor->chkBell->checkState(), Qt::Unchecked);
    monitor->chkBell->click();
    EXPECT_EQ(monitor->chkBell->checkState(), Qt::Checked);
}

// However many silent ticks pass, one visible warning shows, a beep comes with each tick and the
// prompt holds text 10100. Once the unit answers, the warning goes by deferred deletion, which is
// why posted deletions are sent before the check. The prompt is then cleared and the count shows
// the new event.
TEST_F(AlerionWindow, AUnitThatDoesNotAnswerShowsOneWarningUntilItAnswers) {
    open();
    ticks(1);
    sim->SetFault("silent");
    ticks(3);
    EXPECT_EQ(warnings().size(), 1);
    EXPECT_TRUE(warnings().front()->isVisible());
    EXPECT_GE(beeps, 3);
    EXPECT_EQ(main->PanelText("Prompt"), GetText("10100"));

    sim->AddEvent(1, 1, 0xF2, 1);
    sim->ClearFaults();
    waitUntil([&] { return monitor->Lists().Nack().Count() == 1; });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(warnings().isEmpty());
    EXPECT_EQ(main->PanelText("Prompt"), "");
    EXPECT_EQ(main->PanelText("NbrEvents"), "1");
}

// The warning's Quit closes both itself and the monitor, and the main menus come back.
TEST_F(AlerionWindow, TheWarningsQuitButtonClosesTheMonitor) {
    open();
    sim->SetFault("silent");
    waitUntil([&] { return warnings().size() == 1; });
    QPointer<wAlerion> closing = monitor.data();
    warnings().front()->cmdQuit->click();
    waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return closing.isNull() && warnings().isEmpty();
    });
    monitor = nullptr;
    EXPECT_TRUE(main->MenuEnable("mnuFileNew"));
}

// Waiting for command 34 waits for the logging: when the file cannot be written, 34 is never sent.
// The file name follows the events' date, 05/03/2008, as year then month. Two events give two
// lines after the file's first line, which starts with text 1322 and a tab.
TEST_F(AlerionWindow, EventsAreLoggedToTheHistoryFileOfTheirPeriod) {
    sim->AddEvent(1, 1, 0xF2, 1);
    sim->AddEvent(0, 0, 0x20, 0);
    open();
    waitUntil([&] { return commandCount(34) == 1; });
    const QStringList lines = HistoryLines(dataPath("200803.his"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "05/03/2008 14:30:15\tKT410\t01\t01\t" + GetText("122") + "\tDoor");
    QFile file(dataPath("200803.his"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readLine().startsWith(GetText("1322").toLatin1() + "\t"));
}

TEST_F(AlerionWindow, AHistoryFileThatCannotBeWrittenIsReportedOnce) {
    // The history folder exists when the monitor opens and reads it, and is removed afterwards, so
    // that every write fails.
    HistoFilesSettings::WritePath(dataPath("gone"));
    ASSERT_TRUE(QDir(dataDir->path()).mkdir("gone"));
    open();  // the folder is read at the opening
    ASSERT_TRUE(QDir(dataPath("gone")).removeRecursively());
    sim->AddEvent(1, 1, 0xF2, 1);
    // Over 5 ticks only one error is reported, from WriteLineToLog; command 34 is never sent and
    // the lists still update.
    ticks(5);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].where, "wAlerion.WriteLineToLog");
    EXPECT_EQ(commandCount(34), 0);
    EXPECT_EQ(monitor->Lists().Nack().Count(), 1) << "the lists go on";
}

// Copy is enabled only while lvwAck has focus. The selected rows are joined by CRLF with none at
// the end, so two rows contain exactly one. The expected text begins with the date, then "-----"
// and two empty fields.
TEST_F(AlerionWindow, CopyTakesTheSelectedAcknowledgedLines) {
    sim->AddEvent(0, 0, 0x00, 0);
    sim->AddEvent(2, 0, 0x00, 1);
    open();
    waitUntil([&] { return monitor->Lists().Ack().Count() == 2; });
    monitor->lvwNack->setFocus();
    waitUntil([&] { return !monitor->mnuEditCopy->isEnabled(); });
    monitor->lvwAck->setFocus();
    waitUntil([&] { return monitor->mnuEditCopy->isEnabled(); });
    monitor->lvwAck->selectAll();
    monitor->mnuEditCopy->trigger();
    const QString text = QGuiApplication::clipboard()->text();
    EXPECT_EQ(text.count("\r\n"), 1);
    EXPECT_FALSE(text.endsWith("\r\n"));
    EXPECT_TRUE(text.startsWith("05/03/2008 14:30:15\t-----\t\t\t" + GetText("100")));
    monitor->lvwNack->setFocus();
    waitUntil([&] { return !monitor->mnuEditCopy->isEnabled(); });
}

// The file's first line is a header, so two rows are shown. The file box starts in the history
// folder with filter 2.
TEST_F(AlerionWindow, AHistoryFileOpensOverTheListsAndClosesAgain) {
    QFile file(dataPath("200801.his"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "header\r\n05/01/2008 10:00:00\tKT410\t01\t01\tAlarm\r\n06/01/2008 "
        "10:00:00\tKT410\t01\t02\tAlarm\r\n");
    file.close();
    open();
    fileAnswers = {dataPath("200801.his")};
    monitor->mnuFileOpen->trigger();
    ASSERT_EQ(fileBoxes.size(), 1u);
    EXPECT_EQ(fileBoxes[0].initialDirectory, dataDir->path());
    EXPECT_EQ(fileBoxes[0].filterIndex, 2);
    EXPECT_EQ(monitor->panes->currentWidget(), monitor->lvwHisto);
    EXPECT_EQ(monitor->Histo().Count(), 2);
    // A click on the date title sorts by date, again reverses.
    monitor->lvwHisto->header()->sectionClicked(1);
    monitor->lvwHisto->header()->sectionClicked(1);
    EXPECT_EQ(monitor->Histo().Row(0).columns[4], "02");

    // The menu's enabled states are set on aboutToShow, so it is emitted before each check.
    emit monitor->mnuFile->aboutToShow();
    EXPECT_TRUE(monitor->mnuFileClose->isEnabled());
    monitor->mnuFileClose->trigger();
    EXPECT_EQ(monitor->Histo().Count(), 0);
    EXPECT_NE(monitor->panes->currentWidget(), monitor->lvwHisto);
    emit monitor->mnuFile->aboutToShow();
    EXPECT_FALSE(monitor->mnuFileClose->isEnabled());
}

// The history report of the file shown: previewed in the list's place (in the list's order, under the
// file's name), printed to a PDF after the printer page, and the preview closed back to the list.
TEST_F(AlerionWindow, AHistoryFilesReportIsPreviewedAndPrinted) {
    // No printer installed: the print settings offer the PDF device alone.
    struct NoPrinters {
        // The source is swapped for the test's lifetime; the destructor puts the previous one
        // back, even when an assertion returns early.
        PrinterDevices::PrinterListSource previous =
            PrinterDevices::SetPrinterListSource([] { return QStringList(); });
        ~NoPrinters() { PrinterDevices::SetPrinterListSource(previous); }
    } noPrinters;
    QFile file(dataPath("200801.his"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "header\r\n05/01/2008 10:00:00\tKT410\t01\t01\tAlarm\tBoiler room\r\n"
        "06/01/2008 10:00:00\tKT410\t01\t02\tBack to normal\r\n");
    file.close();
    open();
    emit monitor->mnuFile->aboutToShow();
    EXPECT_FALSE(monitor->mnuFilePreview->isEnabled());
    EXPECT_FALSE(monitor->mnuFilePrint->isEnabled());
    fileAnswers = {dataPath("200801.his")};
    monitor->mnuFileOpen->trigger();
    monitor->lvwHisto->header()->sectionClicked(1);
    monitor->lvwHisto->header()->sectionClicked(1);  // latest first
    emit monitor->mnuFile->aboutToShow();
    ASSERT_TRUE(monitor->mnuFilePreview->isEnabled());
    EXPECT_TRUE(monitor->mnuFilePrint->isEnabled());

    monitor->mnuFilePreview->trigger();
    EXPECT_EQ(monitor->panes->currentWidget(), monitor->Prvw);
    const PreviewDocument& doc = monitor->Prvw->Document();
    // The page is waited for because it is empty until the report has been drawn on it.
    waitUntil([&] { return !doc.Page(0).IsEmpty(); });  // the document always has a page
    QStringList shown;
    for (const PageOp& op : doc.Page(0).Ops())
        if (op.kind == PageOp::Text)
            shown << doc.Page(0).TextOf(op).toString();
    EXPECT_TRUE(shown.contains("200801.his"));
    // The list was sorted latest first, so the 06/01 line ("Back to normal") is drawn before the
    // 05/01 "Alarm".
    const qsizetype back = shown.indexOf("Back to normal"), alarm = shown.indexOf("Alarm");
    EXPECT_GE(back, 0);
    EXPECT_GT(alarm, back);
    EXPECT_TRUE(shown.contains("Boiler room"));
    emit monitor->mnuFile->aboutToShow();
    EXPECT_FALSE(monitor->mnuFilePreview->isEnabled());
    EXPECT_TRUE(monitor->mnuFilePreviewClose->isEnabled());

    // Print: the printer page, then the PDF's name, proposed after the history file.
    modals->expect("wConfigImp",
                   [](QWidget* dialog) { dialog->findChild<QPushButton*>("cmdBoutons_1")->click(); });
    fileAnswers = {dataPath("printed.pdf")};
    monitor->mnuFilePrint->trigger();
    EXPECT_TRUE(modals->allDone());
    ASSERT_EQ(fileBoxes.size(), 2u);
    EXPECT_EQ(fileBoxes[1].fileName, "200801.pdf");
    // The words of the printed page (the text's layout is the boxes' business): the latest first.
    QMap<QString, QRectF> printed;
    for (const PdfWord& word : PdfWords(dataPath("printed.pdf"), 1)) printed.insert(word.text, word.box);
    EXPECT_TRUE(printed.contains("200801.his"));
    EXPECT_TRUE(printed.contains("Boiler") && printed.contains("room"));
    ASSERT_TRUE(printed.contains("Back") && printed.contains("Alarm"));
    EXPECT_LT(printed["Back"].top(), printed["Alarm"].top());
    // The columns of the history widths (the printer page's OK stored them empty: their defaults), the
    // scribe text on a line of its own under its row.
    EXPECT_GT(printed["Alarm"].left(), printed["10:00:00"].right());
    EXPECT_GT(printed["Boiler"].top(), printed["Alarm"].top());
    EXPECT_LT(printed["Boiler"].left(), printed["Alarm"].left());

    // The preview's Close button: back to the list, the report cleared.
    monitor->Prvw->Button("Close")->trigger();
    EXPECT_EQ(monitor->panes->currentWidget(), monitor->lvwHisto);
    EXPECT_EQ(doc.PageCount(), 1);
    EXPECT_TRUE(doc.Page(0).IsEmpty());
    EXPECT_TRUE(errors.empty());
}

// Widths are kept in twips and shown in pixels as twips × dpi / 1440; at 96 dpi, 4320 gives 288 px
// and the designed 3000 gives 200 px. Widget column 5 is index 4 of the lists, that is AckCol6.
// Column 0 of lvwAck is hidden.
TEST_F(AlerionWindow, WidthsAndTheSplitterAreKeptInTheIniFile) {
    SetIniParam("Alerion", "AckCol6", "4320");
    SetIniParam("Alerion", "Separ", "1440");
    open();
    ticks(1);
    const int dpi = monitor->logicalDpiX();
    EXPECT_EQ(monitor->lvwAck->columnWidth(5), 4320 * dpi / 1440);
    EXPECT_EQ(monitor->lvwHisto->columnWidth(5), 4320 * dpi / 1440) << "history widths default to lvwAck's";
    EXPECT_EQ(monitor->lvwNack->columnWidth(5), 3000 * dpi / 1440);
    EXPECT_TRUE(monitor->lvwAck->isColumnHidden(0));
    // 2 × dpi pixels store back as 2880 twips in nackColumns[1]. The splitter gets a margin of 30
    // because its pixel position rounds.
    monitor->lvwNack->setColumnWidth(2, 2 * dpi);
    closeMonitor();
    const AlerionSettings s = AlerionSettings::Read();
    EXPECT_EQ(s.nackColumns[1], 2880);
    EXPECT_EQ(s.ackColumns[4], 4320);
    EXPECT_EQ(s.histoColumns[4], 4320);
    EXPECT_NEAR(s.separ, 1440, 30);
}

// Password 13 guards the close. The dialog runs while three more ticks are shown. A wrong password
// gives message 10104 and keeps the window. Cancel (cmdBoutons_0) keeps it with no message. The
// right password closes it.
TEST_F(AlerionWindow, TheClosePasswordIsAskedWhilePollingGoesOn) {
    ASSERT_TRUE(StorePassword(13, "night"));
    open();
    ticks(1);
    QSignalSpy shown(monitor.data(), &wAlerion::tickShown);
    modals->expect("wPassword", [&](QWidget* ask) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown.count() >= 3; }, kWait));  // ticks go on meanwhile
        ask->findChild<QLineEdit*>("txtPassword")->setText("wrong");
        ask->findChild<QPushButton*>("cmdBoutons_1")->click();
    });
    monitor->mnuFileQuit->trigger();
    EXPECT_GE(shown.count(), 3);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, GetText("10104"));
    EXPECT_FALSE(monitor->Closing());
    ticks(2);  // still polling

    modals->expect("wPassword", [](QWidget* ask) { ask->findChild<QPushButton*>("cmdBoutons_0")->click(); });
    monitor->mnuFileQuit->trigger();
    EXPECT_FALSE(monitor->Closing());
    EXPECT_EQ(messages.size(), 1u);

    modals->expect("wPassword", [](QWidget* ask) {
        ask->findChild<QLineEdit*>("txtPassword")->setText("night");
        ask->findChild<QPushButton*>("cmdBoutons_1")->click();
    });
    QPointer<wAlerion> closing = monitor.data();
    monitor->mnuFileQuit->trigger();
    waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return closing.isNull();
    });
    monitor = nullptr;
}

// The "late:400" fault holds the unit's answer back, so a tick stays in flight with the poll timer
// stopped. Quitting then hides the window at once and marks it closing. The window is deleted only
// when that tick ends, and its result is never shown.
TEST_F(AlerionWindow, AWindowClosedDuringATickGoesWhenTheTickEndsAndShowsNothingOfIt) {
    open();
    ticks(1);
    sim->SetFault("late:400");
    sim->AddEvent(1, 1, 0xF2, 1);
    waitUntil([&] { return monitor->JobsInFlight() == 1 && !monitor->tmrPoll->isActive(); });
    QSignalSpy shown(monitor.data(), &wAlerion::tickShown);
    QPointer<wAlerion> closing = monitor.data();
    monitor->mnuFileQuit->trigger();
    EXPECT_TRUE(monitor->Closing());
    EXPECT_FALSE(monitor->parentWidget()->isVisible()) << "gone from the screen at once";
    EXPECT_EQ(monitor->Lists().Nack().Count(), 0);
    waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return closing.isNull();
    });
    monitor = nullptr;
    EXPECT_EQ(shown.count(), 0);
    EXPECT_TRUE(main->MenuEnable("mnuFileNew"));
}

// The main window's Events command: the unit's configuration is read first; the monitor opens only
// when it allows event transmission.
class EventsCommand : public AlerionWindow {};

// The value 1 written at 0x1004 is the configuration that allows the monitor to open; the next
// test writes 0 and is refused. The question (text 1380) comes first, and after Ok the monitor
// opens active and polling.
TEST_F(EventsCommand, OpensTheMonitorOnTheUnitsConfiguration) {
    sim->WriteBlock(0x1004, {1});
    questionAnswers = {MsgAnswer::Ok};
    ASSERT_TRUE(main->MenuItem("mnuTrans")->isEnabled() || !main->MenuGranted("mnuTrans"));
    main->mnuTrans_Click();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].text, GetText("1380"));
    EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
    monitor = main->MdiArea()->findChild<wAlerion*>();
    ASSERT_TRUE(monitor);
    EXPECT_TRUE(monitor->mclsConf().ValidationAlerion());
    EXPECT_TRUE(monitor->tmrPoll->isActive());
    EXPECT_EQ(main->ActiveChildName(), "wAlerion");
}

TEST_F(EventsCommand, RefusesAUnitThatDoesNotTransmitEvents) {
    sim->WriteBlock(0x1004, {0});
    questionAnswers = {MsgAnswer::Ok};
    main->mnuTrans_Click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, GetText("1306"));
    EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(main->MdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(main->MenuEnable("mnuFileNew"));
}

TEST_F(EventsCommand, AReadThatFailsOpensNothing) {
    sim->WriteBlock(0x1004, {1});
    // The fault makes the read at 0x100D go unanswered, so the configuration read fails part way.
    // Nothing opens, and the one message starts with text 10100.
    sim->SetFault("silent,address=0x100D");
    questionAnswers = {MsgAnswer::Ok};
    main->mnuTrans_Click();
    EXPECT_TRUE(main->MdiArea()->subWindowList().isEmpty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(GetText("10100")));
}

TEST_F(EventsCommand, CancelledAtTheQuestionTalksToNobody) {
    questionAnswers = {MsgAnswer::Cancel};
    // Requests are cleared first, so the zero counts only traffic after Cancel.
    sim->ClearRequests();
    main->mnuTrans_Click();
    EXPECT_EQ(sim->RequestCount(), 0u);
    EXPECT_TRUE(main->MdiArea()->subWindowList().isEmpty());
}

}  // namespace
