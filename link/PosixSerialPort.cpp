/*
 * Drives a POSIX terminal device for SerialPort. openDevice opens the device non-blocking, locks
 * it and sets raw framing through configureLine, which applySettings reuses on the open
 * descriptor. pull moves received bytes from the driver into buffer_, and every read-side method
 * calls it first, so buffer_ holds everything read but not yet taken. sendBytes writes until the
 * driver has accepted every byte, polling when the driver is full, and then drains. waitReceived
 * sleeps in ppoll until enough bytes are buffered or the deadline passes. fd_ is -1 while the port
 * is closed and is set only after the whole open sequence succeeds.
 */
#include "PosixSerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <utility>

#include "SerialDeviceScan.h"
#include "SerialPortError.h"

namespace {

struct SpeedStep {
    int bauds;
    speed_t code;
};

// speedCode searches this table linearly, so a speed missing from it, such as 14400, yields B0.
constexpr SpeedStep kSpeeds[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},         {150, B150},
    {200, B200},         {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},       {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},     {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
};

speed_t speedCode(int bauds) {
    for (const SpeedStep& step : kSpeeds)
        if (step.bauds == bauds)
            return step.code;
    return B0;
}

std::string withCause(const std::string& path) {
    // Reads errno at the moment of the call, so it has to be called right after the failing system
    // call, before anything else can change errno.
    return path + ": " + std::strerror(errno);
}

tcflag_t characterSize(int dataBits) {
    switch (dataBits) {
        case 5:
            return CS5;
        case 6:
            return CS6;
        case 7:
            return CS7;
        default:
            return CS8;
    }
}

tcflag_t parityFlags(char parity) {
    switch (parity) {
        case 'e':
            return PARENB;
        case 'o':
            return PARENB | PARODD;
        case 'm':
            // With CMSPAR set, PARODD selects a parity bit that is always 1 (mark); without
            // PARODD, as for 's', the bit is always 0.
            return PARENB | CMSPAR | PARODD;
        case 's':
            return PARENB | CMSPAR;
        default:
            return 0;
    }
}

// Raw bytes, no echo, no flow control, reads that never wait in the driver.
void configureLine(int fd, const SerialSettings& s, const std::string& path) {
    termios t{};
    if (::tcgetattr(fd, &t) != 0)
        SerialPortError::Raise(SerialPortError::LineState, withCause(path));
    ::cfmakeraw(&t);
    // Clearing the framing bits first matters when applySettings reconfigures an open line;
    // without it, an earlier parity or stop-bit setting would survive.
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    t.c_cflag |= CLOCAL | CREAD | characterSize(s.dataBits) | parityFlags(s.parity);
    if (s.stopBits == 2)
        t.c_cflag |= CSTOPB;
    t.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK);
    // VMIN and VTIME of 0 make read return at once with whatever is there, which pull relies on to
    // drain the driver without blocking.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    const speed_t code = speedCode(s.speed);
    if (code == B0 || ::cfsetispeed(&t, code) != 0 || ::cfsetospeed(&t, code) != 0 ||
        ::tcsetattr(fd, TCSANOW, &t) != 0)
        SerialPortError::Raise(SerialPortError::LineState, path + ": " + std::to_string(s.speed) + " bauds");
}

timespec untilDeadline(SerialPort::Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - SerialPort::Clock::now());
    // A deadline already passed gives a zero timeout rather than a negative one; 1.5 s left gives
    // {1, 500000000}.
    const long long ns = std::max<long long>(left.count(), 0);
    return timespec{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

}  // namespace

PosixSerialPort::PosixSerialPort() = default;

PosixSerialPort::~PosixSerialPort() {
    close();
}

std::vector<std::string> PosixSerialPort::presentDevices() const {
    return SerialDeviceScan::PresentDevices();
}

bool PosixSerialPort::IsSupportedSpeed(int bauds) {
    return speedCode(bauds) != B0;
}

void PosixSerialPort::validateSettings(const SerialSettings& settings) const {
    if (!IsSupportedSpeed(settings.speed))
        SerialPortError::Raise(SerialPortError::LineState, std::to_string(settings.speed) + " bauds");
}

