/*
 * Answers link requests as a scripted central unit would, so link code can run without hardware.
 * The constructor builds a ScriptedSerialPort whose reply hook is answer, hands that port to a
 * TavoComCtrl, and keeps a raw pointer to it. answer parses each request frame and logs it, then
 * builds a reply sealed with a Modbus CRC, or returns an empty vector for silence. readsOf and
 * writesAt query that log for the tests.
 */
#include "FakeVigilUnit.h"

#include "ModbusCrc.h"
#include "ScriptedSerialPort.h"
#include "TavoComCtrl.h"

namespace {

// Big-endian word: the bytes 0x01 and 0x2C give 300. The shift works on the int that the byte is
// promoted to.
uint16_t wordAt(const std::vector<uint8_t>& bytes, size_t offset) {
    return static_cast<uint16_t>(bytes[offset] << 8 | bytes[offset + 1]);
}

void appendWord(std::vector<uint8_t>& bytes, uint16_t word) {
    bytes.push_back(static_cast<uint8_t>(word >> 8));
    bytes.push_back(static_cast<uint8_t>(word & 0xFF));
}

// Appends the CRC of everything before it, low byte first, as the frames from answer carry it.
std::vector<uint8_t> sealed(std::vector<uint8_t> frame) {
    const uint16_t crc = ModbusCrc16(frame.data(), frame.size());
    frame.push_back(static_cast<uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<uint8_t>(crc >> 8));
    return frame;
}

}  // namespace

// The port's hook captures this, so the unit must outlive any exchange on its link. The raw
// pointer is taken before the move; after it, port is empty and the TavoComCtrl owns the port.
FakeVigilUnit::FakeVigilUnit(uint8_t unit) : unit_(unit) {
    auto port = std::make_unique<ScriptedSerialPort>(
        [this](const std::vector<uint8_t>& request) { return answer(request); });
    port_ = port.get();
    link_ = std::make_unique<TavoComCtrl>(std::move(port));
    link_->setTimeOut(50);
    link_->setMaxRetry(1);
    link_->setPortOpen(true);
}

FakeVigilUnit::~FakeVigilUnit() = default;

std::vector<uint8_t> FakeVigilUnit::answer(const std::vector<uint8_t>& request) {
    // Eight bytes is the shortest request taken: unit, function, start word, count word and two
    // CRC bytes. A frame for another unit gets no answer.
    if (request.size() < 8 || request[0] != unit_)
        return {};
    Exchange exchange;
    // Function code 16 is a write; every other function code is handled as a read.
    exchange.write = request[1] == 16;
    exchange.start = wordAt(request, 2);
    exchange.count = wordAt(request, 4);
    std::vector<uint8_t> reply = {unit_, request[1]};
    if (exchange.write) {
        // Written values start after the byte-count byte at offset 6, one big-endian word each.
        for (size_t i = 0; i < exchange.count; ++i) exchange.values.push_back(wordAt(request, 7 + 2 * i));
        // A write is logged before the silentOnWrite check, so a write left unanswered still shows
        // in writesAt.
        log.push_back(exchange);
        if (silentOnWrite)
            return {};
        // The write reply echoes start and count; with the CRC it is eight bytes.
        appendWord(reply, exchange.start);
        appendWord(reply, exchange.count);
        return sealed(reply);
    }
    log.push_back(exchange);
    const std::vector<uint16_t> values =
        read ? read(exchange.start, exchange.count) : std::vector<uint16_t>{};
    if (values.empty())
        return {};
    // The byte count comes first, then the words: two values give a count of 4 and a nine-byte
    // frame with the CRC.
    reply.push_back(static_cast<uint8_t>(2 * values.size()));
    for (uint16_t v : values) appendWord(reply, v);
    return sealed(reply);
}

int FakeVigilUnit::readsOf(uint16_t start, uint16_t count) const {
    int n = 0;
    // The bool adds as 0 or 1, so only reads with exactly this start and count are counted.
    for (const Exchange& e : log) n += !e.write && e.start == start && e.count == count;
    return n;
}

std::vector<FakeVigilUnit::Exchange> FakeVigilUnit::writesAt(uint16_t start) const {
    std::vector<Exchange> writes;
    for (const Exchange& e : log)
        if (e.write && e.start == start)
            writes.push_back(e);
    return writes;
}
