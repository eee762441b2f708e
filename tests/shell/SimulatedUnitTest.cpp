// Reading and writing the configuration through the menus, against the simulated unit on a
// pseudo-terminal.
#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "ConfigDiff.h"
#include "ConfigTransfer.h"
#include "Global.h"
#include "MainWindowFixture.h"
#include "TavoComCtrl.h"
#include "TavoSession.h"
#include "UnitCheck.h"
#include "VigilMemClass.h"
#include "VigilSimulator.h"
#include "wHistoFile.h"

namespace {

// Fixture that starts a simulated unit loaded with demo.cfg on a pseudo-terminal. It points port 1
// of the settings at that device before any window is made, so every window's session opens it.
class SimulatedUnit : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        VigilSimulator::Options options;
        options.configFile = deliveredPath("demo.cfg").toStdString();
        simulator = std::make_unique<VigilSimulator>(options);
        const QString device = QString::fromStdString(simulator->StartPty());
        SetIniParam("Communication", "Port", "1");
        SetIniParam("Communication", "Device1", device);
    }
    // The simulator stops first, then the fixture's own teardown runs.
    void TearDown() override {
        simulator->Stop();
        MainWindowFixture::TearDown();
    }

    // A window on the real serial layer, logged in, the unit number to be typed as `unit`.
    std::unique_ptr<wMain> loggedInWindow(const QString& unit = "1") {
        // Built directly rather than through makeWindow, so the session uses the real serial layer
        // on the simulator's device.
        auto window = std::make_unique<wMain>();
        EXPECT_TRUE(loadLoggedIn(*window));
        EXPECT_TRUE(window->Session().Link().PortOpen());
        // The unit number is queued as the answer to the first input box the next command opens.
        inputAnswers.push_back(unit);
        return window;
    }

    std::unique_ptr<VigilSimulator> simulator;
};

TEST_F(SimulatedUnit, ReadingTheUnitGivesItsConfiguration) {
    auto window = loggedInWindow();
    // A modified image makes the read ask whether the changes may be lost; the queued OK lets it
    // go on.
    window->Session().Configuration().setModified(true);
    questionAnswers = {MsgAnswer::Ok};
    window->MenuItem("mnuVigilRead")->trigger();

    ASSERT_EQ(inputs.size(), 1u) << "the unit number is asked first";
    ASSERT_EQ(questions.size(), 1u) << "then whether the changes may be lost";
    EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
    // After the read the panel shows unit 1, the prompt reads "Vigil", the image is unmodified and
    // it has no filename yet.
    EXPECT_EQ(window->PanelText("GestNum"), "1");
    EXPECT_EQ(window->PanelText("Prompt"), "Vigil");
    EXPECT_FALSE(window->Session().Configuration().Modified());
    EXPECT_TRUE(window->Session().Configuration().Filename().isEmpty());

    const QString saved = dataPath("read.cfg");
    fileAnswers = {saved};
    window->MenuItem("mnuFileSaveAs")->trigger();
    // The simulator was loaded from demo.cfg, so a faithful read saves the same bytes.
    EXPECT_EQ(fileBytes(saved), fileBytes(deliveredPath("demo.cfg")));
}

TEST_F(SimulatedUnit, AFileReopenedFromTheRecentFilesGoesBackToTheUnit) {
    auto window = loggedInWindow();
    window->MenuItem("mnuVigilRead")->trigger();
    const QString saved = dataPath("changed.cfg");
    window->Session().Configuration().setTexteStandard(0, "CHANGED");
    fileAnswers = {saved};
    window->MenuItem("mnuFileSaveAs")->trigger();
    // New clears the image, which proves the next steps take their content from the file alone.
    window->MenuItem("mnuFileNew")->trigger();
    ASSERT_EQ(window->Session().Configuration().TexteStandard(0), "");

    // Save As put changed.cfg first in the list, so item 1 reopens it.
    window->MenuItem("mnuFileMRU_1")->trigger();
    ASSERT_EQ(window->Session().Configuration().Filename(), saved);
    // The first answer confirms the write; the second declines reading the unit back.
    questionAnswers = {MsgAnswer::Yes, MsgAnswer::No};  // write, then no read-back
    window->MenuItem("mnuVigilWrite")->trigger();
    EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();

    window->MenuItem("mnuVigilRead")->trigger();
    const QString reread = dataPath("reread.cfg");
    fileAnswers = {reread};
    window->MenuItem("mnuFileSaveAs")->trigger();
    // The file read back from the unit matches the one written and no longer matches demo.cfg, so
    // the write reached the unit.
    EXPECT_EQ(fileBytes(reread), fileBytes(saved));
    EXPECT_NE(fileBytes(reread), fileBytes(deliveredPath("demo.cfg")));
}

