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

// What the system tells of the device, for a person choosing a port: the USB adapter's maker and
// product ("FTDI FT232R USB UART"), else its driver's name ("serial8250"); "" when the system knows
// nothing of it (a pseudo-terminal, a path that is no device). `sysRoot` is where sysfs is mounted.
std::string Description(const std::string& path, const std::string& sysRoot = "/sys");

// Compares runs of digits by value and everything else character by character.
bool NaturalLess(const std::string& a, const std::string& b);

}  // namespace SerialDeviceScan
