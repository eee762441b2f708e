/*
 * Decodes the six buffer words of an event into a record and derives its text number and its
 * live-list key.
 */
#include "EventRecord.h"

#include <optional>

#include "EventTime.h"

namespace {

uint8_t highByte(uint16_t word) {
    return uint8_t(word >> 8);
}

uint8_t lowByte(uint16_t word) {
    return uint8_t(word & 0xFF);
}

// A module event's class as its key counts it: the end of a state shares the state's key.
int keyClass(int eventClass) {
    switch (eventClass) {
        case 1:
            return 0;
        case 3:
            return 2;
        case 5:
            return 4;
        case 9:
            return 10;
        default:
            return eventClass;
    }
}

QString twoDigits(int value) {
    return QString::number(value).rightJustified(2, '0');
}

}  // namespace

EventRecord DecodeEvent(const EventWords& w) {
    EventRecord r;
    r.ModuleTypeCode = lowByte(w[0]);
    r.ModuleNum = highByte(w[0]);
    r.VoieNum = lowByte(w[1]);
    r.EventCode = highByte(w[1]);
    // The transfer flag shares word 5 with the second.
    r.TransferFlag = highByte(w[5]);
    const std::optional<int64_t> time = EventTime::FromParts(w[2], lowByte(w[3]), highByte(w[3]),
                                                             lowByte(w[4]), highByte(w[4]), lowByte(w[5]));
    // An invalid date leaves EventTime at 0 rather than failing the decode.
    r.EventTime = time.value_or(0);
    return r;
}

std::vector<EventWords> SplitEventWords(const std::vector<int32_t>& block) {
    // Integer division drops a trailing partial event: 14 words give two events.
    std::vector<EventWords> events(block.size() / 6);
    for (size_t e = 0; e < events.size(); ++e)
        for (size_t i = 0; i < 6; ++i) events[e][i] = uint16_t(block[e * 6 + i]);
    return events;
}

int EventTextNumber(uint8_t code) {
    // Code 250 gives 120 + 10 = 130; code 35 gives 100 + 2 = 102.
    return code >= 240 ? 120 + (code & 0x0F) : 100 + code / 16;
}

QString EventKey(const EventRecord& record) {
    if (record.IsChannelEvent())
        return "P" + twoDigits(record.ModuleNum) + twoDigits(record.VoieNum);
    // Code 23 on module 7 has class 1, counted as 0, giving C0007.
    return "C" + twoDigits(keyClass(record.EventCode / 16)) + twoDigits(record.ModuleNum);
}
