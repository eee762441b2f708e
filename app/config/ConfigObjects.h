#pragma once

#include <cstdint>
#include <vector>

class VigilMemClass;

// The configuration objects of the unit: each has a register address of its own and is read or written
// whole at that address (the 20-word printer codes at 0x1003 and the one-word field at 0x1004 do not
// overlap). Here: their addresses and lengths, and how an image's fields become their register words
// and back. Two bytes or two characters share a word low byte first; texts travel in the unit's code
// page 437 (printer codes are raw bytes), converted from and to the image's code page 1252 unless the
// image's text coding is Raw.
//
// The decoders store what the unit sent as it is, without the property checks and without touching
// the modified flag (a read that stops half way must leave the flag alone).
class ConfigObjects {
public:
    using Words = std::vector<int32_t>;

    static constexpr int32_t Status = 0x0001;
    static constexpr int32_t MirrorMap = 0x1000;
    static constexpr int32_t ScribMap = 0x1001;
    static constexpr int32_t LibraryMask = 0x1002;
    static constexpr int32_t PrinterCodes = 0x1003;
    static constexpr int32_t Alerion = 0x1004;
    static constexpr int32_t SpeedE = 0x1007;
    static constexpr int32_t SpeedM = 0x1008;
    static constexpr int32_t PrinterWord = 0x1009;
    static constexpr int32_t Printer80 = 0x100C;
    static constexpr int32_t ModuleTypes = 0x100D;
    static constexpr int32_t LibraryText(int i) { return 0x1100 + i; }
    static constexpr int32_t Mirrors(int module, int channel) { return 0x3000 + module * 24 + channel; }
    static constexpr int32_t Scrib(int module, int channel) { return 0x4000 + module * 24 + channel; }
    static constexpr int32_t VoieConfigs(int module) { return 0x5000 + module; }

    static constexpr int StatusWords = 2;
    static constexpr int MapWords = 96;  // 192 bytes, 3 per module
    static constexpr int MaskWords = 2;
    static constexpr int PrinterCodeWords = 20;
    static constexpr int ModuleTypeWords = 64;
    static constexpr int LibraryTextWords = 6;
    static constexpr int MirrorWords = 20;
    static constexpr int ScribWords = 33;
    static constexpr int VoieConfigWords = 12;

    // Presence maps (0x1000, 0x1001): bit c of the 24-bit little-endian value in bytes 3m..3m+2.
    static bool MapBit(const Words& map, int module, int channel);
    // Library text mask (0x1002): bit i of word1 x 65536 + word0.
    static bool MaskBit(const Words& mask, int text);

    // One-word settings. Alerion and the 80-column flag travel as 1 or 0 and any non-zero value reads
    // as true; the speed indices and the printer word travel as stored.
    static int32_t AlerionWord(const VigilMemClass& image);
    static void PutAlerion(VigilMemClass& image, int32_t word);
    static int32_t Printer80Word(const VigilMemClass& image);
    static void PutPrinter80(VigilMemClass& image, int32_t word);
    static int32_t SpeedEWord(const VigilMemClass& image);
    static void PutSpeedE(VigilMemClass& image, int32_t word);
    static int32_t SpeedMWord(const VigilMemClass& image);
    static void PutSpeedM(VigilMemClass& image, int32_t word);
    static int32_t PrinterWordValue(const VigilMemClass& image);
    static void PutPrinterWord(VigilMemClass& image, int32_t word);

    // Both 20-byte printer code fields, whole, raw.
    static Words PrinterCodesWords(const VigilMemClass& image);
    static void PutPrinterCodes(VigilMemClass& image, const Words& words);

    // Library text i: the whole 12-byte field. A read keeps 11 characters and a zero.
    static Words LibraryTextWordsOf(const VigilMemClass& image, int i);
    static void PutLibraryText(VigilMemClass& image, int i, const Words& words);
    static void ClearLibraryText(VigilMemClass& image, int i);

    // Scribe record of a channel: flags byte and second byte, the special text number, then characters
    // 1..60 of that special text and a zero word. A read also fills the special text entry the record
    // names (61 characters). A special text number outside 0..320 raises RunTimeError 9.
    static Words ScribWordsOf(const VigilMemClass& image, int module, int channel);
    static void PutScrib(VigilMemClass& image, int module, int channel, const Words& words);

    // Mirror entries 0..19 of a channel, one per word: target module low, channel and type high.
    static Words MirrorWordsOf(const VigilMemClass& image, int module, int channel);
    static void PutMirrors(VigilMemClass& image, int module, int channel, const Words& words);

    static Words ModuleTypeWordsOf(const VigilMemClass& image);
    static void PutModuleTypes(VigilMemClass& image, const Words& words);

    // Channel configuration bytes of a module: channel 2k low, 2k + 1 high in word k.
    static Words VoieConfigWordsOf(const VigilMemClass& image, int module);
    static void PutVoieConfigs(VigilMemClass& image, int module, const Words& words);
};
