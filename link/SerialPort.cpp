/*
 * Keeps the device-independent state of a serial port under stateMutex_ and forwards device work
 * to the protected virtual methods of a subclass. The mutex is held only while that state is read
 * or written, never across a virtual call. Public I/O methods check the open flag through
 * requireOpen first, and open_ changes only after openDevice or closeDevice has returned.
 */
#include "SerialPort.h"

#include "SerialPortError.h"

SerialPort::SerialPort() = default;
SerialPort::~SerialPort() = default;

int SerialPort::portNumber() const {
    std::lock_guard lock(stateMutex_);
    return portNumber_;
}

void SerialPort::setPortNumber(int port) {
    // While the port is open, the number stays as it was.
    if (port < 1)
        SerialPortError::Raise(SerialPortError::InvalidPort, "port " + std::to_string(port));
    std::lock_guard lock(stateMutex_);
    if (open_)
        SerialPortError::Raise(SerialPortError::AlreadyOpen, "port " + std::to_string(portNumber_));
    portNumber_ = port;
}

void SerialPort::setDevicePath(int port, const std::string& path) {
    std::lock_guard lock(stateMutex_);
    if (path.empty())
        explicitDevices_.erase(port);
    else
        explicitDevices_[port] = path;
}

std::string SerialPort::devicePath(int port) const {
    {
        std::lock_guard lock(stateMutex_);
        const auto it = explicitDevices_.find(port);
        if (it != explicitDevices_.end())
            return it->second;
    }
    if (port < 1)
        return {};
    const std::vector<std::string> present = presentDevices();
    // Port 1 is present[0]; a number past the end of the list gives an empty path.
    return static_cast<size_t>(port) <= present.size() ? present[port - 1] : std::string();
}

std::map<int, std::string> SerialPort::deviceTable() const {
    std::map<int, std::string> table;
    // The scan runs outside the lock; explicit paths added afterwards replace scanned ones with
    // the same number.
    const std::vector<std::string> present = presentDevices();
    for (size_t i = 0; i < present.size(); ++i) table[static_cast<int>(i + 1)] = present[i];
    std::lock_guard lock(stateMutex_);
    for (const auto& [port, path] : explicitDevices_) table[port] = path;
    return table;
}

std::string SerialPort::settings() const {
    std::lock_guard lock(stateMutex_);
    return settings_;
}

void SerialPort::setSettings(const std::string& settings) {
    const SerialSettings parsed = SerialSettings::Parse(settings);
    // Parsing and validation run before anything is stored, so a rejected string or a failing
    // applySettings leaves settings_ unchanged.
    validateSettings(parsed);
    if (isOpen())
        applySettings(parsed);
    std::lock_guard lock(stateMutex_);
    settings_ = settings;
}

bool SerialPort::isOpen() const {
    std::lock_guard lock(stateMutex_);
    return open_;
}

void SerialPort::open() {
    if (isOpen())
        SerialPortError::Raise(SerialPortError::AlreadyOpen, "port " + std::to_string(portNumber()));
    const int port = portNumber();
    const std::string path = devicePath(port);
    if (path.empty())
        SerialPortError::Raise(SerialPortError::InvalidPort,
                               "port " + std::to_string(port) + " has no device");
    // If openDevice throws, open_ stays false.
    openDevice(path, SerialSettings::Parse(settings()));
    std::lock_guard lock(stateMutex_);
    open_ = true;
}

void SerialPort::close() {
    if (!isOpen())
        return;
    closeDevice();
    std::lock_guard lock(stateMutex_);
    open_ = false;
}

void SerialPort::requireOpen() const {
    if (!isOpen())
        SerialPortError::Raise(SerialPortError::NotOpen, "port " + std::to_string(portNumber()));
}

void SerialPort::discardInput() {
    requireOpen();
    discardReceived();
}

void SerialPort::send(const std::vector<uint8_t>& bytes) {
    requireOpen();
    sendBytes(bytes);
}

size_t SerialPort::inBufferCount() {
    requireOpen();
    return receivedCount();
}

std::vector<uint8_t> SerialPort::input() {
    requireOpen();
    return takeReceived();
}

size_t SerialPort::waitForBytes(size_t count, Clock::time_point deadline) {
    requireOpen();
    return waitReceived(count, deadline);
}

// The default accepts any parsed settings; PosixSerialPort narrows it to the speeds it supports.
void SerialPort::validateSettings(const SerialSettings&) const {}
