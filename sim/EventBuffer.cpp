/*
 * Converts events to and from their six-word buffer layout and keeps them in a bounded deque,
 * oldest first. Every operation that changes the contents goes through Changed, which bumps the
 * counter. Words serves a window of the flattened word sequence and pads it with zeros.
 */
#include "EventBuffer.h"

#include <algorithm>
#include <cstdio>

std::vector<uint16_t> UnitEvent::Words() const {
    // Only the low byte of each field is kept. The word order is module|type, code|channel, year,
    // day|month, minute|hour, flag|second; module 3 with type 2 gives 0x0302.
    auto pair = [](int high, int low) { return static_cast<uint16_t>((high & 0xFF) << 8 | (low & 0xFF)); };
    return {pair(module, typeCode),     pair(code, channel),          static_cast<uint16_t>(time.year),
            pair(time.day, time.month), pair(time.minute, time.hour), pair(transferFlag, time.second)};
}

UnitEvent UnitEvent::FromWords(const std::array<uint16_t, 6>& w) {
    UnitEvent e;
    e.module = static_cast<uint8_t>(w[0] >> 8);
    e.typeCode = static_cast<uint8_t>(w[0] & 0xFF);
    e.code = static_cast<uint8_t>(w[1] >> 8);
    e.channel = static_cast<uint8_t>(w[1] & 0xFF);
    e.time.year = w[2];
    e.time.day = w[3] >> 8;
    e.time.month = w[3] & 0xFF;
    e.time.minute = w[4] >> 8;
    e.time.hour = w[4] & 0xFF;
    e.transferFlag = static_cast<uint8_t>(w[5] >> 8);
    e.time.second = w[5] & 0xFF;
    return e;
}

std::string UnitEvent::Describe() const {
    char text[128];
    std::snprintf(text, sizeof text,
                  "code 0x%02X module %d channel %d type %d at %04d-%02d-%02d %02d:%02d:%02d flag %d", code,
                  module, channel, typeCode, time.year, time.month, time.day, time.hour, time.minute,
                  time.second, transferFlag);
    return text;
}

// A capacity of 0 becomes 1 and 300 becomes 255, so the count always fits the status word's low
// byte.
EventBuffer::EventBuffer(size_t capacity) : capacity_(std::clamp<size_t>(capacity, 1, kMaxCapacity)) {}

bool EventBuffer::Add(const UnitEvent& event) {
    // The oldest event is dropped before the push, so the size never goes above the capacity.
    const bool full = events_.size() >= capacity_;
    if (full)
        events_.pop_front();
    events_.push_back(event);
    Changed();
    return full;
}

size_t EventBuffer::MarkReceived(size_t n) {
    size_t marked = 0;
    // Only the first n events are looked at, and ones already flagged are not counted again. The
    // counter moves only when at least one flag changed.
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
    // Event `first` starts at word 6 * first. With first 1, wordCount 8 and two events stored, the
    // result is event 1's six words followed by two zeros.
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
