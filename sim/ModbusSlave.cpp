/*
 * Turns one request frame into reply bytes and a delay. Handle checks the CRC, then the unit
 * number, then the silent period and the faults. It sends functions 3 and 16 through the unit's
 * Read and Write, and answers any other function with an exception. It then spoils the reply bytes
 * by the faults, adds the Late and pacing delays and checks for a speed change. Each request,
 * answered or not, ends in one Record call, which feeds the observer and the bounded log. The
 * unit's counters are shared with the unit.
 */
#include "ModbusSlave.h"

#include <algorithm>

#include "ConfigMemory.h"
#include "ModbusCrc.h"

namespace {

// 125 words make 250 data bytes, so the byte count still fits in one byte. 123 words make a write
// frame of 9 + 246 = 255 bytes.
constexpr uint16_t kMaxReadCount = 125;
constexpr uint16_t kMaxWriteCount = 123;

// Register words travel high byte first, while the CRC goes low byte first (see CrcOk and
// AppendCrc).
uint16_t WordAt(const std::vector<uint8_t>& frame, size_t at) {
    return static_cast<uint16_t>(frame[at] << 8 | frame[at + 1]);
}

void PushWord(std::vector<uint8_t>& out, uint16_t word) {
    out.push_back(static_cast<uint8_t>(word >> 8));
    out.push_back(static_cast<uint8_t>(word & 0xFF));
}

bool CrcOk(const std::vector<uint8_t>& frame) {
    if (frame.size() < 4)
        return false;
    const uint16_t crc = ModbusCrc16(frame.data(), frame.size() - 2);
    return frame[frame.size() - 2] == (crc & 0xFF) && frame[frame.size() - 1] == (crc >> 8);
}

bool Has(const std::vector<SimFault>& faults, SimFault::Kind kind) {
    return std::any_of(faults.begin(), faults.end(), [kind](const SimFault& f) { return f.kind == kind; });
}

}  // namespace

ModbusSlave::ModbusSlave(VigilUnit& unit, Settings settings) : unit_(unit), settings_(settings) {}

void ModbusSlave::SetPace(bool pace, std::chrono::microseconds turnaround) {
    settings_.pace = pace;
    settings_.turnaround = turnaround;
}

std::chrono::microseconds ModbusSlave::WireTime(size_t bytes, int baud, int charBits) {
    if (baud <= 0)
        return std::chrono::microseconds{0};
    // An 8-byte request at 9600 bauds with 10-bit characters takes 8 * 10 * 1000000 / 9600 = 8333
    // µs after integer division.
    return std::chrono::microseconds{static_cast<int64_t>(bytes) * charBits * 1000000 / baud};
}

std::chrono::microseconds ModbusSlave::FrameSilence(int baud, int charBits) {
    if (baud <= 0)
        return std::chrono::microseconds{0};
    // 3.5 characters written as 7 / 2 keeps the arithmetic in integers; at 9600 bauds with 10 bits
    // this is 70000000 / 19200 = 3645 µs.
    return std::chrono::microseconds{static_cast<int64_t>(charBits) * 7 * 1000000 / (2 * baud)};
}

std::chrono::microseconds ModbusSlave::PacedExchange(size_t requestBytes, size_t replyBytes, int baud,
                                                     int charBits, std::chrono::microseconds turnaround) {
    // Reading two words is an 8-byte request and a 9-byte reply. At 9600 bauds this gives 8333 +
    // 3645 + 9375 = 21353 µs plus the turnaround.
    return WireTime(requestBytes, baud, charBits) + FrameSilence(baud, charBits) + turnaround +
           WireTime(replyBytes, baud, charBits);
}

std::vector<uint8_t> ModbusSlave::AppendCrc(std::vector<uint8_t> frame) {
    const uint16_t crc = ModbusCrc16(frame.data(), frame.size());
    frame.push_back(static_cast<uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<uint8_t>(crc >> 8));
    return frame;
}

void ModbusSlave::Record(SimRequest entry) {
    // The observer sees every entry, even when logLimit is 0 and nothing is kept.
    if (observer_)
        observer_(entry);
    if (settings_.logLimit == 0)
        return;
    if (log_.size() >= settings_.logLimit)
        log_.pop_front();
    log_.push_back(std::move(entry));
}