TEST_F(SimulatedUnit, AUnitThatDoesNotAnswerIsToldAndNothingIsRead) {
    // Unit 2 gets no answer from the simulator. The short timeout keeps the wait brief.
    auto window = loggedInWindow("2");
    window->Session().Link().setTimeOut(100);
    window->MenuItem("mnuVigilRead")->trigger();
    ASSERT_EQ(messages.size(), 1u) << "one box for one failure";
    // What failed, in plain words, and on which device.
    EXPECT_TRUE(messages[0].text.startsWith(GetText("10100") + "\n\n" + GetText("9030")))
        << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.contains(DeviceOf(window->Session().Link())))
        << messages[0].text.toStdString();
    EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(questions.empty());
    // The prompt falls back to text 1001, and no question about losing changes is asked because
    // nothing was read.
    EXPECT_EQ(window->PanelText("Prompt"), GetText("1001"));
}

TEST_F(SimulatedUnit, AReadThatFailsPartWayKeepsTheImageOfBefore) {
    auto window = loggedInWindow();
    window->Session().Link().setTimeOut(100);
    window->Session().Configuration().setTexteStandard(0, "KEPT");
    window->Session().Configuration().setFilename(dataPath("kept.cfg"));
    window->setPanelText("Prompt", dataPath("kept.cfg"));
    questionAnswers = {MsgAnswer::Ok};
    // The simulator stays silent at that address, so the read fails after it has begun.
    simulator->SetFault("silent,address=0x1100");  // library text 0 never answers

    window->MenuItem("mnuVigilRead")->trigger();

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(GetText("10100"))) << messages[0].text.toStdString();
    // The failed read leaves the text, the filename, the modified flag and the prompt as they were
    // before it.
    EXPECT_EQ(window->Session().Configuration().TexteStandard(0), "KEPT");
    EXPECT_EQ(window->Session().Configuration().Filename(), dataPath("kept.cfg"));
    EXPECT_TRUE(window->Session().Configuration().Modified());
    EXPECT_EQ(window->PanelText("Prompt"), dataPath("kept.cfg"));
}

TEST_F(SimulatedUnit, TheModuleAndMaintenanceWindowsOpenOnTheUnit) {
    auto window = loggedInWindow();
    const std::pair<const char*, const char*> items[] = {
        {"mnuMaintVigil", "wMaintenance"},
        {"mnuMaintListeModule", "wListeModules"},
        {"mnuMaintAffectModule", "wEtatModule"},
    };
    for (const auto& [item, name] : items) {
        EXPECT_TRUE(window->MenuEnable(item)) << item;
        EXPECT_TRUE(window->ToolbarButton(item)->isEnabled()) << item;
        // Each window opens modally; the handler closes it with its first button so the loop can
        // go on to the next item.
        modals->expect(name, [](QWidget* w) { w->findChild<QPushButton*>("cmdBoutons_0")->click(); });
        window->MenuItem(item)->trigger();
        EXPECT_TRUE(modals->handled.contains(name)) << item;
    }
    EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
    EXPECT_TRUE(errors.empty());
}

TEST_F(SimulatedUnit, MaintenanceOpensOnAUnitWhoseClockHoldsNoDate) {
    auto window = loggedInWindow();
    // The unit's clock now holds no date to show.
    simulator->LoseClock();
    QString shown;
    modals->expect("wMaintenance", [&](QWidget* w) {
        auto* label = w->findChild<QLabel*>("lblCurrDate");
        // The label is filled after the window opens, so the handler waits up to 5 s for its text.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !label->text().isEmpty(); }, 5000));
        shown = label->text();
        w->findChild<QPushButton*>("cmdBoutons_0")->click();
    });
    window->MenuItem("mnuMaintVigil")->trigger();
    EXPECT_TRUE(modals->handled.contains("wMaintenance")) << "it is where the clock is set";
    EXPECT_EQ(shown, "\?\?/\?\?/\?\?\?\? \?\?:\?\?:\?\?");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, GetText("1615"));
}

