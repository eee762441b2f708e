#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The link's frames: read request (function 3), write request (function 16), and the fields it takes
// from replies. Multi-byte fields go high byte first, the CRC low byte first. Building a frame raises
// RunTimeError 6 (overflow) for a unit number below 0 or a value outside -32768..65535.
namespace RtuFrame {

constexpr uint8_t ReadHoldingRegisters = 3;
constexpr uint8_t WriteMultipleRegisters = 16;

// The CRC of the first `length` bytes of a frame. When the frame leaves no room for the two CRC bytes
// after them (length not smaller than the index of its last byte) the result is 1.
uint16_t Crc(const std::vector<uint8_t>& frame, size_t length);

// unit, 3, address, quantity, CRC: 8 bytes.
std::vector<uint8_t> ReadRequest(int16_t unit, int32_t address, int quantity);
// unit, 16, address, quantity, byte count, values, CRC: 9 + 2 * values.size() bytes.
std::vector<uint8_t> WriteRequest(int16_t unit, int32_t address, const std::vector<int32_t>& values);

// Lengths of the replies the link accepts.
constexpr size_t ReadReplyLength(int quantity) {
    return 2 * static_cast<size_t>(quantity) + 5;
}
constexpr size_t WriteReplyLength = 8;

// The checks a reply must pass to be taken (anything else is result 5): its CRC, the unit number and
// function code of the request, and for a read the byte count 2 * quantity, for a write the echoed
// start address and quantity. The length is part of each check.
bool IsReadReply(const std::vector<uint8_t>& reply, int16_t unit, int quantity);
bool IsWriteReply(const std::vector<uint8_t>& reply, int16_t unit, int32_t address, int quantity);
// Whether the first two bytes of a reply announce a Modbus exception to `function` (its code with bit
// 7 set): such a reply is complete at ExceptionReplyLength bytes, whatever length was awaited.
bool StartsException(const std::vector<uint8_t>& reply, uint8_t function);
constexpr size_t ExceptionReplyLength = 5;
// Whether the last two bytes of a frame are the CRC of the others.
bool CrcHolds(const std::vector<uint8_t>& frame);

// Register i of a read reply as a signed 16-bit value.
int32_t ReplyRegister(const std::vector<uint8_t>& reply, int index);
// The unsigned 16-bit field at an offset (the echoed address at 2, the echoed quantity at 4).
uint16_t ReplyWord(const std::vector<uint8_t>& reply, size_t offset);

}  // namespace RtuFrame