int ModbusSlave::TakeSpeedChange() {
    // TakeConfigurationEnd is called before followSpeed is tested, so it runs on every call
    // whatever the setting.
    if (!unit_.TakeConfigurationEnd() || !settings_.followSpeed)
        return 0;
    const int baud = ConfigMemory::SupervisionBaud(unit_.Memory());
    if (baud == 0 || baud == settings_.baud)
        return 0;
    // Storing the new speed here makes later pacing and later calls use it; an equal speed reports
    // 0.
    settings_.baud = baud;
    return baud;
}

SlaveReply ModbusSlave::Handle(const std::vector<uint8_t>& frame, Clock::time_point now) {
    SimRequest entry;
    entry.time = now;
    // The header fields are filled before any check, so rejected frames are still logged with
    // their unit, function, address and count.
    if (frame.size() >= 2) {
        entry.unit = frame[0];
        entry.function = frame[1];
    }
    if (frame.size() >= 6) {
        entry.address = WordAt(frame, 2);
        entry.count = WordAt(frame, 4);
    }
    // The CRC is checked before the unit number, so a corrupted frame for another unit still
    // counts as a CRC error.
    if (!CrcOk(frame)) {
        ++unit_.Counters().crcErrors;
        entry.outcome = SimRequest::Outcome::BadFrame;
        Record(std::move(entry));
        return {};
    }
    if (entry.unit != settings_.unit) {
        entry.outcome = SimRequest::Outcome::OtherUnit;
        Record(std::move(entry));
        return {};
    }
    ++unit_.Counters().requests;
    // During the silent period faults_.Take is not called, so the faults it holds wait for a later
    // request.
    entry.faults = now < silentUntil_ ? std::vector<SimFault>{}
                                      : faults_.Take(entry.function, entry.address, entry.count);
    if (now < silentUntil_ || Has(entry.faults, SimFault::Kind::Silent)) {
        entry.outcome = SimRequest::Outcome::Silenced;
        Record(std::move(entry));
        return {};
    }

    std::vector<uint8_t> reply;
    switch (entry.function) {
        case 3:
            reply = ReadReply(frame, entry.faults, entry, now);
            break;
        case 16:
            reply = WriteReply(frame, entry.faults, entry, now);
            break;
        default:
            reply = ExceptionReply(entry.function, UnitException::IllegalFunction, entry);
            break;
    }
    // Spoiling applies to exception replies as well as normal ones.
    SpoilBytes(reply, entry.faults);

    SlaveReply out;
    // Each Late fault adds its value in milliseconds, so several of them add up.
    for (const SimFault& f : entry.faults)
        if (f.kind == SimFault::Kind::Late)
            out.delay += std::chrono::milliseconds{f.value};
    // Pacing uses the frame's real size and the reply's size after spoiling.
    if (settings_.pace)
        out.delay += PacedExchange(frame.size(), reply.size(), settings_.baud, settings_.charBits,
                                   settings_.turnaround);
    // This comes after pacing, so the reply that ends a configuration is still timed at the old
    // speed.
    out.newBaud = TakeSpeedChange();
    out.bytes = std::move(reply);
    Record(std::move(entry));
    return out;
}

std::vector<uint8_t> ModbusSlave::ReadReply(const std::vector<uint8_t>& frame,
                                            const std::vector<SimFault>& faults, SimRequest& entry,
                                            Clock::time_point now) {
    // A function 3 request must be exactly 8 bytes long.
    if (frame.size() != 8 || entry.count == 0 || entry.count > kMaxReadCount)
        return ExceptionReply(3, UnitException::IllegalValue, entry);
    std::vector<uint16_t> words = unit_.Read(entry.address, entry.count, now);
    // Bit 13 of the first word read is set, whatever address was read.
    if (Has(faults, SimFault::Kind::BusyForever))
        words[0] |= 0x2000;
    std::vector<uint8_t> reply{entry.unit, 3, static_cast<uint8_t>(2 * entry.count)};
    for (uint16_t w : words) PushWord(reply, w);
    entry.values = std::move(words);
    return AppendCrc(std::move(reply));
}

