/*
 * Acts as a Modbus RTU register unit for a reply hook. operator() decodes a request, reads or
 * writes the public register map, and returns a reply sealed with ModbusCrc16 through Sealed(); an
 * empty frame means silence.
 */
#include "RegisterUnit.h"

#include "ModbusCrc.h"

namespace {

uint16_t wordAt(const std::vector<uint8_t>& frame, size_t offset) {
    return static_cast<uint16_t>(frame[offset] << 8 | frame[offset + 1]);
}

}  // namespace

std::vector<uint8_t> RegisterUnit::Sealed(std::vector<uint8_t> frame) {
    const uint16_t crc = ModbusCrc16(frame.data(), frame.size());
    // The CRC goes low byte first, as Modbus RTU sends it.
    frame.push_back(static_cast<uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<uint8_t>(crc >> 8));
    return frame;
}

std::vector<uint8_t> RegisterUnit::operator()(const std::vector<uint8_t>& request) {
    if (request.size() < 8 || (unit_ != kEveryUnit && request[0] != unit_))
        return {};
    const uint8_t unit = request[0];
    const uint16_t address = wordAt(request, 2);
    const uint16_t quantity = wordAt(request, 4);
    if (request[1] == 3) {
        std::vector<uint8_t> reply{unit, 3, static_cast<uint8_t>(2 * quantity)};
        for (uint16_t i = 0; i < quantity; ++i) {
            // The uint16_t cast wraps addresses past 65535, and registers never written read as 0
            // because map operator[] inserts them.
            const uint16_t value = registers[static_cast<uint16_t>(address + i)];
            reply.push_back(static_cast<uint8_t>(value >> 8));
            reply.push_back(static_cast<uint8_t>(value & 0xFF));
        }
        return Sealed(reply);
    }
    if (request[1] == 16) {
        for (uint16_t i = 0; i < quantity; ++i)
            registers[static_cast<uint16_t>(address + i)] = wordAt(request, 7 + 2 * i);
        return Sealed({request.begin(), request.begin() + 6});
    }
    return {};
}