TEST_F(SimulatedUnit, TheModuleWindowsStayClosedWhenTheUnitDoesNotAnswer) {
    auto window = loggedInWindow("2");
    window->Session().Link().setTimeOut(100);
    for (const char* item : {"mnuMaintVigil", "mnuMaintListeModule", "mnuMaintAffectModule"}) {
        // Cleared for each item, so every window's failure must give exactly one message.
        messages.clear();
        window->MenuItem(item)->trigger();
        ASSERT_EQ(messages.size(), 1u) << item;
        EXPECT_TRUE(messages[0].text.startsWith(GetText("10100"))) << item;
    }
    EXPECT_TRUE(modals->unexpected.isEmpty()) << "no window opened";
}

// The unit check runs off the window's thread: a 10 ms timer of the window keeps ticking while the
// check waits for a unit that does not answer (on the window's thread it would stop for the whole
// wait, here at least two attempts of 400 ms).
TEST_F(SimulatedUnit, TheWindowKeepsAnsweringWhileTheCheckWaitsForASilentUnit) {
    auto window = loggedInWindow("2");
    // A timeout of 400 ms with two attempts makes the read last at least 800 ms.
    window->Session().Link().setTimeOut(400);
    window->Session().Link().setMaxRetry(2);
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longestGap = 0;
    int ticks = 0;
    QTimer probe;
    probe.setInterval(10);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        // The longest interval between ticks. A thread blocked for the whole read would show a gap
        // of about 800 ms, well above waited / 3 (about 267 ms for 800 ms).
        longestGap = std::max(longestGap, now - last);
        last = now;
        ++ticks;
    });
    clock.start();
    probe.start();
    window->MenuItem("mnuVigilRead")->trigger();
    probe.stop();
    const qint64 waited = clock.elapsed();
    EXPECT_GE(waited, 800) << "two attempts of 400 ms";
    EXPECT_LT(longestGap, waited / 3) << "the window's thread never stopped for the check";
    EXPECT_GT(ticks, 10);
    ASSERT_EQ(messages.size(), 1u);
}

// A device that is gone: the startup says so once, and a read afterwards gives one box, not two.
TEST_F(SimulatedUnit, AMissingDeviceGivesOneMessagePerFailureNamingIt) {
    // Port 1 now names a device that does not exist, set before the window is made.
    SetIniParam("Communication", "Device1", "/dev/tavo-no-such-device");
    auto window = std::make_unique<wMain>();
    ASSERT_TRUE(loadLoggedIn(*window));
    ASSERT_EQ(errors.size(), 1u) << "the port that cannot open, at startup";
    EXPECT_TRUE(errors[0].message.contains("/dev/tavo-no-such-device")) << errors[0].message.toStdString();
    // The startup error is cleared so that the read's own reports can be counted alone.
    errors.clear();
    inputAnswers.push_back("1");
    window->MenuItem("mnuVigilRead")->trigger();
    EXPECT_TRUE(errors.empty()) << errors.front().message.toStdString();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(GetText("10100")));
    EXPECT_TRUE(messages[0].text.contains("/dev/tavo-no-such-device")) << messages[0].text.toStdString();
}

