#pragma once

// A simulated unit on a pseudo-terminal for the event monitor's tests: an empty unit (no
// configuration) holding up to 255 events, its clock frozen at 05/03/2008 14:30:15, and a link on its
// device with a short time-out, one attempt per read, and the command layer's 100 ms pauses shortened.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <thread>

#include "CommFunctions.h"
#include "EventTime.h"
#include "SerialPort.h"
#include "TavoComCtrl.h"
#include "VigilSimulator.h"

class MonitorOnSimulator {
public:
    static VigilSimulator::Options Options(size_t capacity = 255) {
        VigilSimulator::Options o;
        o.demoConfiguration = false;
        o.eventCapacity = capacity;
        o.clockStart = UnitClock::Parse("2008-03-05T14:30:15");
        o.clockFrozen = true;
        return o;
    }

    explicit MonitorOnSimulator(size_t capacity = 255) : sim(Options(capacity)) {
        link.Port().setDevicePath(1, sim.StartPty());
        link.setCommPort(1);
        link.setCommBauds(9600);
        link.setTimeOut(200);
        link.setMaxRetry(1);
        link.setPortOpen(true);
        previousSleep_ =
            SetCommandSleep([](int) { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
    }
    ~MonitorOnSimulator() {
        SetCommandSleep(previousSleep_);
        link.setPortOpen(false);
        sim.Stop();
    }

    // Stores `count` channel alarms on distinct channels (module 1 + i / 24, channel 1 + i % 24).
    void addAlarms(int count, int first = 0) {
        for (int i = first; i < first + count; ++i) sim.AddEvent(1 + i / 24, 1 + i % 24, 0xF2, 2);
    }
    void setClock(const char* time) { sim.SetClock(*UnitClock::Parse(time)); }

    // The codes of the commands the unit carried out, and the first parameter of each 34.
    std::vector<int> commandCodes() const {
        std::vector<int> codes;
        for (const UnitCommand& c : sim.Commands()) codes.push_back(c.code);
        return codes;
    }
    std::vector<int> confirmations() const {
        std::vector<int> counts;
        for (const UnitCommand& c : sim.Commands())
            if (c.code == 34)
                counts.push_back(c.param1);
        return counts;
    }
    // The reads the unit heard at the event buffer: (address, count).
    std::vector<std::pair<int, int>> bufferReads() const {
        std::vector<std::pair<int, int>> reads;
        for (const SimRequest& r : sim.Requests())
            if (r.function == 3 && r.address >= 256 && r.address < 512)
                reads.emplace_back(r.address, r.count);
        return reads;
    }
    // How many stored events still carry transfer flag 0.
    int unreceived() const {
        int n = 0;
        for (const UnitEvent& e : sim.Events()) n += e.transferFlag == 0 ? 1 : 0;
        return n;
    }

    VigilSimulator sim;
    TavoComCtrl link;

private:
    CommandSleep previousSleep_;
};

// The lines of a history file after its header, in order.
inline QStringList HistoryLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {"<missing " + path + ">"};
    QStringList lines = QString::fromLatin1(f.readAll()).split("\r\n");
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (!lines.isEmpty())
        lines.removeFirst();
    return lines;
}
