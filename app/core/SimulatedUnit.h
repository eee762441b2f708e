#pragma once

#include <QString>
#include <memory>

class VigilSimulator;

// The simulated central unit of --simulate, the same for the program and tavo-cli: the unit number
// given, the demonstration site's configuration (demo.cfg) and its events (demo-events.scn) when the
// build or the installation has them, served in-process on a new pseudo-terminal.
class SimulatedUnit {
public:
    // Starts the unit; raises std::exception (a RunTimeError for a bad file) when it cannot start.
    explicit SimulatedUnit(int unit = 1);
    ~SimulatedUnit();  // stops it
    SimulatedUnit(const SimulatedUnit&) = delete;
    SimulatedUnit& operator=(const SimulatedUnit&) = delete;

    // The pseudo-terminal the link opens.
    QString Device() const { return device_; }
    VigilSimulator& Simulator() { return *simulator_; }

private:
    std::unique_ptr<VigilSimulator> simulator_;
    QString device_;
};
