#pragma once

#include <cstddef>
#include <cstdint>

// The Modbus CRC-16: initial value 0xFFFF, reflected polynomial 0xA001, no final inversion.
// On the wire its low byte goes first. "123456789" gives 0x4B37.
uint16_t ModbusCrc16(const uint8_t* data, size_t length);
