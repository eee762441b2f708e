#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "UnitClock.h"

// One stored event as the unit keeps it.
struct UnitEvent {
    uint8_t module = 0;    // 1..64, 0 = none
    uint8_t typeCode = 0;  // module type code
    uint8_t channel = 0;   // 1..24, 0 = none
    uint8_t code = 0;      // event code: below 240 module events, 240..255 channel events
    UnitDateTime time;
    uint8_t transferFlag = 0;  // 0 = the PC has not received the event yet

    // The six words of the event buffer.
    std::vector<uint16_t> Words() const;
    // The event of six buffer words as they are, a date that is no date included (the fields take
    // the bytes of the words).
    static UnitEvent FromWords(const std::array<uint16_t, 6>& words);
    // One line telling the event: "code 0xF2 module 3 channel 12 type 2 at 2008-03-05 14:30:15 flag 0".
    std::string Describe() const;
    bool operator==(const UnitEvent&) const = default;
};

// The unit's event buffer, which is also its own history: events in the order they happened, the
// oldest first. The low byte of the status word counts them and the event counter changes whenever
// the contents change. A full buffer drops its oldest event to take a new one.
class EventBuffer {
public:
    static constexpr size_t kMaxCapacity = 255;  // the status word's low byte

    explicit EventBuffer(size_t capacity = 200);

    // Stores an event; true when the buffer was full and its oldest event left for it.
    bool Add(const UnitEvent& event);
    // The PC took the first n events: they are marked as received (transfer flag 1). Returns how many
    // were new before.
    size_t MarkReceived(size_t n);
    void Erase();

    size_t Count() const { return events_.size(); }
    size_t Capacity() const { return capacity_; }
    uint16_t Counter() const { return counter_; }
    const std::deque<UnitEvent>& Events() const { return events_; }

    // wordCount words of the buffer starting at event `first` (six words per event); zeros past the
    // stored events.
    std::vector<uint16_t> Words(size_t first, size_t wordCount) const;

private:
    void Changed() { ++counter_; }

    size_t capacity_;
    std::deque<UnitEvent> events_;
    uint16_t counter_ = 0;
};
