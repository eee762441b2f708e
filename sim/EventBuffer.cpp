#include "EventBuffer.h"

#include <algorithm>

std::vector<uint16_t> UnitEvent::Words() const {
    auto pair = [](int high, int low) { return static_cast<uint16_t>((high & 0xFF) << 8 | (low & 0xFF)); };
    return {pair(module, typeCode),     pair(code, channel),          static_cast<uint16_t>(time.year),
            pair(time.day, time.month), pair(time.minute, time.hour), pair(transferFlag, time.second)};
}

EventBuffer::EventBuffer(size_t capacity) : capacity_(std::clamp<size_t>(capacity, 1, kMaxCapacity)) {}

void EventBuffer::Add(const UnitEvent& event) {
    if (events_.size() >= capacity_)
        events_.pop_front();
    events_.push_back(event);
    Changed();
}

size_t EventBuffer::MarkReceived(size_t n) {
    size_t marked = 0;
    for (size_t i = 0; i < n && i < events_.size(); ++i) {
        if (events_[i].transferFlag == 0) {
            events_[i].transferFlag = 1;
            ++marked;
        }
    }
    if (marked > 0)
        Changed();
    return marked;
}

void EventBuffer::Erase() {
    events_.clear();
    Changed();
}

std::vector<uint16_t> EventBuffer::Words(size_t first, size_t wordCount) const {
    std::vector<uint16_t> words;
    words.reserve(wordCount);
    for (size_t i = first; words.size() < wordCount; ++i) {
        if (i >= events_.size()) {
            words.resize(wordCount, 0);
            break;
        }
        for (uint16_t w : events_[i].Words()) {
            if (words.size() == wordCount)
                break;
            words.push_back(w);
        }
    }
    return words;
}
