#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "SerialSettings.h"

// One serial port as the link sees it: a port number that maps to a device, a settings string
// ("9600,n,8,1"), an open state, and raw bytes sent and received. Errors are raised as RunTimeError
// with the numbers of SerialPortError.h.
//
// Port numbers map to devices: an explicit path set with setDevicePath() (the ini key
// "Communication"/"Device<n>", the --device option), otherwise the n-th device of presentDevices().
//
// The received bytes, the settings and the device table are meant for one thread at a time (the link
// serialises its exchanges); portNumber(), settings() and isOpen() may be read from any thread.
class SerialPort {
public:
    using Clock = std::chrono::steady_clock;

    virtual ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    int portNumber() const;
    // 8002 for a number below 1, 8005 while the port is open.
    void setPortNumber(int port);

    // An explicit device for a port number; an empty path removes it.
    void setDevicePath(int port, const std::string& path);
    // The device behind a number: the explicit one, else the n-th present device, else "".
    std::string devicePath(int port) const;
    std::string devicePath() const { return devicePath(portNumber()); }
    // Every port number that has a device, with its device (what the PC settings window shows).
    std::map<int, std::string> deviceTable() const;
    // The serial devices this machine has, in the order that numbers them from 1.
    virtual std::vector<std::string> presentDevices() const = 0;

    std::string settings() const;
    // Stores the string as given and applies it at once when the port is open. 380 for a malformed
    // string, 8015 for a speed the port cannot run at; the old settings are then kept.
    void setSettings(const std::string& settings);

    bool isOpen() const;
    // 8005 when open already, 8002 when the number has no device, 8010 when the device cannot be used.
    void open();
    // Nothing happens when the port is closed.
    void close();

    // The operations below raise 8012 on a closed port.
    // Drops every byte received so far, in the driver and in the port's own buffer.
    void discardInput();
    // Sends the bytes and returns when they have left for the line.
    void send(const std::vector<uint8_t>& bytes);
    size_t inBufferCount();
    // Takes every byte received so far; the port's buffer is then empty.
    std::vector<uint8_t> input();
    // Blocks without using the processor until at least `count` bytes are buffered or the deadline
    // has passed; returns the count buffered then. Returns at once when the count is already there.
    size_t waitForBytes(size_t count, Clock::time_point deadline);

protected:
    SerialPort();

    // Raise a fitting error when the device cannot run with these settings (8015).
    virtual void validateSettings(const SerialSettings& settings) const;
    virtual void openDevice(const std::string& path, const SerialSettings& settings) = 0;
    virtual void closeDevice() = 0;
    virtual void applySettings(const SerialSettings& settings) = 0;
    virtual void discardReceived() = 0;
    virtual void sendBytes(const std::vector<uint8_t>& bytes) = 0;
    virtual size_t receivedCount() = 0;
    virtual std::vector<uint8_t> takeReceived() = 0;
    virtual size_t waitReceived(size_t count, Clock::time_point deadline) = 0;

private:
    void requireOpen() const;

    mutable std::mutex stateMutex_;
    int portNumber_ = 1;
    std::string settings_ = "9600,n,8,1";
    bool open_ = false;
    std::map<int, std::string> explicitDevices_;
};