// The history viewer from the Maintenance menu: the unit's own history (the unit number asked first),
// then a history file of the PC beside it. The event panels show while a viewer is open and the
// toolbar comes back when the last one closes.
TEST_F(SimulatedUnit, TheHistoryViewerOpensOnTheUnitsHistoryAndOnAHistoryFile) {
    // Three events on module 1, one per channel 1 to 3, so the unit viewer should list 3.
    for (int channel = 1; channel <= 3; ++channel) simulator->AddEvent(1, channel, 0xF2, 1);
    auto window = loggedInWindow();
    for (const char* item : {"mnuMaintHistRead", "mnuMaintHistFichier"}) {
        EXPECT_TRUE(window->MenuEnable(item)) << item;
        EXPECT_TRUE(window->MenuItem(item)->isEnabled()) << item;
    }
    EXPECT_TRUE(window->ToolbarButton("mnuMaintHistRead")->isEnabled());
    const char* const eventPanels[] = {"sbrStatus_SepEvents", "sbrStatus_LblEvents", "sbrStatus_NbrEvents"};
    // Before any viewer opens, the three event panels are hidden.
    for (const char* panel : eventPanels) EXPECT_TRUE(window->findChild<QLabel*>(panel)->isHidden()) << panel;
    const QString promptBefore = window->PanelText("Prompt");

    window->MenuItem("mnuMaintHistRead")->trigger();
    ASSERT_EQ(inputs.size(), 1u) << "the unit number is asked first";
    auto* unitViewer = window->findChild<wHistoFile*>();
    ASSERT_NE(unitViewer, nullptr);
    EXPECT_EQ(unitViewer->WindowMode(), wHistoFile::Mode::Unit);
    // The viewer loads in the background; the test waits until it lists all three events and is no
    // longer busy.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return unitViewer->List().Count() == 3 && !unitViewer->Busy(); }, 20000));
    EXPECT_EQ(window->PanelText("NbrEvents"), "3");
    EXPECT_EQ(window->PanelText("Prompt"), "Vigil");
    for (const char* panel : eventPanels)
        EXPECT_FALSE(window->findChild<QLabel*>(panel)->isHidden()) << panel;
    EXPECT_TRUE(window->Toolbar()->isHidden());

    const QString path = dataPath("week.his");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A tab-separated history with CRLF line ends: one header line and two events, so the file
        // viewer should list 2.
        file.write(
            "Date\tType\tModule\tVoie\tEvent\tText\r\n"
            "05/03/2008 14:30:15\tKT410\t01\t02\tAlarm\t\r\n"
            "06/03/2008 08:00:00\tKT410\t01\t03\tRestore\t\r\n");
    }
    fileAnswers = {path};
    window->MenuItem("mnuMaintHistFichier")->trigger();
    ASSERT_EQ(fileBoxes.size(), 1u) << "the file is asked at once";
    wHistoFile* fileViewer = nullptr;
    // The file viewer is whichever viewer is not the unit one.
    for (wHistoFile* viewer : window->findChildren<wHistoFile*>())
        if (viewer != unitViewer)
            fileViewer = viewer;
    ASSERT_NE(fileViewer, nullptr);
    EXPECT_EQ(fileViewer->WindowMode(), wHistoFile::Mode::File);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return fileViewer->List().Count() == 2 && !fileViewer->Busy(); }, 10000));
    EXPECT_EQ(window->PanelText("NbrEvents"), "2");
    EXPECT_EQ(window->PanelText("Prompt"), path);
    // The newly opened viewer is the active one, and the panels show its count and its path.
    EXPECT_EQ(window->MdiArea()->activeSubWindow()->widget(), fileViewer);

    // The count follows the viewer the user works in.
    window->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(unitViewer->parentWidget()));
    EXPECT_EQ(window->PanelText("NbrEvents"), "3");

    fileViewer->mnuFileCloseHisto_Click();
    // Runs the pending deleteLater so the closed viewer is really gone before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window->PanelText("Prompt"), "Vigil") << "the prompt of before the file viewer";
    for (const char* panel : eventPanels)
        EXPECT_FALSE(window->findChild<QLabel*>(panel)->isHidden()) << panel;
    // The unit viewer is still open, so the event panels stay and the toolbar stays hidden.
    EXPECT_TRUE(window->Toolbar()->isHidden()) << "a viewer is still open";
    unitViewer->mnuFileCloseHisto_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window->findChild<wHistoFile*>(), nullptr);
    // With the last viewer closed, the prompt from before the first viewer returns, the panels
    // hide and the toolbar shows again.
    EXPECT_EQ(window->PanelText("Prompt"), promptBefore);
    for (const char* panel : eventPanels) EXPECT_TRUE(window->findChild<QLabel*>(panel)->isHidden()) << panel;
    EXPECT_FALSE(window->Toolbar()->isHidden());
    EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
    EXPECT_TRUE(errors.empty());
}

// What the unit holds now, read in a separate image on the session's link.
VigilMemClass UnitContent(TavoSession& session) {
    // A separate image on the session's link reads unit 1, so tests can check the unit's content
    // without touching the session's configuration.
    VigilMemClass image(&session.Link());
    EXPECT_EQ(image.ReadFromVigil(1), 0);
    return image;
}

