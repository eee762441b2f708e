#pragma once

#include <string>

#include "RunTimeError.h"

// Errors of the serial-port layer, raised as RunTimeError with the numbers the error report knows.
namespace SerialPortError {

// A number below 1, no device behind the number, or a device path that does not exist.
inline constexpr long InvalidPort = ErrNo::PortInvalid;
// The port number changed, or the port opened, while it is open.
inline constexpr long AlreadyOpen = ErrNo::PortAlreadyOpen;
// The device exists but cannot be used: busy, locked by another program, no permission, gone.
inline constexpr long Unavailable = ErrNo::PortBusy;
// Sending or receiving on a closed port.
inline constexpr long NotOpen = ErrNo::PortNotOpen;
// A speed the system has no setting for, or settings the driver refused.
inline constexpr long LineState = ErrNo::PortSettings;
// A settings string that is not "speed,parity,data bits,stop bits".
inline constexpr long InvalidSettings = ErrNo::InvalidPropertyValue;

// Raises RunTimeError(number) with source "TavoCom" and the detail (device, cause) in its text.
[[noreturn]] void Raise(long number, const std::string& detail);

}  // namespace SerialPortError
