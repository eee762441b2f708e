#pragma once

#include <map>

#include "EventRecord.h"

// The events the PC has logged and the unit has not yet been told of (its events-received command
// failed, or could not be sent this tick): read again with their transfer flag still 0, they must not
// be logged twice. An event is known by its six words without the transfer flag; two stored events
// with the same words count as two.
class UnconfirmedEvents {
public:
    void Add(const EventWords& words);
    // Takes one occurrence away; false when there was none.
    bool Take(const EventWords& words);
    // Keeps only what the buffer, read whole, still holds as new events (`newEvents`): the others were
    // received after all, or have left the buffer.
    void KeepOnly(const std::vector<EventWords>& newEvents);
    void Clear() { counts_.clear(); }

    size_t Count() const;
    bool Empty() const { return counts_.empty(); }

private:
    static EventWords identity(const EventWords& words);
    std::map<EventWords, size_t> counts_;
};
