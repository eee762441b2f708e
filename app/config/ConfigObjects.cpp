/*
 * Converts between the byte layout of a configuration image and the 16-bit register words the unit
 * exchanges for each configuration object, working directly on the image's bytes_ and words. Small
 * helpers split and join words low byte first and pack byte runs into words and back. Texts are
 * recoded between code page 1252 and the unit's code page unless the image is Raw. The Put
 * functions copy what arrived into the image; the Words functions build the word list that
 * ConfigTransfer sends.
 */
#include "ConfigObjects.h"

#include <QByteArray>

#include "CodePage.h"
#include "RunTimeError.h"
#include "VigilMemClass.h"
#include "VigilMemLayout.h"

namespace L = VigilMemLayout;

namespace {

uint8_t lowByte(int32_t word) {
    return static_cast<uint8_t>(word & 0xFF);
}
uint8_t highByte(int32_t word) {
    return static_cast<uint8_t>((word >> 8) & 0xFF);
}
int32_t pair(uint8_t low, uint8_t high) {
    return low | (high << 8);
}

// Bytes two per word, low byte first; an odd count leaves the last high byte 0.
ConfigObjects::Words packBytes(const uint8_t* bytes, int count) {
    ConfigObjects::Words words((count + 1) / 2, 0);
    // Byte i lands in word i/2, shifted 8 bits when i is odd: bytes 1B 45 0D give words 0x451B and
    // 0x000D.
    for (int i = 0; i < count; ++i) words[i / 2] |= bytes[i] << (8 * (i % 2));
    return words;
}

ConfigObjects::Words packBytes(const QByteArray& bytes) {
    return packBytes(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<int>(bytes.size()));
}

QByteArray unpackBytes(const ConfigObjects::Words& words, size_t first, size_t count) {
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(count * 2));
    // Emits two bytes per word, from words[first] through words[first + count - 1]. at() throws
    // std::out_of_range when fewer words arrived.
    for (size_t w = first; w < first + count; ++w) {
        bytes.append(static_cast<char>(lowByte(words.at(w))));
        bytes.append(static_cast<char>(highByte(words.at(w))));
    }
    return bytes;
}

// A text of the image as the unit holds it, and back, after the image's coding.
QByteArray toUnit(const VigilMemClass& image, const QByteArray& text) {
    return image.TextCoding() == UnitTextCoding::Raw ? text : AnsiToOem(text);
}
QByteArray fromUnit(const VigilMemClass& image, const QByteArray& text) {
    return image.TextCoding() == UnitTextCoding::Raw ? text : OemToAnsi(text);
}

void checkSpecialText(int number) {
    // Checked before the number is used as an index into the special text table, so a bad number
    // raises RunTimeError 9 instead of addressing outside the table.
    if (number < 0 || number >= L::SpecialTextCount) {
        throw RunTimeError(ErrNo::SubscriptOutOfRange, "VigilMemClass", "special text number out of range");
    }
}

}  // namespace

bool ConfigObjects::MapBit(const Words& map, int module, int channel) {
    // Three bytes per module. Module 2, channel 13 reads byte 7, which is word 3, high byte
    // because 7 is odd, bit 5.
    const size_t byte = 3 * module + channel / 8;
    const int32_t word = map.at(byte / 2);
    const uint8_t value = byte % 2 ? highByte(word) : lowByte(word);
    return (value >> (channel % 8)) & 1;
}

bool ConfigObjects::MaskBit(const Words& mask, int text) {
    // Each word is taken as unsigned 16 bits so a negative word does not spread its sign into the
    // upper half. Text 17 is then bit 1 of word 1.
    const uint32_t value =
        static_cast<uint16_t>(mask.at(0)) | (static_cast<uint32_t>(static_cast<uint16_t>(mask.at(1))) << 16);
    return (value >> text) & 1;
}

// ---- one-word settings ----

int32_t ConfigObjects::AlerionWord(const VigilMemClass& image) {
    return image.ValidationAlerion() ? 1 : 0;
}
void ConfigObjects::PutAlerion(VigilMemClass& image, int32_t word) {
    // Any non-zero word stores -1 for true, and zero stores 0.
    image.putWord(L::ValidationAlerion, word != 0 ? -1 : 0);
}

int32_t ConfigObjects::Printer80Word(const VigilMemClass& image) {
    return image.Imp80Cols() ? 1 : 0;
}
void ConfigObjects::PutPrinter80(VigilMemClass& image, int32_t word) {
    image.putWord(L::PrinterWidth, word != 0 ? 0 : -1);  // the width word holds the complement
}

int32_t ConfigObjects::SpeedEWord(const VigilMemClass& image) {
    return image.word(L::SpeedIndexE);
}
void ConfigObjects::PutSpeedE(VigilMemClass& image, int32_t word) {
    // Only the low 16 bits of the word are stored.
    image.putWord(L::SpeedIndexE, static_cast<int16_t>(word));
}
int32_t ConfigObjects::SpeedMWord(const VigilMemClass& image) {
    return image.word(L::SpeedIndexM);
}
void ConfigObjects::PutSpeedM(VigilMemClass& image, int32_t word) {
    image.putWord(L::SpeedIndexM, static_cast<int16_t>(word));
}
int32_t ConfigObjects::PrinterWordValue(const VigilMemClass& image) {
    // Read as unsigned, so a stored word with its top bit set travels as 32768..65535 rather than
    // as a negative value.
    return static_cast<uint16_t>(image.word(L::PrinterWord));
}
void ConfigObjects::PutPrinterWord(VigilMemClass& image, int32_t word) {
    image.putWord(L::PrinterWord, static_cast<int16_t>(word));
}

