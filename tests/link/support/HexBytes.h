#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Frames written as hex strings in tests: "01 03 00 01 00 02 95 CB".
std::vector<uint8_t> HexBytes(const std::string& text);
std::string ToHex(const std::vector<uint8_t>& bytes);
