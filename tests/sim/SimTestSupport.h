/*
 * Helpers that build Modbus RTU request frames as byte vectors and print them back as hex, plus a
 * wall clock moved by hand. ReadRequest and WriteRequest lay out function 3 and function 16 frames
 * with big-endian fields, then pass them through WithCrc to append the CRC. ManualClock hands out
 * a source that reads its public now field, so a test advances time by assigning to now.
 */
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "ModbusCrc.h"
#include "UnitClock.h"

namespace simtest {

using Bytes = std::vector<uint8_t>;

// "01 03 00 01" -> bytes.
inline Bytes Hex(const std::string& text) {
    Bytes bytes;
    std::istringstream in(text);
    // Each whitespace-separated token is parsed in base 16 and truncated to 8 bits, so "1FF" gives
    // 0xFF. A token that is not hex makes std::stoul throw.
    for (std::string pair; in >> pair;) bytes.push_back(static_cast<uint8_t>(std::stoul(pair, nullptr, 16)));
    return bytes;
}

inline std::string ToHex(const Bytes& bytes) {
    std::string text;
    char digits[4];
    for (uint8_t b : bytes) {
        std::snprintf(digits, sizeof digits, "%02X ", b);
        text += digits;
    }
    // Drops the space after the last byte; empty input stays an empty string.
    if (!text.empty())
        text.pop_back();
    return text;
}

// The frame with its CRC appended, low byte first.
inline Bytes WithCrc(Bytes frame) {
    const uint16_t crc = ModbusCrc16(frame.data(), frame.size());
    frame.push_back(static_cast<uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<uint8_t>(crc >> 8));
    return frame;
}

inline Bytes ReadRequest(uint8_t unit, uint16_t address, uint16_t count) {
    return WithCrc({unit, 3, static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address),
                    static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count)});
}

inline Bytes WriteRequest(uint8_t unit, uint16_t address, const std::vector<uint16_t>& values) {
    Bytes frame{unit,
                16,
                static_cast<uint8_t>(address >> 8),
                static_cast<uint8_t>(address),
                static_cast<uint8_t>(values.size() >> 8),
                static_cast<uint8_t>(values.size()),
                static_cast<uint8_t>(2 * values.size())};
    for (uint16_t v : values) {
        frame.push_back(static_cast<uint8_t>(v >> 8));
        frame.push_back(static_cast<uint8_t>(v));
    }
    return WithCrc(frame);
}

// A clock source the test moves by hand.
struct ManualClock {
    std::chrono::system_clock::time_point now = std::chrono::system_clock::from_time_t(1200000000);
    UnitClock::Source Source() {
        // The lambda captures this, so the ManualClock must outlive anything that holds the
        // source.
        return [this] { return now; };
    }
};

}  // namespace simtest
