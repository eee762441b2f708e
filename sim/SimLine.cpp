/*
 * Opens and runs the simulator's end of a serial line, either a new pseudo-terminal master or a
 * real device, and owns its descriptors as a move-only object. Both paths put the line in raw 8N1
 * mode with reads that never wait. A device also gets its speed from kSpeeds and has its buffers
 * flushed. For a pseudo-terminal the slave side is opened as well and held in keepOpenFd_; IsPty
 * tests that descriptor, so speed setting and draining are skipped there.
 */
#include "SimLine.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "RunTimeError.h"

namespace {

// Pairs a speed in bauds with its termios constant.
struct SpeedName {
    int baud;
    speed_t speed;
};

// Only speeds listed here are accepted by SetBaud and IsSupportedBaud and reported by LineBaud;
// any other speed is refused or reads as 0.
constexpr SpeedName kSpeeds[] = {
    {50, B50},       {75, B75},         {110, B110},       {134, B134},       {150, B150},
    {200, B200},     {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
    {2400, B2400},   {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600}, {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
};

// The message ends with the text of the current errno, so it must be called right after the
// failing call, before anything else can change errno.
[[noreturn]] void Fail(long number, const std::string& what) {
    throw RunTimeError(number, "vigil-sim", what + ": " + std::strerror(errno));
}

void MakeRaw(int fd, const std::string& path) {
    termios tio{};
    if (tcgetattr(fd, &tio) != 0)
        Fail(ErrNo::PortSettings, "cannot read the settings of " + path);
    // cfmakeraw turns off echo, line editing and signal characters and sets 8 data bits; CLOCAL
    // ignores the modem lines and CREAD enables the receiver; clearing CSTOPB and PARENB leaves
    // one stop bit and no parity.
    cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cflag &= ~(CSTOPB | PARENB);
    // With VMIN and VTIME at zero a read returns at once with whatever is there, matching the
    // O_NONBLOCK open.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (tcsetattr(fd, TCSANOW, &tio) != 0)
        Fail(ErrNo::PortSettings, "cannot set " + path + " to raw mode");
}

}  // namespace

bool SimLine::IsSupportedBaud(int baud) {
    for (const SpeedName& s : kSpeeds)
        if (s.baud == baud)
            return true;
    return false;
}

SimLine SimLine::OpenPty() {
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master < 0)
        Fail(ErrNo::PortInvalid, "cannot open a pseudo-terminal");
    char name[128] = {};
    // grantpt and unlockpt must succeed before the slave can be opened; ptsname_r puts the slave's
    // path in name, which becomes Path().
    if (grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name, sizeof name) != 0) {
        close(master);
        Fail(ErrNo::PortInvalid, "cannot prepare the pseudo-terminal");
    }
    // The simulator holds the slave open itself, which keeps the line up between the PC's own
    // opens and closes.
    const int keep = open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (keep < 0) {
        close(master);
        Fail(ErrNo::PortInvalid, std::string("cannot open ") + name);
    }
    // Built before MakeRaw so that if MakeRaw throws, the local's destructor closes both
    // descriptors.
    SimLine line(master, keep, name);
    // Raw mode goes on the slave, the side whose settings the PC sees and changes.
    MakeRaw(keep, line.path_);
    return line;
}

SimLine SimLine::OpenDevice(const std::string& path, int baud) {
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        Fail(ErrNo::PortInvalid, "cannot open " + path);
    // keepOpenFd -1 marks device mode, so IsPty is false and SetBaud and Drain act on fd.
    SimLine line(fd, -1, path);
    MakeRaw(fd, path);
    line.SetBaud(baud);
    // Discards anything received or queued before the line was set up.
    tcflush(fd, TCIOFLUSH);
    return line;
}

