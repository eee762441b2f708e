/*
 * Opens a raw pseudo-terminal pair: the port under test is given the slave path, and the test
 * drives the master end. The master is non-blocking, so read() bounds every wait with poll against
 * a steady-clock deadline. hangUp() closes only the master, so the port sees the line drop; the
 * destructor then closes the slave too.
 */
#include "PtyPair.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>

PtyPair::PtyPair() {
    char name[256] = {};
    termios raw{};
    ::cfmakeraw(&raw);
    // cfmakeraw on the zeroed termios gives raw mode, so openpty sets up the slave with no echo or
    // line editing to alter test bytes.
    if (::openpty(&master_, &slave_, name, &raw, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    path_ = name;
}

PtyPair::~PtyPair() {
    hangUp();
    ::close(slave_);
}

void PtyPair::write(const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else
            throw std::runtime_error("pty write failed");
    }
}

std::vector<uint8_t> PtyPair::read(size_t count, std::chrono::milliseconds within) {
    std::vector<uint8_t> bytes;
    const auto deadline = std::chrono::steady_clock::now() + within;
    while (bytes.size() < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd p{master_, POLLIN, 0};
        // The poll timeout is the time still left, so timeouts or empty reads cannot stretch the
        // call past the deadline.
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0)
            continue;
        uint8_t chunk[512];
        // Asks only for the bytes still missing, so bytes beyond count stay queued for a later
        // call.
        const ssize_t n = ::read(master_, chunk, std::min(sizeof chunk, count - bytes.size()));
        if (n > 0)
            bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

void PtyPair::hangUp() {
    if (master_ >= 0)
        ::close(master_);
    master_ = -1;
}
