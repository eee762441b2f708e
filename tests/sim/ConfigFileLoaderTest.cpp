/*
 * Configuration images are built byte by byte at the file format's offsets with ImageBuilder. They
 * are loaded with ConfigFileLoader into a BlockStore preset with factory defaults, and the tests
 * check which words land in which ConfigMemory objects. SampleConfiguration packs settings,
 * printer codes, a library text, scribe records, module types, channel bytes and mirrors into one
 * image, along with entries the loader must drop. The tests cover byte-to-word packing, character
 * translation, presence bitmaps, replacement of earlier items, and refusal of a wrong-sized or
 * missing file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "ConfigFileLoader.h"
#include "ConfigMemory.h"
#include "RunTimeError.h"

using W = std::vector<uint16_t>;
namespace cm = ConfigMemory;

namespace {

// A configuration file built field by field at the offsets of the file format.
class ImageBuilder {
public:
    // The image starts all zero at the exact size the loader accepts, so an untouched builder is
    // the fresh image used by AFreshImageMeansEightyColumns.
    ImageBuilder() : image_(ConfigFileLoader::kFileSize, 0) {}
    // The file stores words little-endian: 0x1234 puts 0x34 at offset and 0x12 at offset+1.
    ImageBuilder& Word(size_t offset, uint16_t value) {
        image_[offset] = static_cast<uint8_t>(value & 0xFF);
        image_[offset + 1] = static_cast<uint8_t>(value >> 8);
        return *this;
    }
    ImageBuilder& Bytes(size_t offset, const std::string& bytes) {
        // The bytes are copied without a terminator, and the caller must keep offset plus length
        // within the image.
        std::copy(bytes.begin(), bytes.end(), image_.begin() + static_cast<long>(offset));
        return *this;
    }
    // Scribe records are 4 bytes each, starting at 352, with 24 channels per module. Module 1
    // channel 3 is at 352 + 27*4 = 460: flags, the second byte, then the text word.
    ImageBuilder& Scribe(int module, int channel, uint8_t flags, uint8_t second, uint16_t text) {
        const size_t at = 352 + (module * 24 + channel) * 4;
        image_[at] = flags;
        image_[at + 1] = second;
        return Word(at + 2, text);
    }
    // Special texts take 61 bytes each from offset 6496, and library texts take 12 bytes each from
    // offset 52. Library text 2 therefore starts at 76.
    ImageBuilder& SpecialText(int number, const std::string& text) { return Bytes(6496 + number * 61, text); }
    ImageBuilder& LibraryText(int number, const std::string& text) { return Bytes(52 + number * 12, text); }
    // Module types are one word per module from 26077. Channel bytes are one byte per channel from
    // 26205.
    ImageBuilder& ModuleType(int module, uint16_t type) { return Word(26077 + 2 * module, type); }
    ImageBuilder& ChannelByte(int module, int channel, uint8_t value) {
        image_[26205 + module * 24 + channel] = value;
        return *this;
    }
    ImageBuilder& Mirror(int module, int channel, int entry, uint8_t target, uint8_t channelAndType) {
        // Each channel has 20 two-byte mirror entries starting at 27741. Module 0 channel 2 entry
        // 1 is at 27741 + (2*20+1)*2 = 27823.
        const size_t at = 27741 + ((module * 24 + channel) * 20 + entry) * 2;
        image_[at] = target;
        image_[at + 1] = channelAndType;
        return *this;
    }
    const std::vector<uint8_t>& Image() const { return image_; }

private:
    std::vector<uint8_t> image_;
};

ImageBuilder SampleConfiguration() {
    ImageBuilder b;
    b.Word(0, 0xFFFF)                     // events sent to the PC
        .Word(4, 0xFFFF)                  // 40 columns: the file holds the complement of the 80-column flag
        .Word(6, 15)                      // supervision 19200
        .Word(8, 12)                      // panel bus 4800
        .Word(10, 0x000D)                 // printer 7200, not managed
        .Bytes(12, "\x1B\x41")            // change code
        .Bytes(32, "\x1B\x42")            // return code
        .LibraryText(2, "Zon\xE9")        // é becomes 0x82 in the unit
        .Scribe(1, 3, 0x40 | 5, 0x77, 7)  // printed, library text 5, special text 7
        .SpecialText(7,
                     "Pompe n\xB0"
                     "1")
        .Scribe(2, 0, 0x05, 0, 3)  // neither printed nor watched: not kept
        .ModuleType(0, 1)
        .ModuleType(5, 6)
        .ChannelByte(0, 0, 5)
        .ChannelByte(0, 1, 1)
        .ChannelByte(3, 0, 9)  // module 3 has no type: not kept
        .Mirror(0, 2, 0, 4, 0x23)
        .Mirror(0, 2, 1, 7, 0x41)
        .Mirror(4, 0, 1, 9, 0x21);  // first entry free: not kept
    return b;
}

// Every test starts from the factory defaults, so checks on what the load adds, keeps or replaces
// compare against a known store.
class ConfigFileLoaderTest : public ::testing::Test {
protected:
    void SetUp() override { cm::WriteFactoryDefaults(store_); }
    BlockStore store_;
};

// The file's 0xFFFF in word 4 is the complement of the 80-column flag, so kPrinter80Cols reads 0.
// The change code lands at word 0 of kPrinterCodes as 0x411B, low byte first. The return code, 20
// bytes further on at offset 32, lands at word 10. Speed code 15 gives 19200 baud.
TEST_F(ConfigFileLoaderTest, SettingsAndPrinterCodesGoToTheirObjects) {
    ConfigFileLoader::LoadImage(SampleConfiguration().Image(), store_);
    EXPECT_EQ(store_.Read(cm::kAlerion, 1), W{1});
    EXPECT_EQ(store_.Read(cm::kSupervisionSpeed, 1), W{15});
    EXPECT_EQ(store_.Read(cm::kPanelSpeed, 1), W{12});
    EXPECT_EQ(store_.Read(cm::kPrinterWord, 1), W{0x000D});
    EXPECT_EQ(store_.Read(cm::kPrinter80Cols, 1), W{0});
    W codes(20, 0);
    codes[0] = 0x411B;
    codes[10] = 0x421B;
    EXPECT_EQ(store_.Read(cm::kPrinterCodes, 20), codes);
    EXPECT_EQ(cm::SupervisionBaud(store_), 19200);
}

// In an all-zero image the complemented column flag reads as 1, no event transfer is set, and the
// library mask is empty.
TEST_F(ConfigFileLoaderTest, AFreshImageMeansEightyColumns) {
    ConfigFileLoader::LoadImage(ImageBuilder().Image(), store_);
    EXPECT_EQ(store_.Read(cm::kPrinter80Cols, 1), W{1});
    EXPECT_EQ(store_.Read(cm::kAlerion, 1), W{0});
    EXPECT_EQ(store_.Read(cm::kLibraryMask, 2), (W{0, 0}));
}

// Text 2 "Zon" plus 0xE9 packs two characters per word, low byte first: 'Z','o' gives 0x6F5A, and
// 'n' with 0xE9 translated to 0x82 gives 0x826E. Undefined texts such as number 0 are not stored.
// The mask sets bit 2, giving 0x0004.
TEST_F(ConfigFileLoaderTest, LibraryTextsAreKeptWhenDefinedInTheUnitsCodePage) {
    ConfigFileLoader::LoadImage(SampleConfiguration().Image(), store_);
    EXPECT_EQ(store_.Read(cm::kLibraryTexts + 2, 6), (W{0x6F5A, 0x826E, 0, 0, 0, 0}));
    EXPECT_FALSE(store_.Contains(cm::kLibraryTexts + 0, 6));
    EXPECT_EQ(store_.Read(cm::kLibraryMask, 2), (W{0x0004, 0}));
}

// The record is 33 words. Word 0 puts the second byte 0x77 above the flags 0x45, giving 0x7745,
// and word 1 is special text 7. The scribe map bit for index 1*24+3 = 27 is word 1, bit 11, which
// is 0x0800.
TEST_F(ConfigFileLoaderTest, ScribeRecordCarriesItsSpecialText) {
    ConfigFileLoader::LoadImage(SampleConfiguration().Image(), store_);
    const W record = store_.Read(cm::kScribes + 1 * 24 + 3, 33);
    EXPECT_EQ(record[0], 0x7745);
    EXPECT_EQ(record[1], 7);
    // "Pompe n°1" with ° (0xB0) as 0xA7, two characters per word, the first in the low byte.
    EXPECT_EQ(W(record.begin() + 2, record.begin() + 8), (W{0x6F50, 0x706D, 0x2065, 0xA76E, 0x0031, 0}));
    EXPECT_EQ(record[32], 0);
    EXPECT_FALSE(store_.Contains(cm::kScribes + 2 * 24 + 0, 33));
    W map(96, 0);
    map[1] = 0x0800;
    EXPECT_EQ(store_.Read(cm::kScribeMap, 96), map);
}

// Each mirror word holds the target in the low byte and channel-and-type in the high byte: 4 and
// 0x23 give 0x2304. Channel 2 of module 0 is map bit 2, giving 0x0004. Module 0's channel bytes 5
// and 1 pack to 0x0105. Module 5 has a type, so it is stored even though its bytes are all zero.
TEST_F(ConfigFileLoaderTest, MirrorsAndChannelBytesOfPresentChannelsAndModules) {
    ConfigFileLoader::LoadImage(SampleConfiguration().Image(), store_);
    W mirrors(20, 0);
    mirrors[0] = 0x2304;
    mirrors[1] = 0x4107;
    EXPECT_EQ(store_.Read(cm::kMirrors + 2, 20), mirrors);
    EXPECT_FALSE(store_.Contains(cm::kMirrors + 4 * 24, 20));
    W map(96, 0);
    map[0] = 0x0004;
    EXPECT_EQ(store_.Read(cm::kMirrorMap, 96), map);

    W types(64, 0);
    types[0] = 1;
    types[5] = 6;
    EXPECT_EQ(store_.Read(cm::kModuleTypes, 64), types);
    W bytes(12, 0);
    bytes[0] = 0x0105;
    EXPECT_EQ(store_.Read(cm::kChannelBytes + 0, 12), bytes);
    EXPECT_EQ(store_.Read(cm::kChannelBytes + 5, 12), W(12, 0));
    EXPECT_TRUE(store_.Contains(cm::kChannelBytes + 5, 12));
    EXPECT_FALSE(store_.Contains(cm::kChannelBytes + 3, 12));
}

// A library text that exists before loading but is not defined in the image is removed by the
// load.
TEST_F(ConfigFileLoaderTest, LoadingReplacesThePreviousItems) {
    store_.Write(cm::kLibraryTexts + 9, W(6, 0x4141));
    ConfigFileLoader::LoadImage(SampleConfiguration().Image(), store_);
    EXPECT_FALSE(store_.Contains(cm::kLibraryTexts + 9, 6));
}

// The image is one byte short of kFileSize. LoadImage must throw BadFileFormat and leave every
// block as it was before.
TEST_F(ConfigFileLoaderTest, AFileOfAnotherSizeIsRefusedAndChangesNothing) {
    std::vector<uint8_t> shortImage = SampleConfiguration().Image();
    shortImage.pop_back();
    const auto before = store_.Blocks();
    try {
        ConfigFileLoader::LoadImage(shortImage, store_);
        FAIL() << "a file of 89180 bytes was taken";
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.number(), ErrNo::BadFileFormat);
    }
    EXPECT_EQ(store_.Blocks(), before);
}

// The process id keeps the temporary name distinct across concurrent runs. The inner scope closes
// the stream so the whole image is on disk before LoadFile reads it.
TEST_F(ConfigFileLoaderTest, ReadsAFileAndReportsAMissingOne) {
    const auto path =
        std::filesystem::temp_directory_path() / ("vigil-sim-config-" + std::to_string(getpid()) + ".cfg");
    {
        std::ofstream out(path, std::ios::binary);
        const ImageBuilder sample = SampleConfiguration();
        const auto& image = sample.Image();
        out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    }
    ConfigFileLoader::LoadFile(path.string(), store_);
    EXPECT_EQ(store_.Read(cm::kSupervisionSpeed, 1), W{15});
    std::filesystem::remove(path);
    // Once the file has been removed, loading it again must throw FileNotFound.
    try {
        ConfigFileLoader::LoadFile(path.string(), store_);
        FAIL() << "a missing file was taken";
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.number(), ErrNo::FileNotFound);
    }
}

}  // namespace
