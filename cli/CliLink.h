#pragma once

#include <memory>

#include "CliOptions.h"

class SimulatedUnit;
class TavoComCtrl;

// The link of one tavo-cli run, configured and opened from the global options the way the program
// opens its own (LinkSetup.h): the ini file's port number ("Communication"/"Port", default 1) on its
// device ("Communication"/"Device<n>", else the n-th serial device of the machine), unless --device
// gives the device of this run or --simulate starts the simulated unit (SimulatedUnit.h) and gives
// its pseudo-terminal. The speed is --baud, else the ini file's "Communication"/"Bauds", else 9600;
// the time-out and the attempts come from --timeout and --retries. The simulated unit stops with the
// run.
class CliLink {
public:
    // Throws CliError: 78 for a port or speed in the ini file that cannot be held, 74 when the
    // simulated unit cannot start or the port cannot open.
    explicit CliLink(const GlobalOptions& options);
    ~CliLink();
    CliLink(const CliLink&) = delete;
    CliLink& operator=(const CliLink&) = delete;

    TavoComCtrl& link() { return *link_; }

private:
    std::unique_ptr<SimulatedUnit> simulator_;  // outlives the link, which closes first
    std::unique_ptr<TavoComCtrl> link_;
};