TEST_F(SimulatedUnit, WritingANewConfigurationWarnsAndWritesNothingUnlessConfirmed) {
    auto window = loggedInWindow();
    window->MenuItem("mnuFileNew")->trigger();
    // No answer is queued, so the question takes its default answer, No, and nothing is written.
    window->MenuItem("mnuVigilWrite")->trigger();  // the question keeps its default answer: No

    ASSERT_EQ(questions.size(), 1u);
    const QString& text = questions[0].text;
    // Text 9040 with unit 1 filled in starts the question.
    EXPECT_TRUE(text.startsWith(GetText("9040").arg(1))) << text.toStdString();
    EXPECT_TRUE(text.contains(GetText("9043"))) << "the source";
    EXPECT_TRUE(text.contains(GetText("9045"))) << "the warning about an empty configuration";
    // Without a read in this session, the question gives the number of objects an empty image
    // would write.
    EXPECT_TRUE(text.contains(GetText("9049").arg(ConfigTransfer::ObjectsToWrite(VigilMemClass()))))
        << "no read in this session: the count of objects";
    EXPECT_EQ(questions[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(questions[0].defaultAnswer, MsgAnswer::No);

    // A new configuration that was given content is no empty one.
    window->Session().Configuration().setTexteStandard(0, "ONLY ONE");
    window->MenuItem("mnuVigilWrite")->trigger();  // answered No again
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_TRUE(questions[1].text.contains(GetText("9043")));
    EXPECT_FALSE(questions[1].text.contains(GetText("9045"))) << questions[1].text.toStdString();

    VigilMemClass demo;
    ASSERT_EQ(demo.ReadFromFile(deliveredPath("demo.cfg")), 0);
    // Both questions were answered No: the unit still matches demo.cfg exactly.
    EXPECT_TRUE(ConfigDiff::Compare(demo, UnitContent(window->Session())).empty()) << "the unit is untouched";
}

TEST_F(SimulatedUnit, WritingAfterAReadSummarisesTheChangesAndVerifiesOnRequest) {
    auto window = loggedInWindow();
    window->MenuItem("mnuVigilRead")->trigger();
    ASSERT_TRUE(messages.empty()) << messages.front().text.toStdString();
    VigilMemClass& conf = window->Session().Configuration();
    conf.setTexteStandard(0, "CHANGED");
    conf.setTexteStandard(1, "CHANGED TOO");
    // Two standard texts and one module type changed, so the summary should read "9054: 2" and
    // "9052: 1".
    conf.setModuleType(39, 4);
    conf.setModified(true);

    questions.clear();
    // The first answer confirms the write; the second asks for the read-back, whose result comes
    // as one message.
    questionAnswers = {MsgAnswer::Yes, MsgAnswer::Yes};  // write, then read back
    window->MenuItem("mnuVigilWrite")->trigger();

    ASSERT_EQ(questions.size(), 2u) << "the write, then the read-back";
    ASSERT_EQ(messages.size(), 1u) << "the read-back's result";
    const QString& text = questions[0].text;
    // Only the part of text 9042 before its first "%" is matched, because the rest is filled with
    // values.
    EXPECT_TRUE(text.contains(GetText("9042").left(GetText("9042").indexOf('%')))) << text.toStdString();
    EXPECT_TRUE(text.contains(GetText("9044"))) << "changed since the read";
    EXPECT_FALSE(text.contains(GetText("9045")));
    EXPECT_TRUE(text.contains(QString("%1: 2").arg(GetText("9054")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString("%1: 1").arg(GetText("9052")))) << text.toStdString();
    EXPECT_FALSE(text.contains(GetText("9055"))) << "the mirrors do not change";
    EXPECT_EQ(questions[1].text, GetText("9060"));
    EXPECT_EQ(messages[0].text, GetText("9061"));
    EXPECT_EQ(UnitContent(window->Session()).TexteStandard(1), "CHANGED TOO");

    questions.clear();
    questionAnswers = {MsgAnswer::Yes, MsgAnswer::No};
    // The unit now holds what was just written, so this write's question uses text 9047 in place
    // of the change summary.
    window->MenuItem("mnuVigilWrite")->trigger();  // the unit now holds what was written
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_TRUE(questions[0].text.contains(GetText("9047").left(GetText("9047").indexOf('%'))))
        << questions[0].text.toStdString();
}

}  // namespace
