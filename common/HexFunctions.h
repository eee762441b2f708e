#pragma once

#include <cstdint>
#include <string>

// Byte, word and hexadecimal helpers. Hexadecimal digits are always upper case. An argument out of
// range raises RunTimeError 6 (overflow) to the caller.
class HexFunctions {
public:
    // Bits 8..15 of a word given as -32768..65535 (so -1 gives 0xFF).
    static uint8_t HiByte(int64_t word);
    // Bits 0..7 of the word.
    static uint8_t LoByte(int64_t word);
    // Bits 16..31 / 0..15 of a double word given as -2147483648..4294967295, as signed 16-bit values.
    static int16_t HiWord(double dword);
    static int16_t LoWord(double dword);
    static std::string Hex2(uint8_t value);
    static std::string Hex4(int16_t value);
    static std::string Hex8(int32_t value);
    // high * 256 + low, negative when the high byte is 0x80 or more.
    static int16_t MakeInt(uint8_t low, uint8_t high);
    // The value whose digits are Hex4(high) followed by Hex4(low).
    static int32_t MakeLong(int16_t lowWord, int16_t highWord);
};
