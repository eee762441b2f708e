/*
 * Builds Modbus RTU request frames and checks and decodes replies. ReadRequest and WriteRequest
 * start with unitByte, append fields high byte first through appendWord, and finish with
 * sealFrame, which appends the CRC low byte first. Each reply check combines isReplyTo (exact
 * length, valid CRC, matching unit and function) with function-specific fields read through
 * ReplyWord.
 */
#include "RtuFrame.h"

#include "HexFunctions.h"
#include "ModbusCrc.h"
#include "RunTimeError.h"

namespace RtuFrame {

namespace {

constexpr uint8_t kReadHoldingRegisters = ReadHoldingRegisters;
constexpr uint8_t kWriteMultipleRegisters = WriteMultipleRegisters;

uint8_t unitByte(int16_t unit) {
    if (unit < 0 || unit > 255)
        throw RunTimeError(ErrNo::Overflow, "TavoCom", "Overflow");
    return static_cast<uint8_t>(unit);
}

void appendWord(std::vector<uint8_t>& frame, int64_t word) {
    frame.push_back(HexFunctions::HiByte(word));
    frame.push_back(HexFunctions::LoByte(word));
}

// Fills the last two bytes of a frame with the CRC of the others.
void sealFrame(std::vector<uint8_t>& frame) {
    frame.resize(frame.size() + 2);
    // After the resize, the length passed is two below the size; this clears the guard in Crc and
    // covers every byte before the CRC slot.
    const uint16_t crc = Crc(frame, frame.size() - 2);
    frame[frame.size() - 2] = HexFunctions::LoByte(crc);
    frame[frame.size() - 1] = HexFunctions::HiByte(crc);
}

}  // namespace

uint16_t Crc(const std::vector<uint8_t>& frame, size_t length) {
    if (frame.empty() || length >= frame.size() - 1)
        return 1;
    return ModbusCrc16(frame.data(), length);
}

std::vector<uint8_t> ReadRequest(int16_t unit, int32_t address, int quantity) {
    // Unit 1, address 0 and quantity 2 give 01 03 00 00 00 02 followed by the two CRC bytes, 8 in
    // all.
    std::vector<uint8_t> frame{unitByte(unit), kReadHoldingRegisters};
    appendWord(frame, address);
    appendWord(frame, quantity);
    sealFrame(frame);
    return frame;
}

std::vector<uint8_t> WriteRequest(int16_t unit, int32_t address, const std::vector<int32_t>& values) {
    std::vector<uint8_t> frame{unitByte(unit), kWriteMultipleRegisters};
    frame.reserve(9 + 2 * values.size());
    appendWord(frame, address);
    appendWord(frame, static_cast<int64_t>(values.size()));
    // The byte count takes a single byte: 3 values give 6.
    frame.push_back(HexFunctions::LoByte(static_cast<int64_t>(2 * values.size())));
    for (int32_t value : values) appendWord(frame, value);
    sealFrame(frame);
    return frame;
}

bool CrcHolds(const std::vector<uint8_t>& frame) {
    if (frame.size() < 4)
        return false;
    const uint16_t crc = ModbusCrc16(frame.data(), frame.size() - 2);
    return frame[frame.size() - 2] == HexFunctions::LoByte(crc) &&
           frame[frame.size() - 1] == HexFunctions::HiByte(crc);
}

namespace {

// Length, CRC, unit number and function code: what every accepted reply has in common.
bool isReplyTo(const std::vector<uint8_t>& reply, int16_t unit, uint8_t function, size_t length) {
    return reply.size() == length && CrcHolds(reply) && reply[0] == static_cast<uint8_t>(unit) &&
           reply[1] == function;
}

}  // namespace

bool IsReadReply(const std::vector<uint8_t>& reply, int16_t unit, int quantity) {
    return isReplyTo(reply, unit, kReadHoldingRegisters, ReadReplyLength(quantity)) &&
           reply[2] == static_cast<uint8_t>(2 * quantity);
}

bool IsWriteReply(const std::vector<uint8_t>& reply, int16_t unit, int32_t address, int quantity) {
    return isReplyTo(reply, unit, kWriteMultipleRegisters, WriteReplyLength) &&
           ReplyWord(reply, 2) == address && ReplyWord(reply, 4) == quantity;
}

bool StartsException(const std::vector<uint8_t>& reply, uint8_t function) {
    // Only the first two bytes are examined, so an exception shows before the awaited length
    // arrives; for function 3 the code is 0x83.
    return reply.size() >= 2 && reply[1] == (function | 0x80);
}

int32_t ReplyRegister(const std::vector<uint8_t>& reply, int index) {
    const int32_t word = ReplyWord(reply, 3 + 2 * static_cast<size_t>(index));
    // Register 0 starts at offset 3, after unit, function and byte count; 0xFFFF reads as 65535 -
    // 65536 = -1.
    return word < 32768 ? word : word - 65536;
}

uint16_t ReplyWord(const std::vector<uint8_t>& reply, size_t offset) {
    return static_cast<uint16_t>(reply.at(offset) << 8 | reply.at(offset + 1));
}

}  // namespace RtuFrame
