#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A way the simulated unit misbehaves on purpose.
//
// Text form (--fault): KIND[:VALUE][,count=N][,address=A]
//   silent            the unit does not hear the request: no reply, nothing carried out
//   late:MS           the reply comes MS milliseconds late
//   truncate:N        the last N bytes of the reply are missing (default 1)
//   overlong:N        N extra bytes follow the reply (default 1)
//   badcrc            the reply's CRC is wrong
//   echo-address      a write reply echoes another start address
//   echo-quantity     a write reply echoes another quantity
//   garbage:N         N stray bytes come before the reply (default 3)
//   busy-forever      the status word always shows a command in progress
// count=N limits the fault to the next N requests it applies to; address=A to requests whose start
// address is A (decimal or 0x hexadecimal).
struct SimFault {
    enum class Kind {
        Silent,
        Late,
        Truncate,
        Overlong,
        BadCrc,
        EchoAddress,
        EchoQuantity,
        Garbage,
        BusyForever,
    };

    Kind kind = Kind::Silent;
    int value = 0;     // milliseconds for Late, bytes for Truncate, Overlong and Garbage
    int count = -1;    // requests left; -1 without limit
    int address = -1;  // only requests at this start address; -1 any

    // Raises std::invalid_argument with a readable message for a malformed text.
    static SimFault Parse(const std::string& spec);
    std::string ToString() const;
    bool operator==(const SimFault&) const = default;
};

// The faults in force. For each request, Take() hands out the faults that apply to it and counts
// the request against their limit; a fault whose count reaches 0 is dropped.
class FaultSet {
public:
    void Set(const SimFault& fault) { faults_ = {fault}; }
    void Add(const SimFault& fault) { faults_.push_back(fault); }
    void Clear() { faults_.clear(); }
    const std::vector<SimFault>& All() const { return faults_; }

    // The faults that apply to a request of this function at this address: write-echo faults only to
    // writes, busy-forever only to the status read (address 1, 2 words).
    std::vector<SimFault> Take(uint8_t function, uint16_t address, uint16_t count);

private:
    static bool AppliesTo(const SimFault& fault, uint8_t function, uint16_t address, uint16_t count);
    std::vector<SimFault> faults_;
};
