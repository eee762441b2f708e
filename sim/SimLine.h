#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The simulator's end of the serial line: the master side of a pseudo-terminal (the PC opens the
// slave device whose path Path() gives) or a real serial device. Raw 8N1, non-blocking. Errors raise
// RunTimeError with the serial-port numbers of common/RunTimeError.h.
class SimLine {
public:
    // A new pseudo-terminal. Its slave side is put in raw mode and kept open by the simulator itself,
    // so that the line stays up between the PC's opens and closes.
    static SimLine OpenPty();
    // A serial device at the given speed.
    static SimLine OpenDevice(const std::string& path, int baud);

    SimLine(SimLine&& other) noexcept;
    SimLine& operator=(SimLine&& other) noexcept;
    SimLine(const SimLine&) = delete;
    SimLine& operator=(const SimLine&) = delete;
    ~SimLine();

    int Fd() const { return fd_; }
    const std::string& Path() const { return path_; }
    bool IsPty() const { return keepOpenFd_ >= 0; }

    // Device: sets the line speed. Pseudo-terminal: nothing to set (the speed is the PC's setting).
    void SetBaud(int baud);
    // The speed the line runs at: for a pseudo-terminal the speed its slave side was set to by the
    // PC, 0 when that is not a speed of the unit's table.
    int LineBaud() const;
    // Bits of one character as the line is set (for a pseudo-terminal, as the PC set its side): start
    // bit, data bits, parity bit, stop bits. 10 for 8N1, 11 for 8E1 or 8N2; 10 when it cannot be read.
    // A Linux pseudo-terminal keeps no parity bit (it clears PARENB), only the stop bits: there 8E1
    // reads as 8N1, and a master that wants 11-bit characters on a pseudo-terminal sets 8N2.
    int CharBits() const;

    // Whatever has arrived (possibly nothing).
    std::vector<uint8_t> ReadAvailable();
    // Sends the bytes; gives up (returns false) when the line does not take them within the timeout.
    bool Write(const std::vector<uint8_t>& bytes, int timeoutMs = 1000);

    // Waits until the bytes written have left (device only).
    void Drain();

    // Speeds with a termios constant; others are refused by SetBaud.
    static bool IsSupportedBaud(int baud);

private:
    SimLine(int fd, int keepOpenFd, std::string path)
        : fd_(fd), keepOpenFd_(keepOpenFd), path_(std::move(path)) {}
    void Close();

    int fd_ = -1;
    int keepOpenFd_ = -1;
    std::string path_;
};
