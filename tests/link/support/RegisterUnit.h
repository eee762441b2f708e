#pragma once

#include <cstdint>
#include <map>
#include <vector>

// A well-behaved unit for the scripted port: holding registers in a map, answers function 3 and 16
// for its own unit number (or for every number when built without one) with correct frames, stays
// silent otherwise.
class RegisterUnit {
public:
    static constexpr int kEveryUnit = -1;
    explicit RegisterUnit(int unit = kEveryUnit) : unit_(unit) {}

    std::vector<uint8_t> operator()(const std::vector<uint8_t>& request);

    std::map<uint16_t, uint16_t> registers;

    // A reply frame with its CRC appended.
    static std::vector<uint8_t> Sealed(std::vector<uint8_t> frame);

private:
    int unit_;
};
