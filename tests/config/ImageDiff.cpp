/*
 * Names the fields in which two images differ, so that a failed comparison says what differs
 * rather than where. ImageDiff walks the file bytes in order and maps each differing offset to a
 * field name through fieldAt. fieldAt finds the layout region that holds the offset and the record
 * inside it. Differing bytes that map to the name just recorded collapse into one entry. The walk
 * stops once `limit` names are collected.
 */
#include "ImageDiff.h"

#include <string>

#include "VigilMemClass.h"
#include "VigilMemLayout.h"

namespace L = VigilMemLayout;

namespace {

// The index runs module by module, so dividing by the channel count gives the module and the
// remainder gives the channel: with 24 channels, index 51 gives "2,3".
std::string moduleChannel(int index) {
    return std::to_string(index / L::ChannelCount) + "," + std::to_string(index % L::ChannelCount);
}

// The field that holds the byte at `offset`.
std::string fieldAt(int offset) {
    // The head of the file is six 16-bit words, so half the offset picks the name: offset 9 is the
    // high byte of word 4, "VitesseModbusM".
    if (offset < L::CodeChgt) {
        static const char* const words[] = {"ValidationAlerion", "reserved",       "Imp80Cols",
                                            "VitesseModbusE",    "VitesseModbusM", "printer word"};
        return words[offset / 2];
    }
    if (offset < L::CodeRetN)
        return "ImpCodeChgt";
    if (offset < L::LibraryTexts)
        return "ImpCodeRetN";
    if (offset < L::ScribRecords)
        return "TexteStandard(" + std::to_string((offset - L::LibraryTexts) / 12) + ")";
    if (offset < L::SpecialTexts)
        return "scribe record(" + moduleChannel((offset - L::ScribRecords) / 4) + ")";
    if (offset < L::ModuleTypes)
        return "ScribTexte(" + std::to_string((offset - L::SpecialTexts) / 61) + ")";
    if (offset < L::VoieConfigs)
        return "ModuleType(" + std::to_string((offset - L::ModuleTypes) / 2) + ")";
    if (offset < L::Mirrors)
        return "VoieConfig(" + moduleChannel(offset - L::VoieConfigs) + ")";
    // A mirror block is 40 bytes per module and channel, 20 two-byte entries, so the entry itself
    // is not named.
    return "mirrors(" + moduleChannel((offset - L::Mirrors) / 40) + ",*)";
}

}  // namespace

std::string ImageDiff(const VigilMemClass& expected, const VigilMemClass& actual, int limit) {
    std::string out;
    std::string last;
    int found = 0;
    for (int i = 0; i < L::FileSize && found < limit; ++i) {
        if (expected.FileBytes()[i] == actual.FileBytes()[i])
            continue;
        const std::string field = fieldAt(i);
        if (field == last)
            continue;
        last = field;
        ++found;
        out += (out.empty() ? "" : ", ") + field;
    }
    return out;
}
