/*
 * Checks ModbusCrc16 against the standard CRC-16/MODBUS check value for "123456789", a six-byte
 * read request, and empty input, which returns the 0xFFFF starting value.
 */
#include <gtest/gtest.h>

#include <string>

#include "ModbusCrc.h"

TEST(ModbusCrc, CheckValueOfTheNineDigits) {
    const std::string digits = "123456789";
    EXPECT_EQ(ModbusCrc16(reinterpret_cast<const uint8_t*>(digits.data()), digits.size()), 0x4B37);
}

TEST(ModbusCrc, ReadRequestOfTwoRegistersEndsWith95CB) {
    const uint8_t frame[] = {0x01, 0x03, 0x00, 0x01, 0x00, 0x02};
    const uint16_t crc = ModbusCrc16(frame, sizeof frame);
    // Modbus sends the CRC low byte first, so the low half is the first of the frame's two
    // trailing bytes.
    EXPECT_EQ(crc & 0xFF, 0x95);
    EXPECT_EQ(crc >> 8, 0xCB);
}

TEST(ModbusCrc, EmptyInputKeepsTheInitialValue) {
    EXPECT_EQ(ModbusCrc16(nullptr, 0), 0xFFFF);
}
