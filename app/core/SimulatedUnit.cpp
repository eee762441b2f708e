/*
 * Builds a VigilSimulator from the demonstration files that ProgramFile finds and starts it on a
 * new pseudo-terminal, whose path becomes the device. The destructor stops it.
 */
#include "SimulatedUnit.h"

#include "ProgramFiles.h"
#include "VigilSimulator.h"

namespace {

// Gives an empty string when no folder holds the file, because ProgramFile returns "" in that
// case.
std::string demoFile(const char* name) {
    return ProgramFile(name).toStdString();
}

}  // namespace

SimulatedUnit::SimulatedUnit(int unit) {
    VigilSimulator::Options options;
    options.unit = unit;
    options.configFile = demoFile("demo.cfg");
    // Without demo.cfg the unit starts with its own small demonstration configuration.
    options.demoConfiguration = options.configFile.empty();
    options.scenarioFile = demoFile("demo-events.scn");
    simulator_ = std::make_unique<VigilSimulator>(options);
    device_ = QString::fromStdString(simulator_->StartPty());
}

SimulatedUnit::~SimulatedUnit() {
    simulator_->Stop();
}
