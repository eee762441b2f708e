/*
 * Converts between numbers and their byte, word and hexadecimal forms. Values are handled as two's
 * complement bit patterns: signed arguments are cast to the unsigned type of the same width before
 * bits are taken or printed, and bit patterns are cast back to get signed results. Range checks go
 * through overflow(), so a caller sees a numbered RunTimeError instead of a silently wrapped
 * value.
 */
#include "HexFunctions.h"

#include <cmath>
#include <cstdio>

#include "RunTimeError.h"

namespace {

// Never returns, so a caller can use it in a branch without a following return.
[[noreturn]] void overflow() {
    throw RunTimeError(ErrNo::Overflow, "HexFunctions", "Overflow");
}

// A double word reduced to its 32-bit pattern; values from 2^31 up count as their negative twin.
uint32_t dwordPattern(double dword) {
    // The range check runs before rounding, so 4294967295.4 is refused even though it lies within
    // half a unit of a valid value.
    if (std::isnan(dword) || dword < -2147483648.0 || dword > 4294967295.0)
        overflow();
    // The argument is rounded to an integer the way the word conversion of the language does.
    const double rounded = std::nearbyint(dword);
    const int64_t whole = static_cast<int64_t>(rounded);
    // Masking the 64-bit integer keeps its two's complement bits: -1 becomes 0xFFFFFFFF, the same
    // pattern as 4294967295.
    return static_cast<uint32_t>(whole & 0xFFFFFFFF);
}

std::string hexDigits(uint32_t value, int width) {
    char buf[16];
    // The * takes the width from the argument and the 0 pads with zeros: 0x1A at width 4 gives
    // "001A". Sixteen bytes hold eight digits and the terminator.
    std::snprintf(buf, sizeof buf, "%0*X", width, value);
    return buf;
}

}  // namespace

uint8_t HexFunctions::HiByte(int64_t word) {
    if (word < -32768 || word > 65535)
        overflow();
    // Masking to 16 bits first turns a negative word into its pattern: -1 becomes 0xFFFF, which
    // shifts down to 0xFF, and 256 gives 0x01.
    return static_cast<uint8_t>((static_cast<uint16_t>(word & 0xFFFF) >> 8) & 0xFF);
}

uint8_t HexFunctions::LoByte(int64_t word) {
    return static_cast<uint8_t>(word & 0xFF);
}

int16_t HexFunctions::HiWord(double dword) {
    // HiWord(4294967295) and HiWord(-1) both give -1, because both reduce to the pattern
    // 0xFFFFFFFF.
    return static_cast<int16_t>(static_cast<uint16_t>(dwordPattern(dword) >> 16));
}

int16_t HexFunctions::LoWord(double dword) {
    return static_cast<int16_t>(static_cast<uint16_t>(dwordPattern(dword) & 0xFFFF));
}

std::string HexFunctions::Hex2(uint8_t value) {
    return hexDigits(value, 2);
}

std::string HexFunctions::Hex4(int16_t value) {
    // The cast reinterprets the sign, so Hex4(-1) prints "FFFF" rather than a minus sign.
    return hexDigits(static_cast<uint16_t>(value), 4);
}

std::string HexFunctions::Hex8(int32_t value) {
    return hexDigits(static_cast<uint32_t>(value), 8);
}

int16_t HexFunctions::MakeInt(uint8_t low, uint8_t high) {
    // Example: low 0x34 and high 0x92 give 0x9234, which is -28108 as int16.
    return static_cast<int16_t>(static_cast<uint16_t>(high << 8 | low));
}

int32_t HexFunctions::MakeLong(int16_t lowWord, int16_t highWord) {
    // Each word passes through uint16 first, so a negative low word adds no sign bits to the upper
    // half: low -1 with high 0x1234 gives 0x1234FFFF.
    const uint32_t pattern =
        static_cast<uint32_t>(static_cast<uint16_t>(highWord)) << 16 | static_cast<uint16_t>(lowWord);
    return static_cast<int32_t>(pattern);
}
