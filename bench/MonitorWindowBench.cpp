// The event monitor's window against the simulated unit paced at 9600 bauds, 255 events stored and one
// more at every tick, so that every tick reads the whole buffer again over the line (about 3 s of
// exchanges on the worker). Counter longest_blocked_ms: the longest time the window's thread went
// without serving its events while the ticks ran (a 5 ms timer measures it); goal: at most 100 ms.
// ticks: the ticks shown; tick_s: the mean time of a tick. The second run has a unit that stays busy
// (every command waited for until the command layer gives up, 1000 status polls, the pause between two
// polls shortened to 1 ms): each tick's events-received command holds the worker for seconds.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <chrono>
#include <map>
#include <thread>

#include "CommFunctions.h"
#include "DataDirectory.h"
#include "Global.h"
#include "MainWindowHost.h"
#include "SerialPort.h"
#include "TavoSession.h"
#include "UserMessage.h"
#include "VigilMemClass.h"
#include "VigilSimulator.h"
#include "wAlerion.h"

namespace {

// What the monitor asks of a main window, on a bare frame.
class BenchHost : public MainWindowHost {
public:
    BenchHost() {
        frame.setCentralWidget(area = new QMdiArea(&frame));
        toolbar = frame.addToolBar("tbrTools");
        frame.resize(1280, 800);
        frame.show();
    }
    QString PanelText(const QString& key) const override {
        return panels.count(key) ? panels.at(key) : QString();
    }
    void setPanelText(const QString& key, const QString& text) override { panels[key] = text; }
    void setPanelVisible(const QString&, bool) override {}
    bool MenuEnable(const QString&) const override { return !suspended; }
    void setMenuEnable(const QString&, bool) override {}
    void setMenusSuspended(bool s) override { suspended = s; }
    QToolBar* Toolbar() const override { return toolbar; }
    QMdiArea* MdiArea() const override { return area; }

    QMainWindow frame;
    QMdiArea* area = nullptr;
    QToolBar* toolbar = nullptr;
    std::map<QString, QString> panels;
    bool suspended = false;
};

void BM_WindowDuringTicks(benchmark::State& state) {
    const int baud = int(state.range(0));
    const int wanted = int(state.range(1));
    const bool busy = state.range(2) != 0;
    const CommandSleep previousSleep =
        busy ? SetCommandSleep([](int) { std::this_thread::sleep_for(std::chrono::milliseconds(1)); })
             : CommandSleep();
    QTemporaryDir data;
    for (const char* name : {"tavo1.dat", "tavo2.dat"})
        QFile::copy(QString(TAVO_BIN_DIR) + "/" + name, data.filePath(name));
    CloseStores();
    DataDirectory::SetOverride(data.path());
    DataDirectory::Reset();
    SetBeepSink([] {});

    VigilSimulator::Options o;
    o.demoConfiguration = false;
    o.eventCapacity = 255;
    o.baud = baud;
    o.pace = true;
    if (busy)
        o.faults.push_back("busy-forever");
    VigilSimulator sim(o);
    for (int i = 0; i < 255; ++i) sim.AddEvent(1 + (i / 24) % 64, 1 + i % 24, i % 2 ? 0xF1 : 0xF2, 1);

    auto link = std::make_unique<TavoComCtrl>();
    link->Port().setDevicePath(1, sim.StartPty());
    link->setCommPort(1);
    link->setCommBauds(baud);
    link->setTimeOut(2000);
    link->setMaxRetry(3);
    link->setPortOpen(true);
    TavoSession session(std::move(link));
    session.SetUnit(UnitNumber::Parse("1"));
    BenchHost host;

    for (auto _ : state) {
        wAlerion* monitor = wAlerion::Open(session, host, VigilMemClass());
        int shown = 0;
        QObject::connect(monitor, &wAlerion::tickShown, [&](const TickResult&) {
            ++shown;
            sim.AddEvent(1, 1 + shown % 24, 0xF2, 1);  // the buffer changes: the next tick reads it whole
        });
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0, longest = 0;
        QTimer probe;
        probe.setInterval(5);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            longest = std::max(longest, clock.elapsed() - last);
            last = clock.elapsed();
        });
        probe.start();
        // The window's thread runs its event loop as the program does, until the ticks are shown.
        QEventLoop loop;
        QObject::connect(monitor, &wAlerion::tickShown, &loop, [&](const TickResult&) {
            if (shown >= wanted)
                loop.quit();
        });
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        loop.exec();
        probe.stop();
        state.counters["longest_blocked_ms"] = double(longest);
        state.counters["ticks"] = shown;
        state.counters["tick_s"] = clock.elapsed() / 1000.0 / std::max(1, shown);
        state.counters["nack_lines"] = monitor->Lists().Nack().Count();
        monitor->mnuFileQuit->trigger();
        while (host.area->subWindowList().size() > 0) {
            QApplication::processEvents(QEventLoop::AllEvents, 50);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    session.Link().setPortOpen(false);
    sim.Stop();
    CloseStores();
    if (busy)
        SetCommandSleep(previousSleep);
}

BENCHMARK(BM_WindowDuringTicks)
    ->Args({9600, 4, 0})
    ->Args({9600, 2, 1})
    ->ArgNames({"baud", "ticks", "busy"})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