void PosixSerialPort::openDevice(const std::string& path, const SerialSettings& settings) {
    // O_NONBLOCK keeps open from waiting on modem lines and stays set, so reads and writes return
    // at once; O_NOCTTY keeps the device from becoming the controlling terminal.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A built-in port name without a UART behind it fails with EIO.
        const bool missing =
            errno == ENOENT || errno == ENODEV || errno == ENXIO || errno == ENOTDIR || errno == EIO;
        SerialPortError::Raise(missing ? SerialPortError::InvalidPort : SerialPortError::Unavailable,
                               withCause(path));
    }
    try {
        if (!::isatty(fd))
            SerialPortError::Raise(SerialPortError::InvalidPort, path + ": not a serial device");
        // The non-blocking flock makes a second opener that also uses flock fail at once instead
        // of waiting.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
            SerialPortError::Raise(SerialPortError::Unavailable, path + ": in use by another program");
        ::ioctl(fd, TIOCEXCL);
        configureLine(fd, settings, path);
        ::tcflush(fd, TCIOFLUSH);
    } catch (...) {
        ::close(fd);
        // A failure after open closes the descriptor before rethrowing, so fd_ and path_ keep
        // their closed state.
        throw;
    }
    fd_ = fd;
    path_ = path;
    buffer_.clear();
}

void PosixSerialPort::closeDevice() {
    ::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    fd_ = -1;
    buffer_.clear();
}

void PosixSerialPort::applySettings(const SerialSettings& settings) {
    configureLine(fd_, settings, path_);
}

size_t PosixSerialPort::pull() {
    size_t moved = 0;
    uint8_t chunk[512];
    for (;;) {
        const ssize_t n = ::read(fd_, chunk, sizeof chunk);
        if (n > 0) {
            buffer_.insert(buffer_.end(), chunk, chunk + n);
            moved += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // Nothing more now (EAGAIN), or a line that hung up (EIO): the caller sees no bytes.
            return moved;
        }
    }
}

void PosixSerialPort::discardReceived() {
    ::tcflush(fd_, TCIFLUSH);
    // Pulling after the flush collects bytes that arrived meanwhile, and the clear then drops them
    // together with those already buffered.
    pull();
    buffer_.clear();
}

void PosixSerialPort::waitWritable() {
    pollfd p{fd_, POLLOUT, 0};
    // Waits up to one second. A timeout, or readiness without POLLOUT, raises Unavailable; if poll
    // itself fails, the method returns and the write loop tries again.
    const int ready = ::poll(&p, 1, 1000);
    if (ready == 0 || (ready > 0 && !(p.revents & POLLOUT)))
        SerialPortError::Raise(SerialPortError::Unavailable, path_ + ": the line does not take bytes");
}

void PosixSerialPort::sendBytes(const std::vector<uint8_t>& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // write may accept fewer bytes than asked; sent advances by what it took, and the rest
        // goes out on the next pass.
        const ssize_t n = ::write(fd_, bytes.data() + sent, bytes.size() - sent);
        if (n > 0)
            sent += static_cast<size_t>(n);
        else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            waitWritable();
        else if (n < 0 && errno != EINTR)
            SerialPortError::Raise(SerialPortError::Unavailable, withCause(path_));
    }
    // The wait for the reply starts when the request has left the port, not when it was queued.
    ::tcdrain(fd_);
}

size_t PosixSerialPort::receivedCount() {
    pull();
    return buffer_.size();
}

std::vector<uint8_t> PosixSerialPort::takeReceived() {
    pull();
    return std::exchange(buffer_, {});
}

size_t PosixSerialPort::waitReceived(size_t count, Clock::time_point deadline) {
    pull();
    while (buffer_.size() < count && Clock::now() < deadline) {
        pollfd p{fd_, POLLIN, 0};
        const timespec left = untilDeadline(deadline);
        const int ready = ::ppoll(&p, 1, &left, nullptr);
        if (ready < 0 && errno != EINTR)
            SerialPortError::Raise(SerialPortError::Unavailable, withCause(path_));
        // A timeout or EINTR goes back to the loop condition, which ends the wait once the
        // deadline has passed.
        if (ready <= 0)
            continue;
        const bool hungUp = (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
        // A line that hung up stays "ready" without bytes: it is silent until the deadline.
        if (pull() == 0 && hungUp)
            std::this_thread::sleep_until(deadline);
    }
    return buffer_.size();
}
