#pragma once

#include <memory>

#include "CliOptions.h"
#include "VigilSimulator.h"

class TavoComCtrl;

// The link of one tavo-cli run, configured and opened from the global options:
//   --simulate      a simulated unit started in-process on a pseudo-terminal, the link on its device;
//   --device PATH   the link on that device;
//   otherwise       the ini file's port ("Communication"/"Port", default 1) on its device
//                   ("Communication"/"Device<n>", else the n-th serial device of the machine).
// The speed is --baud, else the ini file's "Communication"/"Bauds", else 9600; the time-out and the
// attempts of a read come from --timeout and --retries. The simulated unit stops with the run.
// The simulated unit of --simulate: the unit number of the options, the demo configuration when the
// build or the installation has one.
VigilSimulator::Options SimulatedUnitOptions(const GlobalOptions& options);

class CliLink {
public:
    // Throws CliError (exit status 74) when the simulated unit cannot start or the port cannot open.
    explicit CliLink(const GlobalOptions& options);
    ~CliLink();
    CliLink(const CliLink&) = delete;
    CliLink& operator=(const CliLink&) = delete;

    TavoComCtrl& link() { return *link_; }

private:
    std::unique_ptr<VigilSimulator> simulator_;  // outlives the link, which closes first
    std::unique_ptr<TavoComCtrl> link_;
};
