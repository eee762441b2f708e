#pragma once

#include <cstdint>

#include "BlockStore.h"

// The unit's configuration memory: objects with an address and a length of their own, kept in the
// unit's block store. Texts are held in the unit's code page.
namespace ConfigMemory {

inline constexpr uint16_t kMirrorMap = 0x1000;         // 96 words: bit c of module m = channel has mirrors
inline constexpr uint16_t kScribeMap = 0x1001;         // 96 words: bit c of module m = scribe record
inline constexpr uint16_t kLibraryMask = 0x1002;       // 2 words: bit i = library text i defined
inline constexpr uint16_t kPrinterCodes = 0x1003;      // 20 words: change code, return code
inline constexpr uint16_t kAlerion = 0x1004;           // 1 word: events sent to the PC
inline constexpr uint16_t kSupervisionSpeed = 0x1007;  // 1 word: speed table position
inline constexpr uint16_t kPanelSpeed = 0x1008;        // 1 word: speed table position
inline constexpr uint16_t kPrinterWord = 0x1009;       // 1 word: speed position, 0xFF00 printer managed
inline constexpr uint16_t kPrinter80Cols = 0x100C;     // 1 word
inline constexpr uint16_t kModuleTypes = 0x100D;       // 64 words (also the configured types at 4109)
inline constexpr uint16_t kLibraryTexts = 0x1100;      // + i (0..24), 6 words
inline constexpr uint16_t kMirrors = 0x3000;           // + m * 24 + c, 20 words
inline constexpr uint16_t kScribes = 0x4000;           // + m * 24 + c, 33 words
inline constexpr uint16_t kChannelBytes = 0x5000;      // + m, 12 words

inline constexpr uint16_t kMapWords = 96;
inline constexpr uint16_t kMaskWords = 2;
inline constexpr uint16_t kPrinterCodeWords = 20;
inline constexpr uint16_t kModuleTypeWords = 64;
inline constexpr uint16_t kLibraryTextWords = 6;
inline constexpr uint16_t kMirrorWords = 20;
inline constexpr uint16_t kScribeWords = 33;
inline constexpr uint16_t kChannelByteWords = 12;

inline constexpr int kLibraryTextCount = 25;
inline constexpr int kModules = 64;
inline constexpr int kChannels = 24;

// The speed table the speed positions point into (bauds).
inline constexpr int kSpeeds[19] = {50,   75,   110,  134,  150,  300,   600,   1200,  1800,  2000,
                                    2400, 3600, 4800, 7200, 9600, 19200, 38400, 56000, 112000};

// Library texts, mirror entries, scribe records and channel bytes: what the start of a configuration
// write erases.
bool IsItemObject(uint16_t address, uint16_t count);
// The presence maps and the library mask, which the unit builds itself.
bool IsMapObject(uint16_t address, uint16_t count);

void EraseItems(BlockStore& store);
// Rebuilds the two presence maps and the library mask from the objects present in the store.
void RebuildMaps(BlockStore& store);
// A fresh unit: speeds 9600, printer managed at 9600 on 80 columns, nothing else.
void WriteFactoryDefaults(BlockStore& store);

// Configured type of module 1..64 (0 for other numbers).
int ConfiguredType(const BlockStore& store, int module);
// The supervision speed in bauds, 0 when the stored position is outside the table.
int SupervisionBaud(const BlockStore& store);

}  // namespace ConfigMemory
