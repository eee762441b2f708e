#pragma once

#include <QString>
#include <cstdint>
#include <map>

class TavoComCtrl;

// How a port number finds its device, the same in the program and in tavo-cli: the devices the ini
// file pins ("Communication"/"Device<n>"), then the device of this run (--device, or the simulated
// unit of --simulate), which serves the chosen port number and port 1, the number the program falls
// back to when the chosen one is invalid. Numbers without a device of their own keep the machine's
// n-th serial device. Nothing is opened here.
void ApplyPortDevices(TavoComCtrl& link, const std::map<int, QString>& pinned, int chosenPort,
                      const QString& deviceOfThisRun);
