/*
 * Classifies configuration-memory blocks by their start address and word count, erases the item
 * blocks, rebuilds the presence maps and library mask from the item blocks still in the store, and
 * reads single settings back. A block counts as an item only when its address lies in an item
 * range and its length is that range's length. A block at a mirror address with any other length
 * is neither erased nor mapped. WriteFactoryDefaults ends with RebuildMaps, so the derived objects
 * agree with the store.
 */
#include "ConfigMemory.h"

#include <vector>

namespace ConfigMemory {

namespace {

// The range is half-open, [base, base + items), and the sum is taken in int, so it cannot wrap at
// 16 bits; for mirrors it covers 0x3000 to 0x35FF (64 * 24 = 1536 addresses).
bool InRange(uint16_t address, uint16_t base, int items) {
    return address >= base && address < base + items;
}

// Sets bit c of module m in a presence map of 192 bytes, two per word, low byte first.
void SetMapBit(std::vector<uint16_t>& map, int module, int channel) {
    const int bit = module * 24 + channel;  // module m owns bits 24m .. 24m + 23
    map[bit / 16] |= static_cast<uint16_t>(1u << (bit % 16));
}

}  // namespace

bool IsItemObject(uint16_t address, uint16_t count) {
    return (count == kLibraryTextWords && InRange(address, kLibraryTexts, kLibraryTextCount)) ||
           (count == kMirrorWords && InRange(address, kMirrors, kModules * kChannels)) ||
           (count == kScribeWords && InRange(address, kScribes, kModules * kChannels)) ||
           (count == kChannelByteWords && InRange(address, kChannelBytes, kModules));
}

bool IsMapObject(uint16_t address, uint16_t count) {
    return (count == kMapWords && (address == kMirrorMap || address == kScribeMap)) ||
           (count == kMaskWords && address == kLibraryMask);
}

void EraseItems(BlockStore& store) {
    store.EraseIf([](const BlockStore::Key& key) { return IsItemObject(key.first, key.second); });
}

void RebuildMaps(BlockStore& store) {
    std::vector<uint16_t> mirrors(kMapWords, 0), scribes(kMapWords, 0);
    uint32_t mask = 0;
    // Each item block sets one bit. A mirror block at 0x3000 + 2 * 24 + 5 gives module offset 2
    // and channel 5, which is bit 53, so word 3 gets bit 5.
    for (const auto& [key, words] : store.Blocks()) {
        const auto [address, count] = key;
        if (count == kMirrorWords && InRange(address, kMirrors, kModules * kChannels)) {
            SetMapBit(mirrors, (address - kMirrors) / kChannels, (address - kMirrors) % kChannels);
        } else if (count == kScribeWords && InRange(address, kScribes, kModules * kChannels)) {
            SetMapBit(scribes, (address - kScribes) / kChannels, (address - kScribes) % kChannels);
        } else if (count == kLibraryTextWords && InRange(address, kLibraryTexts, kLibraryTextCount)) {
            // Library text i sets bit i, and the 25 texts fit in the low 25 bits of the mask.
            mask |= 1u << (address - kLibraryTexts);
        }
    }
    // The maps are written whole, starting from zeros, so the bits of items erased since the last
    // rebuild are cleared.
    store.Write(kMirrorMap, mirrors);
    store.Write(kScribeMap, scribes);
    // The low half of the mask goes in the first word.
    store.Write(kLibraryMask, {static_cast<uint16_t>(mask & 0xFFFF), static_cast<uint16_t>(mask >> 16)});
}

void WriteFactoryDefaults(BlockStore& store) {
    store.Write(kPrinterCodes, std::vector<uint16_t>(kPrinterCodeWords, 0));
    store.Write(kAlerion, {0});
    // Position 14 in kSpeeds is 9600 bauds.
    store.Write(kSupervisionSpeed, {14});
    store.Write(kPanelSpeed, {14});
    // The low byte 0x0E is speed position 14, which is 9600.
    store.Write(kPrinterWord, {0xFF0E});
    store.Write(kPrinter80Cols, {1});
    store.Write(kModuleTypes, std::vector<uint16_t>(kModuleTypeWords, 0));
    RebuildMaps(store);
}

int ConfiguredType(const BlockStore& store, int module) {
    if (module < 1 || module > kModules)
        return 0;
    // Module 1 reads word 0. The int16_t cast turns a stored 0xFFFF into -1.
    return static_cast<int16_t>(store.Word(kModuleTypes, kModuleTypeWords, module - 1));
}

int SupervisionBaud(const BlockStore& store) {
    const uint16_t position = store.Word(kSupervisionSpeed, 1);
    // The position is unsigned, so only values of 19 and above fall outside the table and give 0.
    return position < std::size(kSpeeds) ? kSpeeds[position] : 0;
}

}  // namespace ConfigMemory
