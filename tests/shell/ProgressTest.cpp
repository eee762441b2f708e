// The progress window around a configuration transfer, with a fake transfer in place of the unit.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "CommFunctions.h"
#include "ErrorHandling.h"
#include "Global.h"
#include "GuiTestSupport.h"
#include "ReportRecorder.h"
#include "ScriptedSerialPort.h"
#include "SerialPort.h"
#include "TavoComCtrl.h"
#include "VigilMemClass.h"
#include "VigilMemLayout.h"
#include "VigilSimulator.h"
#include "wProgress.h"

namespace {

// Records the text of a label each time it is painted.
class PaintedTexts : public QObject {
public:
    explicit PaintedTexts(QLabel* label) : label_(label) { label->installEventFilter(this); }
    QStringList texts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == label_ && event->type() == QEvent::Paint &&
            (texts.isEmpty() || texts.last() != label_->text()))
            texts << label_->text();
        return false;
    }

private:
    QLabel* label_;
};

// A transfer that runs the given body on the worker thread instead of talking to a unit.
class FakeTransferProgress : public wProgress {
public:
    explicit FakeTransferProgress(std::function<int32_t(wProgress&)> body) : body_(std::move(body)) {}
    std::thread::id transferThread;

protected:
    int32_t Transfer(TransferOutcome&) override {
        transferThread = std::this_thread::get_id();
        return body_(*this);
    }

private:
    std::function<int32_t(wProgress&)> body_;
};

TEST(Progress, BarIsCappedAtItsMaximum) {
    MessageRecorder recorder;
    FakeTransferProgress window([](wProgress& w) {
        w.Avanc(42.5f);
        w.Avanc(150.0f);
        return 0;
    });
    window.exec();
    EXPECT_EQ(window.prgBar->value(), 100);
    EXPECT_EQ(window.Result(), 0);
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_NE(window.transferThread, std::this_thread::get_id());  // ran on the worker thread
}

TEST(Progress, FailedTransferShowsTheResultInParentheses) {
    MessageRecorder recorder;
    FakeTransferProgress window([](wProgress& w) {
        w.Phase("phase");
        return 1;
    });
    window.Action = 0;
    window.exec();
    EXPECT_EQ(window.Result(), 1);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, GetText("10100") + " (1)");
    EXPECT_EQ(recorder.messages[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(window.lblPrompt->text(), GetText("10109"));
    EXPECT_EQ(window.lblPhase->text(), "phase");
}

TEST(Progress, PromptNamesTheDirection) {
    MessageRecorder recorder;
    struct Case {
        int action;
        QString prompt;
    };
    const Case cases[] = {{0, GetText("10108")}, {1, GetText("10109")}, {5, ""}};
    for (const Case& c : cases) {
        QString seen;
        FakeTransferProgress window([&](wProgress& w) {
            QMetaObject::invokeMethod(
                &w, [&] { seen = w.lblPrompt->text(); }, Qt::BlockingQueuedConnection);
            return 0;
        });
        window.Action = c.action;
        window.exec();
        EXPECT_EQ(seen, c.prompt) << c.action;
    }
}

TEST(Progress, WindowStaysAliveAndShutDuringALongTransfer) {
    MessageRecorder recorder;
    FakeTransferProgress window([](wProgress& w) {
        for (int i = 1; i <= 10; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            w.Avanc(float(i * 10));
        }
        return 0;
    });

    // A timer of the window's thread keeps running while the transfer works, sees the bar move,
    // and tries to close the window.
    int ticks = 0;
    int maxValueSeenWhileRunning = 0;
    bool closedWhileRunning = false;
    QTimer probe;
    probe.setInterval(10);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (!window.Running())
            return;
        ++ticks;
        maxValueSeenWhileRunning = std::max(maxValueSeenWhileRunning, window.prgBar->value());
        window.close();
        QTest::keyClick(&window, Qt::Key_Escape);
        if (!window.isVisible())
            closedWhileRunning = true;
    });
    probe.start();
    QElapsedTimer clock;
    clock.start();
    window.exec();

    EXPECT_GE(clock.elapsed(), 250);
    EXPECT_GE(ticks, 5);  // about 30 in 300 ms; the margin covers a loaded machine
    EXPECT_GT(maxValueSeenWhileRunning, 0);
    EXPECT_FALSE(closedWhileRunning);
    EXPECT_EQ(window.prgBar->value(), 100);
}

// The real transfer of an image, towards a unit that never answers.
TEST(Progress, SilentUnitEndsWithResultOneWhileTheLinkIsClaimed) {
    MessageRecorder recorder;
    ReportRecorder reportRecorder;
    const std::vector<ErrorReport>& reports = reportRecorder.reports;
    TavoComCtrl link{std::make_unique<ScriptedSerialPort>()};  // no reply hook: silence
    link.setTimeOut(150);
    link.setMaxRetry(1);
    link.setPortOpen(true);
    VigilMemClass image(&link);
    wProgress window;
    window.mclsConf = &image;
    window.nSlave = 1;
    window.Action = 0;

    bool claimedSeen = false;
    QTimer probe;
    probe.setInterval(10);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (window.Running() && link.IsClaimedElsewhere())
            claimedSeen = true;
    });
    probe.start();
    window.exec();

    EXPECT_EQ(window.Result(), 1);  // eCommErrTimeOut
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, GetText("10100") + " (1)");
    EXPECT_TRUE(claimedSeen);
    EXPECT_FALSE(link.IsClaimedElsewhere());
    EXPECT_TRUE(reports.empty());
}

