/*
 * Turns a serial-port error number into a thrown RunTimeError with source "TavoCom": descriptionOf
 * gives the fixed text for the number, and Raise adds the detail to it.
 */
#include "SerialPortError.h"

namespace SerialPortError {

namespace {

const char* descriptionOf(long number) {
    switch (number) {
        case InvalidPort:
            return "Invalid port number";
        case AlreadyOpen:
            return "Port already open";
        case Unavailable:
            return "The hardware is not available";
        case NotOpen:
            return "The port is not open";
        case LineState:
            return "Could not set the line state";
        case InvalidSettings:
            return "Invalid property value";
        default:
            return "Serial port error";
    }
}

}  // namespace

void Raise(long number, const std::string& detail) {
    std::string description = descriptionOf(number);
    // E.g. InvalidPort with "port 0" gives "Invalid port number (port 0)"; an empty detail leaves
    // the text bare.
    if (!detail.empty())
        description += " (" + detail + ")";
    throw RunTimeError(number, "TavoCom", description);
}

}  // namespace SerialPortError
