#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

// A way the simulated unit misbehaves on purpose.
//
// Text form (--fault): KIND[:VALUE][,count=N][,address=A][,share=P][,seed=S]
//   silent            the unit does not hear the request: no reply, nothing carried out
//   late:MS           the reply comes MS milliseconds late
//   truncate:N        the last N bytes of the reply are missing (default 1)
//   overlong:N        N extra bytes follow the reply (default 1)
//   badcrc            the reply's CRC is wrong
//   echo-address      a write reply echoes another start address
//   echo-quantity     a write reply echoes another quantity
//   garbage:N         N stray bytes come before the reply (default 3)
//   busy-forever      the status word always shows a command in progress
//   flip              one bit of the reply, chosen at random, is inverted (a line hit by noise)
// count=N limits the fault to the next N requests it hits; address=A to requests whose start address
// is A (decimal or 0x hexadecimal); share=P to a random P percent of the requests it applies to
// (0 < P <= 100, decimals allowed: share=0.5). The random choices (share, the bit of flip) come from
// a generator of the fault's own, seeded with seed=S (default 1), so a run can be played again.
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
        Flip,
    };

    Kind kind = Kind::Silent;
    int value = 0;       // milliseconds for Late, bytes for Truncate, Overlong and Garbage; for Flip
                         // as handed out by FaultSet::Take, the random number that picks the bit
    int count = -1;      // requests left; -1 without limit
    int address = -1;    // only requests at this start address; -1 any
    double share = 100;  // percent of the requests it applies to that it hits
    int seed = -1;       // of the fault's random generator; -1: the default seed 1

    // Raises std::invalid_argument with a readable message for a malformed text.
    static SimFault Parse(const std::string& spec);
    std::string ToString() const;
    bool operator==(const SimFault&) const = default;
};

// The faults in force. For each request, Take() hands out the faults that apply to it and counts
// the request against their limit; a fault whose count reaches 0 is dropped.
class FaultSet {
public:
    void Set(const SimFault& fault);
    void Add(const SimFault& fault);
    void Clear() { faults_.clear(); }
    std::vector<SimFault> All() const;

    // The faults that apply to a request of this function at this address: write-echo faults only to
    // writes, busy-forever only to the status read (address 1, 2 words).
    std::vector<SimFault> Take(uint8_t function, uint16_t address, uint16_t count);

private:
    struct InForce {
        SimFault fault;
        std::mt19937 random;
    };
    static bool AppliesTo(const SimFault& fault, uint8_t function, uint16_t address, uint16_t count);
    static bool Hits(InForce& entry);
    std::vector<InForce> faults_;
};
