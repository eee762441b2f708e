#pragma once

#include <sys/types.h>

#include <string>

// Two pseudo-terminals joined by socat (`socat -d -d pty,raw,echo=0 pty,raw,echo=0`): what is written
// on one comes out of the other, as on a null-modem cable. Stopped when the object goes.
class SocatPair {
public:
    // Whether socat can be run on this machine.
    static bool Available();

    SocatPair();  // throws std::runtime_error when socat does not come up within 5 s
    ~SocatPair();
    SocatPair(const SocatPair&) = delete;
    SocatPair& operator=(const SocatPair&) = delete;

    const std::string& first() const { return first_; }
    const std::string& second() const { return second_; }

private:
    void stop();

    pid_t pid_ = -1;
    int log_ = -1;  // socat's stderr, kept open so that socat never writes into a closed pipe
    std::string first_, second_;
};