// ---- printer codes ----

ConfigObjects::Words ConfigObjects::PrinterCodesWords(const VigilMemClass& image) {
    // The two printer code fields lie back to back from CodeChgt, so both pack into the 20 words
    // sent at 0x1003.
    return packBytes(image.bytes_.data() + L::CodeChgt, 2 * L::PrinterCodeSize);
}

void ConfigObjects::PutPrinterCodes(VigilMemClass& image, const Words& words) {
    const QByteArray bytes = unpackBytes(words, 0, PrinterCodeWords);
    // Raw bytes are copied over both fields, with no code page conversion and no putField.
    std::copy(bytes.begin(), bytes.end(), image.bytes_.begin() + L::CodeChgt);
}

// ---- library texts ----

ConfigObjects::Words ConfigObjects::LibraryTextWordsOf(const VigilMemClass& image, int i) {
    const auto* field = reinterpret_cast<const char*>(image.bytes_.data() + L::LibraryTextAt(i));
    // The whole fixed-size field is converted and packed, trailing bytes included, giving six
    // words for its twelve bytes.
    return packBytes(toUnit(image, QByteArray(field, L::LibraryTextSize)));
}

void ConfigObjects::PutLibraryText(VigilMemClass& image, int i, const Words& words) {
    image.putField(L::LibraryTextAt(i), L::LibraryTextSize,
                   fromUnit(image, unpackBytes(words, 0, LibraryTextWords)));
}

void ConfigObjects::ClearLibraryText(VigilMemClass& image, int i) {
    // Stores an empty field. A read uses this for texts that the unit's mask marks absent.
    image.putField(L::LibraryTextAt(i), L::LibraryTextSize, {});
}

// ---- scribe records ----

ConfigObjects::Words ConfigObjects::ScribWordsOf(const VigilMemClass& image, int module, int channel) {
    const int record = L::ScribRecordAt(module, channel);
    // The special text number is the word at record offset 2, right after the two single bytes.
    const int16_t special = image.word(record + 2);
    checkSpecialText(special);
    const auto* text = reinterpret_cast<const char*>(image.bytes_.data() + L::SpecialTextAt(special));
    const QByteArray unitText = toUnit(image, QByteArray(text, L::SpecialTextSize));

    // Word 0 joins the record's first two bytes, low byte first; word 1 is the special text
    // number.
    Words words{pair(image.bytes_[record], image.bytes_[record + 1]), special};
    // ScribWords - 3 is 30 words, or 60 bytes. With the two header words and the closing zero, the
    // list comes to 33 words, which is ScribWords.
    const Words textWords = packBytes(unitText.left(2 * (ScribWords - 3)));  // characters 1..60
    words.insert(words.end(), textWords.begin(), textWords.end());
    words.push_back(0);
    return words;
}

void ConfigObjects::PutScrib(VigilMemClass& image, int module, int channel, const Words& words) {
    const int record = L::ScribRecordAt(module, channel);
    image.bytes_[record] = lowByte(words.at(0));
    image.bytes_[record + 1] = highByte(words.at(0));
    image.putWord(record + 2, static_cast<int16_t>(words.at(1)));
    const int special = static_cast<int16_t>(words.at(1));
    checkSpecialText(special);
    // Words 2..32 give 62 bytes, which are converted and cut to the special text field's size
    // before being copied. The record's special number chooses which table entry is overwritten.
    const QByteArray text = fromUnit(image, unpackBytes(words, 2, ScribWords - 2)).left(L::SpecialTextSize);
    std::copy(text.begin(), text.end(), image.bytes_.begin() + L::SpecialTextAt(special));
}

// ---- mirrors ----

ConfigObjects::Words ConfigObjects::MirrorWordsOf(const VigilMemClass& image, int module, int channel) {
    // Each of the MirrorCount two-byte entries becomes one word.
    return packBytes(image.bytes_.data() + L::MirrorAt(module, channel, 0), 2 * L::MirrorCount);
}

void ConfigObjects::PutMirrors(VigilMemClass& image, int module, int channel, const Words& words) {
    const QByteArray bytes = unpackBytes(words, 0, MirrorWords);
    std::copy(bytes.begin(), bytes.end(), image.bytes_.begin() + L::MirrorAt(module, channel, 0));
}

// ---- module types and channel configuration ----

ConfigObjects::Words ConfigObjects::ModuleTypeWordsOf(const VigilMemClass& image) {
    Words words(ModuleTypeWords);
    // Module types are image words, one per module, not packed bytes.
    for (int m = 0; m < ModuleTypeWords; ++m) words[m] = image.word(L::ModuleTypeAt(m));
    return words;
}

void ConfigObjects::PutModuleTypes(VigilMemClass& image, const Words& words) {
    for (int m = 0; m < ModuleTypeWords; ++m)
        image.putWord(L::ModuleTypeAt(m), static_cast<int16_t>(words.at(m)));
}

ConfigObjects::Words ConfigObjects::VoieConfigWordsOf(const VigilMemClass& image, int module) {
    // ChannelCount bytes pack two per word, so 24 channels fill the 12 words of VoieConfigWords.
    return packBytes(image.bytes_.data() + L::VoieConfigAt(module, 0), L::ChannelCount);
}

void ConfigObjects::PutVoieConfigs(VigilMemClass& image, int module, const Words& words) {
    const QByteArray bytes = unpackBytes(words, 0, VoieConfigWords);
    std::copy(bytes.begin(), bytes.end(), image.bytes_.begin() + L::VoieConfigAt(module, 0));
}
