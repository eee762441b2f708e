#pragma once

#include <string>
#include <vector>

// The serial devices of this machine, in the order that gives them their port numbers 1, 2, ...:
// USB adapters first (/dev/ttyUSB*, then /dev/ttyACM*), then the built-in ports /dev/ttyS* that have a
// UART behind them; each group in natural order (ttyUSB2 before ttyUSB10).
namespace SerialDeviceScan {

std::vector<std::string> PresentDevices();

// Puts device paths in port-number order (the rule above); paths of other names go last.
std::vector<std::string> Ordered(std::vector<std::string> paths);

// Compares runs of digits by value and everything else character by character.
bool NaturalLess(const std::string& a, const std::string& b);

}  // namespace SerialDeviceScan
