#pragma once

// A simulated unit on a pseudo-terminal holding the demonstration site (demo.cfg), and a link on its
// device; the command layer's 100 ms pauses between status polls are shortened to 1 ms.

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "CommFunctions.h"
#include "SerialPort.h"
#include "TavoComCtrl.h"
#include "VigilSimulator.h"

class UnitOnSimulator {
public:
    UnitOnSimulator() : sim(options()) {
        link.Port().setDevicePath(1, sim.StartPty());
        link.setCommPort(1);
        link.setCommBauds(9600);
        link.setTimeOut(250);
        link.setMaxRetry(1);
        link.setPortOpen(true);
        previousSleep_ =
            SetCommandSleep([](int) { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
    }
    ~UnitOnSimulator() {
        SetCommandSleep(previousSleep_);
        link.setPortOpen(false);
        sim.Stop();
    }
    UnitOnSimulator(const UnitOnSimulator&) = delete;
    UnitOnSimulator& operator=(const UnitOnSimulator&) = delete;

    // The commands the unit carried out, as their six bytes.
    std::vector<std::vector<int>> commands() const {
        std::vector<std::vector<int>> out;
        for (const UnitCommand& c : sim.Commands())
            out.push_back({c.code, c.param1, c.param2, c.param3, c.param4, c.param5});
        return out;
    }
    std::vector<int> commandCodes() const {
        std::vector<int> codes;
        for (const UnitCommand& c : sim.Commands()) codes.push_back(c.code);
        return codes;
    }

    VigilSimulator sim;
    TavoComCtrl link;

private:
    static VigilSimulator::Options options() {
        VigilSimulator::Options o;
        o.configFile = TAVO_DEMO_CONFIG;
        return o;
    }
    CommandSleep previousSleep_;
};
