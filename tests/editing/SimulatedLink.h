#pragma once

#include <chrono>
#include <memory>
#include <thread>

#include "CommFunctions.h"
#include "SerialPort.h"
#include "TavoComCtrl.h"
#include "VigilSimulator.h"

// A simulated unit (number 1) on a pseudo-terminal and a link open on it, with short time-outs and the
// command layer's 100 ms pauses shortened to 1 ms. A session may take the link over (TakeLink); the
// session must then go before this object, and Configure must run again after the session set its
// design settings on the link.
class SimulatedLink {
public:
    explicit SimulatedLink(VigilSimulator::Options options = {}) : sim(std::move(options)) {
        device_ = sim.StartPty();
        owned_ = std::make_unique<TavoComCtrl>();
        link = owned_.get();
        Configure(*link);
        previousSleep_ =
            SetCommandSleep([](int) { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
    }
    ~SimulatedLink() {
        SetCommandSleep(previousSleep_);
        if (owned_)
            owned_->setPortOpen(false);
        sim.Stop();
    }
    SimulatedLink(const SimulatedLink&) = delete;
    SimulatedLink& operator=(const SimulatedLink&) = delete;

    std::unique_ptr<TavoComCtrl> TakeLink() { return std::move(owned_); }

    // The link on the simulator's device, open, with a 250 ms time-out and one attempt.
    void Configure(TavoComCtrl& on) {
        if (on.PortOpen())
            on.setPortOpen(false);
        on.Port().setDevicePath(1, device_);
        on.setCommPort(1);
        on.setCommBauds(9600);
        on.setTimeOut(250);
        on.setMaxRetry(1);
        on.setPortOpen(true);
    }

    // The command codes the unit carried out, in order.
    std::vector<int> CommandCodes() const {
        std::vector<int> codes;
        for (const UnitCommand& c : sim.Commands()) codes.push_back(c.code);
        return codes;
    }

    VigilSimulator sim;
    TavoComCtrl* link = nullptr;

private:
    std::string device_;
    std::unique_ptr<TavoComCtrl> owned_;
    CommandSleep previousSleep_;
};
