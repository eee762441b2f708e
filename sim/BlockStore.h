#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

// Register blocks keyed by (start address, word count). A block is read or written whole at its own
// start: blocks that overlap in numbering hold different data, and a block nobody wrote reads as
// zeros of the asked count.
class BlockStore {
public:
    using Key = std::pair<uint16_t, uint16_t>;

    std::vector<uint16_t> Read(uint16_t address, uint16_t count) const;
    void Write(uint16_t address, const std::vector<uint16_t>& values);
    bool Contains(uint16_t address, uint16_t count) const;
    // The first word of a block, 0 when it is absent.
    uint16_t Word(uint16_t address, uint16_t count, size_t index = 0) const;
    void EraseIf(const std::function<bool(const Key&)>& predicate);
    const std::map<Key, std::vector<uint16_t>>& Blocks() const { return blocks_; }

private:
    std::map<Key, std::vector<uint16_t>> blocks_;
};
