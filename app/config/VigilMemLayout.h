#pragma once

#include <cstdint>

// Where every field of a configuration image lives, in the image and in its file (the two are the same
// 89181 bytes): a flat little-endian layout with no header and no gap. Inside the two- and
// three-dimensional arrays the first index named varies fastest (channel before module, mirror entry
// before channel).
namespace VigilMemLayout {

inline constexpr int ModuleCount = 64;        // slots 0..63 on the unit's field bus
inline constexpr int ChannelCount = 24;       // channels 0..23 of a module
inline constexpr int MirrorCount = 20;        // mirror entries 0..19 of a channel
inline constexpr int LibraryTextCount = 25;   // TexteStandard(0..24)
inline constexpr int SpecialTextCount = 321;  // ScribTexte(0..320)
inline constexpr int SpeedCount = 19;         // positions 0..18 of the speed table
inline constexpr int MaxScribSpeText = 319;   // the highest special text a channel may refer to

inline constexpr int PrinterCodeSize = 20;
inline constexpr int LibraryTextSize = 12;
inline constexpr int SpecialTextSize = 61;
inline constexpr int ScribRecordSize = 4;
inline constexpr int MirrorEntrySize = 2;

inline constexpr int ValidationAlerion = 0;  // 16-bit boolean, 0 or -1
inline constexpr int Reserved = 2;           // written as 0, dropped on reading
inline constexpr int PrinterWidth = 4;       // complement of Imp80Cols
inline constexpr int SpeedIndexE = 6;        // supervision port
inline constexpr int SpeedIndexM = 8;        // panel bus
inline constexpr int PrinterWord = 10;       // low byte speed index, high byte 0xFF when ImpGestion
inline constexpr int CodeChgt = 12;
inline constexpr int CodeRetN = CodeChgt + PrinterCodeSize;                                       // 32
inline constexpr int LibraryTexts = CodeRetN + PrinterCodeSize;                                   // 52
inline constexpr int ScribRecords = LibraryTexts + LibraryTextCount * LibraryTextSize;            // 352
inline constexpr int SpecialTexts = ScribRecords + ModuleCount * ChannelCount * ScribRecordSize;  // 6496
inline constexpr int ModuleTypes = SpecialTexts + SpecialTextCount * SpecialTextSize;             // 26077
inline constexpr int VoieConfigs = ModuleTypes + ModuleCount * 2;                                 // 26205
inline constexpr int Mirrors = VoieConfigs + ModuleCount * ChannelCount;                          // 27741
inline constexpr int FileSize =
    Mirrors + ModuleCount * ChannelCount * MirrorCount * MirrorEntrySize;  // 89181

static_assert(ScribRecords == 352 && SpecialTexts == 6496 && ModuleTypes == 26077);
static_assert(VoieConfigs == 26205 && Mirrors == 27741 && FileSize == 89181);

constexpr int channelIndex(int module, int channel) {
    return module * ChannelCount + channel;
}
constexpr int LibraryTextAt(int i) {
    return LibraryTexts + i * LibraryTextSize;
}
constexpr int ScribRecordAt(int module, int channel) {
    return ScribRecords + channelIndex(module, channel) * ScribRecordSize;
}
constexpr int SpecialTextAt(int i) {
    return SpecialTexts + i * SpecialTextSize;
}
constexpr int ModuleTypeAt(int module) {
    return ModuleTypes + module * 2;
}
constexpr int VoieConfigAt(int module, int channel) {
    return VoieConfigs + channelIndex(module, channel);
}
constexpr int MirrorAt(int module, int channel, int entry) {
    return Mirrors + (channelIndex(module, channel) * MirrorCount + entry) * MirrorEntrySize;
}

constexpr bool isModule(int m) {
    return m >= 0 && m < ModuleCount;
}
constexpr bool isChannel(int m, int c) {
    return isModule(m) && c >= 0 && c < ChannelCount;
}
constexpr bool isMirror(int m, int c, int k) {
    return isChannel(m, c) && k >= 0 && k < MirrorCount;
}

}  // namespace VigilMemLayout
