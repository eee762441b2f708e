#pragma once

#include "SerialPort.h"

// The serial port on a POSIX terminal device: real ports (/dev/ttyUSB*, /dev/ttyACM*, /dev/ttyS*) and
// pseudo-terminals alike. The device is opened non-blocking in raw mode without flow control, taken
// for exclusive use (a second opener gets 8010), and set to the framing of the settings string.
// Waits sleep in ppoll() until a byte arrives or the deadline passes.
class PosixSerialPort : public SerialPort {
public:
    PosixSerialPort();
    ~PosixSerialPort() override;

    std::vector<std::string> presentDevices() const override;

    // Whether the system has a line setting for this speed (50 to 4000000 bauds, the standard steps).
    static bool IsSupportedSpeed(int bauds);

protected:
    void validateSettings(const SerialSettings& settings) const override;
    void openDevice(const std::string& path, const SerialSettings& settings) override;
    void closeDevice() override;
    void applySettings(const SerialSettings& settings) override;
    void discardReceived() override;
    void sendBytes(const std::vector<uint8_t>& bytes) override;
    size_t receivedCount() override;
    std::vector<uint8_t> takeReceived() override;
    size_t waitReceived(size_t count, Clock::time_point deadline) override;

private:
    // Moves whatever the driver holds into buffer_; returns the number of bytes moved.
    size_t pull();
    void waitWritable();

    int fd_ = -1;
    std::string path_;
    std::vector<uint8_t> buffer_;
};
