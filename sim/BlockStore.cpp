/*
 * Keeps register blocks in a map keyed by start address and length. A block is reachable only by
 * its exact pair.
 */
#include "BlockStore.h"

std::vector<uint16_t> BlockStore::Read(uint16_t address, uint16_t count) const {
    const auto it = blocks_.find({address, count});
    // An absent block reads as count zeros, so writing 3 words at 10 and reading (10, 4) gives
    // four zeros.
    return it != blocks_.end() ? it->second : std::vector<uint16_t>(count, 0);
}

void BlockStore::Write(uint16_t address, const std::vector<uint16_t>& values) {
    // The length in the key comes from the vector's size, truncated to 16 bits.
    blocks_[{address, static_cast<uint16_t>(values.size())}] = values;
}

bool BlockStore::Contains(uint16_t address, uint16_t count) const {
    return blocks_.count({address, count}) > 0;
}

uint16_t BlockStore::Word(uint16_t address, uint16_t count, size_t index) const {
    const auto it = blocks_.find({address, count});
    // An absent block or an index past its end both give 0.
    return it != blocks_.end() && index < it->second.size() ? it->second[index] : 0;
}

void BlockStore::EraseIf(const std::function<bool(const Key&)>& predicate) {
    std::erase_if(blocks_, [&](const auto& entry) { return predicate(entry.first); });
}
