/*
 * Loads a fixed-size binary configuration image into a BlockStore. The file's sections lie back to
 * back, and each Load function copies one section into blocks. It skips empty entries, so they
 * keep no block. LoadImage checks the length, erases earlier items, runs the loaders, and then
 * rebuilds the maps from the new blocks.
 */
#include "ConfigFileLoader.h"

#include <fstream>
#include <iterator>
#include <string_view>

#include "ConfigMemory.h"
#include "RunTimeError.h"
#include "UnitCodePage.h"

namespace {

using namespace ConfigMemory;

// Offsets of the file's fields.
constexpr size_t kAlerionAt = 0;
// Section offsets follow each other: 52 + 25 × 12 = 352, 352 + 64 × 24 × 4 = 6496, 6496 + 321 × 61
// = 26077, and so on. The mirrors end at 27741 + 61440 = 89181, the required file size.
constexpr size_t kWidthWordAt = 4;
constexpr size_t kSupervisionAt = 6;
constexpr size_t kPanelAt = 8;
constexpr size_t kPrinterWordAt = 10;
constexpr size_t kChangeCodeAt = 12;       // 20 bytes, then the return code, 20 bytes
constexpr size_t kLibraryAt = 52;          // 25 x 12 bytes
constexpr size_t kScribeAt = 352;          // 64 x 24 x 4 bytes
constexpr size_t kSpecialTextAt = 6496;    // 321 x 61 bytes
constexpr size_t kModuleTypesAt = 26077;   // 64 x 2 bytes
constexpr size_t kChannelBytesAt = 26205;  // 64 x 24 bytes
constexpr size_t kMirrorsAt = 27741;       // 64 x 24 x 20 x 2 bytes
constexpr size_t kLibraryTextBytes = 12;
constexpr size_t kSpecialTextBytes = 61;
constexpr int kSpecialTexts = 321;

class ImageReader {
public:
    explicit ImageReader(const std::vector<uint8_t>& image) : image_(image) {}

