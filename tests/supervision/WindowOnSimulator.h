#pragma once

// The fixture of the supervision window tests: the simulated unit holding the demonstration site, a
// session on its device (unit 1, the demo configuration as the current image), the main window's
// panels stood in for by a map, every box recorded and answered from a script, and a gate that holds
// the worker inside a command's wait so that a test can act while an exchange is in progress.

#include <gtest/gtest.h>

#include <QMap>
#include <QTest>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "CommFunctions.h"
#include "GuiTestSupport.h"
#include "MessageBoxes.h"
#include "RecordingHost.h"
#include "SerialPort.h"
#include "TavoComCtrl.h"
#include "TavoSession.h"
#include "VigilMemClass.h"
#include "VigilSimulator.h"

// Holds the worker in the pause between two status polls of a command's wait, when `holds` says so,
// until Open(). Closed, it lets everything through.
class WaitGate {
public:
    using Predicate = std::function<bool()>;

    void HoldWhen(Predicate holds) {
        std::lock_guard lock(m_);
        holds_ = std::move(holds);
        open_ = false;
        held_ = false;
    }
    void Open() {
        {
            std::lock_guard lock(m_);
            open_ = true;
        }
        cv_.notify_all();
    }
    bool Held() const {
        std::lock_guard lock(m_);
        return held_;
    }
    // Called by the command layer's pause (on the worker).
    void Pause() {
        std::unique_lock lock(m_);
        if (!holds_ || open_ || !holds_())
            return;
        held_ = true;
        cv_.wait(lock, [this] { return open_; });
    }

private:
    mutable std::mutex m_;
    std::condition_variable cv_;
    Predicate holds_;
    bool open_ = true;
    bool held_ = false;
};

class WindowOnSimulator : public ::testing::Test {
protected:
    WindowOnSimulator() : sim(options()) {
        auto link = std::make_unique<TavoComCtrl>();
        link->Port().setDevicePath(1, sim.StartPty());
        session = std::make_unique<TavoSession>(std::move(link));
        TavoComCtrl& l = session->Link();
        l.setCommPort(1);
        l.setCommBauds(9600);
        l.setTimeOut(250);
        l.setMaxRetry(1);
        l.setPortOpen(true);
        session->SetUnit(UnitNumber::FromInt(1));
        VigilMemClass demo;
        EXPECT_EQ(demo.ReadFromFile(TAVO_DEMO_CONFIG), 0);
        session->ReplaceConfiguration(std::move(demo));

        previousSleep_ = SetCommandSleep([this](int) { gate.Pause(); });
        previousMsgBox_ = SetMsgBoxHandler([this](const MsgBoxRequest& request) {
            boxes.push_back(request);
            if (whileBoxShown)
                whileBoxShown();
            if (answers.empty())
                return request.defaultAnswer;
            const MsgAnswer answer = answers.front();
            answers.pop_front();
            return answer;
        });
        host.panels["Prompt"] = "before";
    }
    ~WindowOnSimulator() override {
        gate.Open();
        SetMsgBoxHandler(previousMsgBox_);
        SetCommandSleep(previousSleep_);
        session.reset();
        sim.Stop();
    }

    // Runs the event loop until `done` holds; false after 10 s.
    template <class Predicate>
    static bool waitFor(Predicate done) {
        return QTest::qWaitFor(done, 10000);
    }
    template <class Window>
    static bool waitIdle(const Window& window) {
        return waitFor([&] { return !window.Busy(); });
    }

    std::vector<std::vector<int>> commands() const {
        std::vector<std::vector<int>> out;
        for (const UnitCommand& c : sim.Commands())
            out.push_back({c.code, c.param1, c.param2, c.param3, c.param4, c.param5});
        return out;
    }
    // True once the unit has carried out command `code` for `param1` as its last command.
    std::function<bool()> lastCommandIs(int code, int param1) {
        return [this, code, param1] {
            const std::vector<UnitCommand> c = sim.Commands();
            return !c.empty() && c.back().code == code && c.back().param1 == param1;
        };
    }

    VigilSimulator sim;
    std::unique_ptr<TavoSession> session;
    RecordingHost host;
    WaitGate gate;
    std::vector<MsgBoxRequest> boxes;
    std::deque<MsgAnswer> answers;
    std::function<void()> whileBoxShown;  // runs while a box is "shown", before it is answered

private:
    static VigilSimulator::Options options() {
        VigilSimulator::Options o;
        o.configFile = TAVO_DEMO_CONFIG;
        return o;
    }
    CommandSleep previousSleep_;
    MsgBoxHandler previousMsgBox_;
};
