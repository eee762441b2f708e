/*
 * Keeps a count per event identity, the six words with the transfer flag cleared, so Add and Take
 * work as a multiset and Count sums the occurrences.
 */
#include "UnconfirmedEvents.h"

EventWords UnconfirmedEvents::identity(const EventWords& words) {
    EventWords id = words;
    id[5] &= 0x00FF;  // the transfer flag is the high byte of word 5
    return id;
}

void UnconfirmedEvents::Add(const EventWords& words) {
    ++counts_[identity(words)];
}

bool UnconfirmedEvents::Take(const EventWords& words) {
    const auto it = counts_.find(identity(words));
    if (it == counts_.end())
        return false;
    // An entry that reaches zero is erased, so Empty means no occurrence is left.
    if (--it->second == 0)
        counts_.erase(it);
    return true;
}

void UnconfirmedEvents::KeepOnly(const std::vector<EventWords>& newEvents) {
    std::map<EventWords, size_t> present;
    for (const EventWords& words : newEvents) ++present[identity(words)];
    for (auto it = counts_.begin(); it != counts_.end();) {
        const auto seen = present.find(it->first);
        if (seen == present.end()) {
            it = counts_.erase(it);
            continue;
        }
        // Counts are capped by the buffer: 3 remembered and 1 still present leave 1.
        it->second = std::min(it->second, seen->second);
        ++it;
    }
}

size_t UnconfirmedEvents::Count() const {
    size_t n = 0;
    for (const auto& [id, count] : counts_) n += count;
    return n;
}