std::vector<uint8_t> ModbusSlave::WriteReply(const std::vector<uint8_t>& frame,
                                             const std::vector<SimFault>& faults, SimRequest& entry,
                                             Clock::time_point now) {
    const uint16_t count = entry.count;
    // The byte count must match the word count and the frame length; for 3 words that is byte
    // count 6 and a 15-byte frame.
    if (frame.size() < 9 || count == 0 || count > kMaxWriteCount || frame[6] != 2 * count ||
        frame.size() != 9u + 2u * count)
        return ExceptionReply(16, UnitException::IllegalValue, entry);
    for (uint16_t i = 0; i < count; ++i) entry.values.push_back(WordAt(frame, 7 + 2 * i));
    // The unit stores the values before any echo fault is applied, so those faults change only the
    // reply, never the address or count written.
    const UnitException refused = unit_.Write(entry.address, entry.values, now);
    if (refused != UnitException::None)
        return ExceptionReply(16, refused, entry);

    uint16_t echoedAddress = entry.address;
    uint16_t echoedCount = count;
    if (Has(faults, SimFault::Kind::EchoAddress))
        ++echoedAddress;
    if (Has(faults, SimFault::Kind::EchoQuantity))
        ++echoedCount;
    std::vector<uint8_t> reply{entry.unit, 16};
    PushWord(reply, echoedAddress);
    PushWord(reply, echoedCount);
    return AppendCrc(std::move(reply));
}

std::vector<uint8_t> ModbusSlave::ExceptionReply(uint8_t function, UnitException code, SimRequest& entry) {
    ++unit_.Counters().exceptions;
    entry.outcome = SimRequest::Outcome::Exception;
    // Function 5 gives 0x85 followed by the exception code, five bytes with the CRC.
    return AppendCrc({entry.unit, static_cast<uint8_t>(function | 0x80), static_cast<uint8_t>(code)});
}

void ModbusSlave::SpoilBytes(std::vector<uint8_t>& reply, const std::vector<SimFault>& faults) {
    // Faults act in their listed order, so Truncate followed by BadCrc spoils a different byte
    // than BadCrc followed by Truncate.
    for (const SimFault& f : faults) {
        const auto n = static_cast<size_t>(f.value);
        switch (f.kind) {
            case SimFault::Kind::BadCrc:
                if (!reply.empty())
                    reply.back() ^= 0xFF;
                break;
            case SimFault::Kind::Truncate:
                // Truncating by more than the reply's size empties it.
                reply.resize(reply.size() - std::min(n, reply.size()));
                break;
            case SimFault::Kind::Overlong:
                reply.insert(reply.end(), n, 0x00);
                break;
            case SimFault::Kind::Garbage:
                reply.insert(reply.begin(), n, 0xA5);
                break;
            case SimFault::Kind::Flip:
                if (!reply.empty()) {
                    // The bit index wraps around the reply; in a 9-byte reply n = 75 becomes 75 %
                    // 72 = 3, which is bit 3 of byte 0.
                    const size_t bit = n % (reply.size() * 8);
                    reply[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
                }
                break;
            default:
                break;
        }
    }
}

std::string DescribeRequest(const SimRequest& request) {
    static const char* const kOutcomes[] = {"answered", "exception", "silenced", "other unit", "bad frame"};
    std::string text = "unit " + std::to_string(request.unit) + " function " +
                       std::to_string(request.function) + " at " + std::to_string(request.address) +
                       " count " + std::to_string(request.count);
    // A three-word write at address 3 is shown as a decoded command.
    if (request.function == 16 && request.address == 3 && request.count == 3 && request.values.size() == 3) {
        const UnitCommand c = UnitCommand::FromWords(request.values);
        text += " command " + std::to_string(c.code) + " (" + std::to_string(c.param1) + " " +
                std::to_string(c.param2) + " " + std::to_string(c.param3) + " " + std::to_string(c.param4) +
                " " + std::to_string(c.param5) + ")";
    }
    text += " -> ";
    // The strings follow the order of the Outcome enumerators.
    text += kOutcomes[static_cast<int>(request.outcome)];
    for (const SimFault& f : request.faults) text += " [" + f.ToString() + "]";
    return text;
}