// A whole read from a simulated unit: the window shows every phase and ends at 100 without a message,
// while its own thread keeps running.
TEST(Progress, ReadFromASimulatedUnit) {
    MessageRecorder recorder;
    VigilSimulator sim;  // modules 1 and 2 present
    TavoComCtrl link;
    link.Port().setDevicePath(1, sim.StartPty());
    link.setCommPort(1);
    link.setTimeOut(500);
    link.setPortOpen(true);
    const auto previousSleep =
        SetCommandSleep([](int) { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
    VigilMemClass image(&link);
    wProgress window;
    window.mclsConf = &image;
    window.nSlave = 1;
    window.Action = 0;

    // Every phase the window shows is painted at once, so its paint events see each one however
    // short it lasts; the timer only proves the window's loop runs while the transfer does.
    PaintedTexts phasesSeen(window.lblPhase);
    int ticks = 0;
    QTimer probe;
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (window.Running())
            ++ticks;
    });
    probe.start();
    window.exec();
    SetCommandSleep(previousSleep);
    link.setPortOpen(false);
    sim.Stop();

    EXPECT_EQ(window.Result(), 0);
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_EQ(window.prgBar->value(), 100);
    EXPECT_EQ(window.lblPrompt->text(), GetText("10108"));
    EXPECT_EQ(window.lblPhase->text(), "");  // a read ends with an empty phase
    EXPECT_TRUE(phasesSeen.texts.contains(GetText("300")) || phasesSeen.texts.contains(GetText("303")));
    EXPECT_GT(ticks, 0);
    EXPECT_NE(image.ModuleType(0), 0);
    EXPECT_TRUE(image.Modified());
}

// A simulated unit paced at 9600 bauds (a read takes a second or two), the link on its device.
class PacedUnit {
public:
    PacedUnit() {
        link.Port().setDevicePath(1, sim.StartPty());
        link.setCommPort(1);
        link.setTimeOut(500);
        link.setPortOpen(true);
        sim.SetPace(true);
        previousSleep_ =
            SetCommandSleep([](int) { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
    }
    ~PacedUnit() {
        SetCommandSleep(previousSleep_);
        link.setPortOpen(false);
        sim.Stop();
    }
    std::vector<int> commandCodes() const {
        std::vector<int> codes;
        for (const UnitCommand& c : sim.Commands()) codes.push_back(c.code);
        return codes;
    }

    VigilSimulator sim;  // modules 1 and 2 present, polling on
    TavoComCtrl link;

private:
    CommandSleep previousSleep_;
};

// Cancel during a read: the read stops with result 6 and the unit polls its modules again.
TEST(Progress, CancelStopsAReadAndTheUnitPollsAgain) {
    MessageRecorder recorder;
    PacedUnit unit;
    VigilMemClass image(&unit.link);
    wProgress window;
    window.mclsConf = &image;
    window.nSlave = 1;
    window.Action = 0;
    bool cancelShown = false;
    QTimer probe;
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (!window.Running() || window.prgBar->value() < 3 || !window.cmdCancel->isEnabled())
            return;
        cancelShown = window.cmdCancel->isVisible();
        QTest::mouseClick(window.cmdCancel, Qt::LeftButton);
    });
    probe.start();
    window.exec();

    EXPECT_TRUE(cancelShown);
    EXPECT_EQ(window.Result(), eCommErrAbort);
    EXPECT_FALSE(window.Completed());
    EXPECT_LT(window.prgBar->value(), 100);
    EXPECT_EQ(unit.commandCodes(), (std::vector<int>{35, 36}));
    EXPECT_TRUE(unit.sim.Polling());
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, GetText("10100") + " (6)");
}

// A write cannot be cancelled; one that fails after it began says the unit is partly configured.
TEST(Progress, AFailedWriteSaysTheUnitIsPartlyConfigured) {
    MessageRecorder recorder;
    PacedUnit unit;
    unit.sim.SetPace(false);
    unit.link.setTimeOut(100);
    unit.sim.SetFault("silent,address=0x100D");
    VigilMemClass image(&unit.link);
    wProgress window;
    window.mclsConf = &image;
    window.nSlave = 1;
    window.Action = 1;
    bool cancelShown = false;
    QTimer probe;
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] { cancelShown |= window.cmdCancel->isVisible(); });
    probe.start();
    window.exec();

    EXPECT_FALSE(cancelShown);
    EXPECT_EQ(window.Result(), eCommErrTimeOut);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, GetText("10100") + " (1)\n" + GetText("10112"));
}

// An image the unit must not be sent: nothing goes out, and the message names the field.
TEST(Progress, ARefusedImageIsNotSentAndItsFieldIsNamed) {
    MessageRecorder recorder;
    PacedUnit unit;
    VigilMemClass image(&unit.link);
    image.setScribPrint(4, 2, true);
    QTemporaryDir dir;
    ASSERT_EQ(image.SaveToFile(dir.filePath("x.cfg")), 0);
    QFile file(dir.filePath("x.cfg"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.seek(VigilMemLayout::ScribRecordAt(4, 2) + 2);  // the special text number of module 4, channel 2
    file.write(QByteArray("\x90\x01", 2));               // 400
    file.close();
    ASSERT_EQ(image.ReadFromFile(dir.filePath("x.cfg")), 0);
    unit.sim.ClearRequests();

    wProgress window;
    window.mclsConf = &image;
    window.nSlave = 1;
    window.Action = 1;
    window.exec();

    EXPECT_FALSE(window.Completed());
    EXPECT_EQ(unit.sim.RequestCount(), 0u);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text,
              GetText("10113") + "\nScribSpeText[4][2] holds 400; allowed: 0..319");
}

}  // namespace
