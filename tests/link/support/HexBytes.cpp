/*
 * Converts between text made of space-separated hex pairs and bytes, so tests can write expected
 * frames as text.
 */
#include "HexBytes.h"

#include <cstdio>
#include <sstream>

std::vector<uint8_t> HexBytes(const std::string& text) {
    std::istringstream in(text);
    std::vector<uint8_t> bytes;
    std::string pair;
    while (in >> pair) bytes.push_back(static_cast<uint8_t>(std::stoul(pair, nullptr, 16)));
    return bytes;
}

std::string ToHex(const std::vector<uint8_t>& bytes) {
    std::string text;
    // Two digits and the terminating zero fit in four chars.
    char digits[4];
    for (uint8_t b : bytes) {
        std::snprintf(digits, sizeof digits, "%02X", b);
        if (!text.empty())
            text += ' ';
        text += digits;
    }
    return text;
}
