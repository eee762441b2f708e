#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "VigilMemClass.h"

// An image whose file bytes were edited directly: values the property setters would never store, as
// a damaged or foreign configuration file holds them. The edit starts from a new image's bytes.
VigilMemClass RawImage(const std::function<void(std::vector<uint8_t>& bytes)>& edit);

// Little-endian 16-bit word at an offset of the file bytes.
void PutRawWord(std::vector<uint8_t>& bytes, int offset, int16_t value);
