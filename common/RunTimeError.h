#pragma once

#include <stdexcept>
#include <string>

// A numbered run-time error: what the function library, the serial port layer and the byte helpers
// raise to their caller. The number is the one the error report shows ("Error Nr 6 : Overflow").
class RunTimeError : public std::runtime_error {
public:
    RunTimeError(long number, std::string source, std::string description);

    long number() const noexcept { return number_; }
    const std::string& source() const noexcept { return source_; }
    const std::string& description() const noexcept { return description_; }

private:
    long number_;
    std::string source_;
    std::string description_;
};

// The error numbers this system raises itself.
namespace ErrNo {
inline constexpr long InvalidArgument = 5;
inline constexpr long Overflow = 6;
inline constexpr long SubscriptOutOfRange = 9;
inline constexpr long BadFileName = 52;
inline constexpr long FileNotFound = 53;
inline constexpr long BadFileMode = 54;
inline constexpr long PermissionDenied = 70;
inline constexpr long PathFileAccess = 75;
inline constexpr long PathNotFound = 76;
inline constexpr long BadFileFormat = 321;
inline constexpr long InvalidPropertyValue = 380;
inline constexpr long InvalidPicture = 481;
inline constexpr long PrinterError = 482;
inline constexpr long BadPrintTarget = -2147221504L;  // 0x80040000, the base of a component's own errors
inline constexpr long FormRequired = 1024;
inline constexpr long PrinterRequired = 1025;
inline constexpr long SortedInsertAt = 1040;
inline constexpr long SortedSetAt = 1041;
inline constexpr long SortedSetCount = 1042;
inline constexpr long SortedOnlyWhenEmpty = 1043;
inline constexpr long DbItemNotFound = 3265;
inline constexpr long PortAlreadyOpen = 8005;
inline constexpr long PortNotOpen = 8012;
inline constexpr long PortInvalid = 8002;
inline constexpr long PortBusy = 8010;      // the hardware is not available (locked by another device)
inline constexpr long PortSettings = 8015;  // could not set the line settings
}  // namespace ErrNo
