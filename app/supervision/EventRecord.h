#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// One event of the unit's event buffer. The buffer holds six words per event:
//
//   word  high byte                          low byte
//   0     module number (1-64, 0 = none)     module type code
//   1     event code                         channel number (1-24, 0 = none)
//   2     year, the whole word
//   3     day of month                       month
//   4     minute                             hour
//   5     transfer flag (0: new to the PC)   second
//
// Event codes below 240 are module events: their class is the high nibble (0-14) and their text is
// text 100 + class. Codes 240-255 are channel events: their kind is the low nibble and their text is
// text 120 + kind.
using EventWords = std::array<uint16_t, 6>;

struct EventRecord {
    int64_t EventTime = 0;  // seconds since 30/12/1899 (EventTime.h); 0 when the stored date is no date
    uint8_t ModuleTypeCode = 0;
    uint8_t ModuleNum = 0;
    uint8_t VoieNum = 0;
    uint8_t EventCode = 0;
    uint8_t TransferFlag = 0;  // 0: the PC has not received the event yet
    uint8_t Spare[3] = {};

    bool IsChannelEvent() const { return EventCode >= 240; }
    bool operator==(const EventRecord&) const = default;
};
static_assert(sizeof(EventRecord) == 16, "an event record is 16 bytes");

// The record of six buffer words. A day, month, hour, minute or second that does not make a valid
// date and time leaves EventTime at 0.
EventRecord DecodeEvent(const EventWords& words);

// The events of a block read from the buffer: six words per event, values as the link returns them
// (signed 16-bit in 32-bit integers). Words past the last whole event are ignored.
std::vector<EventWords> SplitEventWords(const std::vector<int32_t>& block);

// The text number of an event code: 100 + class for a module event, 120 + kind for a channel event.
int EventTextNumber(uint8_t code);

// The key of an event's line in the live lists:
//   channel event: "P", the module number and the channel number, two digits each (P0312);
//   module event:  "C", the class and the module number, two digits each, classes 1, 3, 5 and 9 being
//                  counted as 0, 2, 4 and 10, the class that each of them ends (C0007 serves classes 0
//                  and 1 of module 7).
QString EventKey(const EventRecord& record);
