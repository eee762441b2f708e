#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// A pseudo-terminal for tests: the port under test opens devicePath(); the test plays the other end
// of the line on the master side. Both ends are raw.
class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    const std::string& devicePath() const { return path_; }
    int slaveFd() const { return slave_; }

    // The far end of the line.
    void write(const std::vector<uint8_t>& bytes);
    // Reads until `count` bytes came or the time is over.
    std::vector<uint8_t> read(size_t count, std::chrono::milliseconds within);
    // The far end goes away: the port sees a hung-up line.
    void hangUp();

private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
};