// The source is left at -1 in both descriptors, so its destructor closes nothing.
SimLine::SimLine(SimLine&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      keepOpenFd_(std::exchange(other.keepOpenFd_, -1)),
      path_(std::move(other.path_)) {}

SimLine& SimLine::operator=(SimLine&& other) noexcept {
    if (this != &other) {
        // Closes this object's own descriptors before taking the other's; the self-move check
        // keeps it from closing the ones it would take.
        Close();
        fd_ = std::exchange(other.fd_, -1);
        keepOpenFd_ = std::exchange(other.keepOpenFd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

SimLine::~SimLine() {
    Close();
}

void SimLine::Close() {
    if (keepOpenFd_ >= 0)
        close(keepOpenFd_);
    if (fd_ >= 0)
        close(fd_);
    // Both reset to -1, so a second Close, as from the destructor after a move, does nothing.
    fd_ = keepOpenFd_ = -1;
}

void SimLine::SetBaud(int baud) {
    if (IsPty())
        return;
    for (const SpeedName& s : kSpeeds) {
        if (s.baud != baud)
            continue;
        termios tio{};
        // TCSADRAIN lets output already queued leave at the old speed before the new one applies.
        if (tcgetattr(fd_, &tio) != 0 || cfsetispeed(&tio, s.speed) != 0 || cfsetospeed(&tio, s.speed) != 0 ||
            tcsetattr(fd_, TCSADRAIN, &tio) != 0)
            Fail(ErrNo::PortSettings, "cannot set the speed of " + path_);
        return;
    }
    // An unsupported speed such as 14400 ends the loop with no match; errno is set so Fail still
    // has an error text to append.
    errno = EINVAL;
    Fail(ErrNo::PortSettings, "unsupported speed " + std::to_string(baud) + " for " + path_);
}

void SimLine::Drain() {
    if (!IsPty())
        tcdrain(fd_);
}

int SimLine::LineBaud() const {
    termios tio{};
    // Settings that cannot be read give 0, the same as a speed outside kSpeeds.
    if (tcgetattr(fd_, &tio) != 0)
        return 0;
    const speed_t speed = cfgetospeed(&tio);
    for (const SpeedName& s : kSpeeds)
        if (s.speed == speed)
            return s.baud;
    return 0;
}

int SimLine::CharBits() const {
    termios tio{};
    if (tcgetattr(fd_, &tio) != 0)
        return 10;
    int data = 8;
    switch (tio.c_cflag & CSIZE) {
        case CS5:
            data = 5;
            break;
        case CS6:
            data = 6;
            break;
        case CS7:
            data = 7;
            break;
        default:
            break;
    }
    // Example: CS8 with PARENB and one stop bit gives 1 + 8 + 1 + 1 = 11; CS7 with no parity and
    // CSTOPB gives 1 + 7 + 0 + 2 = 10.
    return 1 + data + ((tio.c_cflag & PARENB) ? 1 : 0) + ((tio.c_cflag & CSTOPB) ? 2 : 1);
}

std::vector<uint8_t> SimLine::ReadAvailable() {
    std::vector<uint8_t> bytes;
    uint8_t chunk[512];
    // Reads in 512-byte chunks until read returns 0 or an error other than EINTR.
    for (;;) {
        const ssize_t n = read(fd_, chunk, sizeof chunk);
        if (n > 0) {
            bytes.insert(bytes.end(), chunk, chunk + n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;  // EAGAIN: all taken; EIO on a pseudo-terminal: nobody holds the slave side
    }
    return bytes;
}

bool SimLine::Write(const std::vector<uint8_t>& bytes, int timeoutMs) {
    size_t sent = 0;
    // Partial writes advance sent; an empty vector returns true without writing.
    while (sent < bytes.size()) {
        const ssize_t n = write(fd_, bytes.data() + sent, bytes.size() - sent);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return false;
        // On EAGAIN or a zero return it waits for room; each wait gets the full timeoutMs, so a
        // slow line can take longer than timeoutMs in all.
        pollfd p{fd_, POLLOUT, 0};
        if (poll(&p, 1, timeoutMs) <= 0)
            return false;
    }
    return true;
}