    uint16_t Word(size_t offset) const {
        // Words are little-endian, low byte first.
        return static_cast<uint16_t>(image_[offset] | image_[offset + 1] << 8);
    }
    uint8_t Byte(size_t offset) const { return image_[offset]; }
    std::string_view Bytes(size_t offset, size_t length) const {
        return {reinterpret_cast<const char*>(image_.data()) + offset, length};
    }

private:
    // Holds a reference only, so the image vector must outlive the reader.
    const std::vector<uint8_t>& image_;
};

// Characters two per word, the first in the low byte.
std::vector<uint16_t> PackText(std::string_view text, size_t words) {
    std::vector<uint16_t> packed(words, 0);
    for (size_t i = 0; i < text.size() && i / 2 < words; ++i) {
        const auto byte = static_cast<uint8_t>(text[i]);
        // Even-indexed characters go in the low byte: "AB" packs to 0x4241. Text beyond words × 2
        // characters is dropped, and unused words stay 0.
        packed[i / 2] |= static_cast<uint16_t>(i % 2 == 0 ? byte : byte << 8);
    }
    return packed;
}

void LoadSettings(const ImageReader& file, BlockStore& store) {
    // Any nonzero value becomes 1.
    store.Write(kAlerion, {static_cast<uint16_t>(file.Word(kAlerionAt) != 0 ? 1 : 0)});
    store.Write(kSupervisionSpeed, {file.Word(kSupervisionAt)});
    store.Write(kPanelSpeed, {file.Word(kPanelAt)});
    store.Write(kPrinterWord, {file.Word(kPrinterWordAt)});
    // The file holds the complement of the 80-column flag.
    store.Write(kPrinter80Cols, {static_cast<uint16_t>(file.Word(kWidthWordAt) != 0xFFFF ? 1 : 0)});
    // 40 bytes covers the change code and the return code that follows it.
    store.Write(kPrinterCodes, PackText(file.Bytes(kChangeCodeAt, 40), kPrinterCodeWords));
    std::vector<uint16_t> types(kModuleTypeWords);
    for (int m = 0; m < kModules; ++m) types[m] = file.Word(kModuleTypesAt + 2 * m);
    store.Write(kModuleTypes, types);
}

void LoadLibraryTexts(const ImageReader& file, BlockStore& store) {
    for (int i = 0; i < kLibraryTextCount; ++i) {
        const std::string_view field = file.Bytes(kLibraryAt + i * kLibraryTextBytes, kLibraryTextBytes);
        // A field whose first byte is zero is an empty slot and gets no block.
        if (field[0] == '\0')
            continue;
        store.Write(kLibraryTexts + i, PackText(PcTextToUnit(field), kLibraryTextWords));
    }
}

void LoadScribes(const ImageReader& file, BlockStore& store) {
    for (int channel = 0; channel < kModules * kChannels; ++channel) {
        // Each channel has 4 bytes: a flags word, then a text number.
        const size_t at = kScribeAt + channel * 4;
        const uint8_t flags = file.Byte(at);
        if ((flags & 0xC0) == 0)
            continue;  // neither printed nor watched
        const uint16_t textNumber = file.Word(at + 2);
        std::vector<uint16_t> record(kScribeWords, 0);
        record[0] = file.Word(at);
        record[1] = textNumber;
        // Text numbers of 321 or more keep the record without text. Otherwise the text's first 60
        // characters fill words 2 to 31.
        if (textNumber < kSpecialTexts) {
            const std::string text =
                PcTextToUnit(file.Bytes(kSpecialTextAt + textNumber * kSpecialTextBytes, kSpecialTextBytes));
            const std::vector<uint16_t> packed = PackText(std::string_view(text).substr(0, 60), 30);
            std::copy(packed.begin(), packed.end(), record.begin() + 2);
        }
        store.Write(kScribes + channel, record);
    }
}

void LoadMirrors(const ImageReader& file, BlockStore& store) {
    for (int channel = 0; channel < kModules * kChannels; ++channel) {
        // Each channel's stride is kMirrorWords words of 2 bytes.
        const size_t at = kMirrorsAt + channel * kMirrorWords * 2;
        if (file.Byte(at) == 0)
            continue;  // first entry free: no mirrors
        std::vector<uint16_t> entries(kMirrorWords);
        for (int k = 0; k < kMirrorWords; ++k) entries[k] = file.Word(at + 2 * k);
        store.Write(kMirrors + channel, entries);
    }
}

void LoadChannelBytes(const ImageReader& file, BlockStore& store) {
    for (int m = 0; m < kModules; ++m) {
        // Modules whose type word is 0 get no channel-byte block.
        if (file.Word(kModuleTypesAt + 2 * m) == 0)
            continue;
        std::vector<uint16_t> bytes(kChannelByteWords);
        for (int k = 0; k < kChannelByteWords; ++k)
            bytes[k] = file.Word(kChannelBytesAt + m * kChannels + 2 * k);
        store.Write(kChannelBytes + m, bytes);
    }
}

}  // namespace

void ConfigFileLoader::LoadFile(const std::string& path, BlockStore& store) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw RunTimeError(ErrNo::FileNotFound, "vigil-sim", "cannot read configuration file " + path);
    // Reads the whole file as bytes; the length is checked in LoadImage.
    const std::vector<uint8_t> image{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    LoadImage(image, store);
}

void ConfigFileLoader::LoadImage(const std::vector<uint8_t>& image, BlockStore& store) {
    if (image.size() != kFileSize) {
        throw RunTimeError(
            ErrNo::BadFileFormat, "vigil-sim",
            "a configuration file is 89181 bytes long, this one has " + std::to_string(image.size()));
    }
    const ImageReader file(image);
    // Blocks from a previous load are erased first, so entries skipped as empty in this file leave
    // nothing behind.
    EraseItems(store);
    LoadSettings(file, store);
    LoadLibraryTexts(file, store);
    LoadScribes(file, store);
    LoadMirrors(file, store);
    LoadChannelBytes(file, store);
    // Runs last, after every block is written, since the maps are rebuilt from the store.
    RebuildMaps(store);
}
