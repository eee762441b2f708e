/*
 * Keeps the whole configuration as one flat byte vector of FileSize bytes, laid out as in the
 * file, with every property reading or writing at an offset given by VigilMemLayout. Words are
 * little-endian, and flags and small numbers are masked into shared bytes so that the other bits
 * of the byte are kept. Each setter checks its index and value, stores the value and then calls
 * touch() to raise the modified flag. File loads and saves move the vector whole through
 * ConfigFileIo, turning any exception into a reported error number. Transfers hand the image and
 * its link to a ConfigTransfer.
 */
#include "VigilMemClass.h"

#include <atomic>

#include "ConfigFileIo.h"
#include "ConfigTransfer.h"
#include "ErrorHandling.h"
#include "RunTimeError.h"
#include "VigilMemLayout.h"

namespace L = VigilMemLayout;

namespace {

// The image never stores bauds, only positions in this table.
constexpr std::array<int32_t, 19> kSpeeds = {50,   75,   110,  134,  150,  300,   600,   1200,  1800,  2000,
                                             2400, 3600, 4800, 7200, 9600, 19200, 38400, 56000, 112000};
constexpr int16_t kDefaultSpeedIndex = 14;           // 9600 bauds
constexpr uint16_t kDefaultPrinterWord = 0xFF0E;     // 9600 bauds, ImpGestion on
constexpr long kObjectNotSet = ErrNo::ObjectNotSet;  // a transfer without a link

// Position of bauds in the speed table, -1 when it is not there.
int speedPosition(int32_t bauds) {
    // Only an exact match counts: 9600 gives 14, while 9601 gives -1.
    for (size_t i = 0; i < kSpeeds.size(); ++i) {
        if (kSpeeds[i] == bauds)
            return static_cast<int>(i);
    }
    return -1;
}

// The number is returned as well as reported, so the file methods can return it directly.
long reportFailure(const QString& where, const std::exception& e) {
    const long number = ErrorNumberOf(e);
    ReportError(where, number, ErrorDetailOf(e));
    return number;
}

}  // namespace

// putWord does not touch(), so a fresh image starts unmodified. The printer word 0xFF0E puts
// position 0x0E = 14 (9600 bauds) in its low byte and 0xFF (ImpGestion on) in its high byte.
VigilMemClass::VigilMemClass(TavoComCtrl* link) : bytes_(L::FileSize, 0), link_(link) {
    putWord(L::SpeedIndexE, kDefaultSpeedIndex);
    putWord(L::SpeedIndexM, kDefaultSpeedIndex);
    putWord(L::PrinterWord, static_cast<int16_t>(kDefaultPrinterWord));
}

const std::array<int32_t, 19>& VigilMemClass::SpeedTable() {
    return kSpeeds;
}

// ---- raw access ----

int16_t VigilMemClass::word(int offset) const {
    // Low byte first, read as signed: bytes 0xFF 0xFF give -1, and bytes 0x0E 0x00 give 14.
    return static_cast<int16_t>(bytes_[offset] | (bytes_[offset + 1] << 8));
}

void VigilMemClass::putWord(int offset, int16_t value) {
    // Stores the low byte first, so -1 becomes 0xFF 0xFF.
    const auto u = static_cast<uint16_t>(value);
    bytes_[offset] = static_cast<uint8_t>(u & 0xFF);
    bytes_[offset + 1] = static_cast<uint8_t>(u >> 8);
}

QByteArray VigilMemClass::field(int offset, int size) const {
    return ZeroDel(QByteArray(reinterpret_cast<const char*>(bytes_.data() + offset), size));
}

void VigilMemClass::putField(int offset, int size, const QByteArray& value) {
    // ZeroAdd returns exactly size bytes, so the copy fills the whole field and nothing beyond it.
    const QByteArray padded = ZeroAdd(value, size);
    std::copy(padded.begin(), padded.end(), bytes_.begin() + offset);
}

QByteArray VigilMemClass::ZeroDel(const QByteArray& s) {
    // With no zero byte, the whole array is the text.
    const qsizetype zero = s.indexOf('\0');
    return zero < 0 ? s : s.left(zero);
}

QByteArray VigilMemClass::ZeroAdd(const QByteArray& s, int n) {
    if (n <= 0)
        return {};
    // Keeping at most n - 1 bytes leaves room for at least one zero. For example, "ABCDE" with n =
    // 4 gives "ABC\0", and "AB" gives "AB\0\0".
    QByteArray out = s.left(n - 1);
    out.append(n - out.size(), '\0');
    return out;
}

// ---- one-word settings ----

bool VigilMemClass::ValidationAlerion() const {
    return word(L::ValidationAlerion) != 0;
}
void VigilMemClass::setValidationAlerion(bool on) {
    // True is stored as -1, but any non-zero word reads back as true.
    putWord(L::ValidationAlerion, on ? -1 : 0);
    touch();
}

// The position comes from a file or the unit unchecked. One outside the table is reported under
// "VigilMemClass." plus the property name and read as 0 bauds.
int32_t VigilMemClass::speedAt(int position, const char* property) const {
    if (position >= 0 && position < static_cast<int>(kSpeeds.size()))
        return kSpeeds[position];
    ReportError(QString("VigilMemClass.") + property, ErrNo::SubscriptOutOfRange);
    return 0;
}

bool VigilMemClass::putSpeed(int32_t bauds, int offset) {
    // touch() runs before the lookup, so an unknown speed still marks the image modified while the
    // old position stays.
    touch();
    const int position = speedPosition(bauds);
    if (position < 0)
        return false;
    putWord(offset, static_cast<int16_t>(position));
    return true;
}

int32_t VigilMemClass::VitesseModbusE() const {
    return speedAt(word(L::SpeedIndexE), "VitesseModbusE");
}
void VigilMemClass::setVitesseModbusE(int32_t bauds) {
    putSpeed(bauds, L::SpeedIndexE);
}
int32_t VigilMemClass::VitesseModbusM() const {
    return speedAt(word(L::SpeedIndexM), "VitesseModbusM");
}
void VigilMemClass::setVitesseModbusM(int32_t bauds) {
    putSpeed(bauds, L::SpeedIndexM);
}

int32_t VigilMemClass::VitesseImp() const {
    // The printer word's low byte, which can hold 0..255; a value past the last table position
    // falls to speedAt's report.
    return speedAt(bytes_[L::PrinterWord], "VitesseImp");
}
void VigilMemClass::setVitesseImp(int32_t bauds) {
    // Only the low byte is written, so ImpGestion in the high byte is left unchanged.
    touch();
    const int position = speedPosition(bauds);
    if (position >= 0)
        bytes_[L::PrinterWord] = static_cast<uint8_t>(position);
}

bool VigilMemClass::ImpGestion() const {
    return bytes_[L::PrinterWord + 1] != 0;
}
void VigilMemClass::setImpGestion(bool on) {
    bytes_[L::PrinterWord + 1] = on ? 0xFF : 0x00;
    touch();
}

// The width word holds the complement of the flag: 0 is 80 columns, -1 is 40.
bool VigilMemClass::Imp80Cols() const {
    // Only the exact word -1 means 40 columns; any other value reads as 80.
    return word(L::PrinterWidth) != -1;
}  // complement not zero
void VigilMemClass::setImp80Cols(bool on) {
    putWord(L::PrinterWidth, on ? 0 : -1);
    touch();
}

// ---- texts ----

QByteArray VigilMemClass::ImpCodeChgt() const {
    return field(L::CodeChgt, L::PrinterCodeSize);
}
void VigilMemClass::setImpCodeChgt(const QByteArray& code) {
    putField(L::CodeChgt, L::PrinterCodeSize, code);
    touch();
}
QByteArray VigilMemClass::ImpCodeRetN() const {
    return field(L::CodeRetN, L::PrinterCodeSize);
}
void VigilMemClass::setImpCodeRetN(const QByteArray& code) {
    putField(L::CodeRetN, L::PrinterCodeSize, code);
    touch();
}

QByteArray VigilMemClass::TexteStandard(int i) const {
    // An index out of range gives an empty text rather than a report.
    if (i < 0 || i >= L::LibraryTextCount)
        return {};
    return field(L::LibraryTextAt(i), L::LibraryTextSize);
}
void VigilMemClass::setTexteStandard(int i, const QByteArray& text) {
    // An index out of range is ignored without setting the modified flag.
    if (i < 0 || i >= L::LibraryTextCount)
        return;
    putField(L::LibraryTextAt(i), L::LibraryTextSize, text);
    touch();
}

QByteArray VigilMemClass::ScribTexte(int i) const {
    if (i < 0 || i >= L::SpecialTextCount)
        return {};
    return field(L::SpecialTextAt(i), L::SpecialTextSize);
}
void VigilMemClass::setScribTexte(int i, const QByteArray& text) {
    if (i < 0 || i >= L::SpecialTextCount)
        return;
    putField(L::SpecialTextAt(i), L::SpecialTextSize, text);
    touch();
}

// ---- modules and channels ----

int16_t VigilMemClass::ModuleType(int module) const {
    // An invalid module reads as 0, which cannot be told apart from an empty slot.
    return L::isModule(module) ? word(L::ModuleTypeAt(module)) : 0;
}
void VigilMemClass::setModuleType(int module, int16_t type) {
    if (!L::isModule(module))
        return;
    putWord(L::ModuleTypeAt(module), type);
    touch();
}

uint8_t VigilMemClass::VoieConfig(int module, int channel) const {
    return L::isChannel(module, channel) ? bytes_[L::VoieConfigAt(module, channel)] : 0;
}
void VigilMemClass::setVoieConfig(int module, int channel, int value) {
    if (!L::isChannel(module, channel))
        return;
    // Only the low byte is kept, so 0x1234 is stored as 0x34.
    bytes_[L::VoieConfigAt(module, channel)] = static_cast<uint8_t>(value & 0xFF);
    touch();
}

// ---- mirrors: byte 0 target module, byte 1 bits 0-4 target channel, bits 5-6 type, bit 7 kept ----

uint8_t VigilMemClass::MiroirModule(int module, int channel, int entry) const {
    return L::isMirror(module, channel, entry) ? bytes_[L::MirrorAt(module, channel, entry)] : 0;
}
void VigilMemClass::setMiroirModule(int module, int channel, int entry, int target) {
    // Targets are 1-based with 0 meaning a free entry, so the value ModuleCount itself is
    // accepted.
    if (!L::isMirror(module, channel, entry) || target < 0 || target > L::ModuleCount)
        return;
    bytes_[L::MirrorAt(module, channel, entry)] = static_cast<uint8_t>(target);
    touch();
}

uint8_t VigilMemClass::MiroirVoie(int module, int channel, int entry) const {
    // The channel is bits 0-4 of the second byte; the type bits above it are masked off.
    return L::isMirror(module, channel, entry) ? bytes_[L::MirrorAt(module, channel, entry) + 1] & 0x1F : 0;
}
void VigilMemClass::setMiroirVoie(int module, int channel, int entry, int channel1) {
    if (!L::isMirror(module, channel, entry) || channel1 < 0 || channel1 > L::ChannelCount)
        return;
    uint8_t& b = bytes_[L::MirrorAt(module, channel, entry) + 1];
    // 0xE0 keeps the type bits and bit 7. For example, byte 0xA3 with channel 7 becomes 0xA7.
    b = static_cast<uint8_t>((b & 0xE0) | channel1);
    touch();
}

uint8_t VigilMemClass::MiroirType(int module, int channel, int entry) const {
    // Shifting by 5 and masking with 0x03 yields bits 5-6 only, so bit 7 never shows in the type.
    return L::isMirror(module, channel, entry) ? (bytes_[L::MirrorAt(module, channel, entry) + 1] >> 5) & 0x03
                                               : 0;
}
void VigilMemClass::setMiroirType(int module, int channel, int entry, int type) {
    if (!L::isMirror(module, channel, entry) || type < 0 || type > 3)
        return;
    uint8_t& b = bytes_[L::MirrorAt(module, channel, entry) + 1];
    // 0x9F clears only bits 5-6. For example, byte 0x87 with type 2 becomes 0xC7.
    b = static_cast<uint8_t>((b & 0x9F) | (type << 5));
    touch();
}

// ---- scribe records: byte 0 bits 0-5 library text, bit 6 print, bit 7 watchdog; bytes 2-3 special ----

uint8_t VigilMemClass::ScribStdText(int module, int channel) const {
    // The low 6 bits only, so the print and watchdog flags never show in the text number.
    return L::isChannel(module, channel) ? bytes_[L::ScribRecordAt(module, channel)] & 0x3F : 0;
}
void VigilMemClass::setScribStdText(int module, int channel, int text) {
    if (!L::isChannel(module, channel) || text < 0 || text > L::LibraryTextCount)
        return;
    uint8_t& b = bytes_[L::ScribRecordAt(module, channel)];
    // 0xC0 keeps both flags while the text number replaces bits 0-5.
    b = static_cast<uint8_t>((b & 0xC0) | text);
    touch();
}

bool VigilMemClass::ScribPrint(int module, int channel) const {
    return L::isChannel(module, channel) && (bytes_[L::ScribRecordAt(module, channel)] & 0x40) != 0;
}
void VigilMemClass::setScribPrint(int module, int channel, bool on) {
    if (!L::isChannel(module, channel))
        return;
    uint8_t& b = bytes_[L::ScribRecordAt(module, channel)];
    // Bit 6 alone changes; the text number and the watchdog bit stay.
    b = static_cast<uint8_t>(on ? (b | 0x40) : (b & ~0x40));
    touch();
}

bool VigilMemClass::ScribCdg(int module, int channel) const {
    return L::isChannel(module, channel) && (bytes_[L::ScribRecordAt(module, channel)] & 0x80) != 0;
}
void VigilMemClass::setScribCdg(int module, int channel, bool on) {
    if (!L::isChannel(module, channel))
        return;
    uint8_t& b = bytes_[L::ScribRecordAt(module, channel)];
    b = static_cast<uint8_t>(on ? (b | 0x80) : (b & ~0x80));
    touch();
}

int16_t VigilMemClass::ScribSpeText(int module, int channel) const {
    // The special text number is the word at bytes 2-3 of the record; byte 1 is never read or
    // written here.
    return L::isChannel(module, channel) ? word(L::ScribRecordAt(module, channel) + 2) : 0;
}
void VigilMemClass::setScribSpeText(int module, int channel, int text) {
    if (!L::isChannel(module, channel) || text < 0 || text > L::MaxScribSpeText)
        return;
    putWord(L::ScribRecordAt(module, channel) + 2, static_cast<int16_t>(text));
    touch();
}

// ---- files ----

long VigilMemClass::SaveToFile(const QString& name) {
    try {
        // An empty name falls back to the current file name; when both are empty, the save fails
        // with PathFileAccess.
        const QString path = name.isEmpty() ? filename_ : name;
        if (path.isEmpty())
            throw RunTimeError(ErrNo::PathFileAccess, "VigilMemClass", "no file name");
        // The name and the flag change only after this call returns, so a failed save leaves both
        // as they were.
        ConfigFileIo::WriteAtomically(path, bytes_);
        filename_ = path;
        modified_ = false;
        return 0;
    } catch (const std::exception& e) {
        return reportFailure("VigilMemClass.SaveToFile", e);
    }
}

long VigilMemClass::ReadFromFile(const QString& name) {
    try {
        const QString path = name.isEmpty() ? filename_ : name;
        if (path.isEmpty())
            throw RunTimeError(ErrNo::PathFileAccess, "VigilMemClass", "no file name");
        // The file is read into a separate vector and swapped in only on success, so a failed read
        // leaves the image's bytes untouched.
        std::vector<uint8_t> fresh = ConfigFileIo::ReadExact(path, L::FileSize);
        // The reserved word is forced to 0 whatever the file holds, matching what FileBytes()
        // promises.
        fresh[L::Reserved] = fresh[L::Reserved + 1] = 0;
        bytes_.swap(fresh);
        filename_ = path;
        modified_ = false;
        return 0;
    } catch (const std::exception& e) {
        return reportFailure("VigilMemClass.ReadFromFile", e);
    }
}

// ---- transfers ----

int32_t VigilMemClass::ReadFromVigil(int16_t slave, TransferOutcome* outcome) {
    // Without a link the error is reported but 0 is returned, and outcome is left as the caller
    // passed it.
    if (!link_) {
        ReportError("VigilMemClass.ReadFromVigil", kObjectNotSet);
        return 0;
    }
    // Each call builds its own ConfigTransfer, whose outcome is copied out only when a pointer was
    // given.
    ConfigTransfer transfer(*this, *link_, slave);
    const int32_t result = transfer.Read();
    if (outcome)
        *outcome = transfer.Outcome();
    return result;
}

int32_t VigilMemClass::SaveToVigil(int16_t slave, TransferOutcome* outcome) {
    if (!link_) {
        ReportError("VigilMemClass.SaveToVigil", kObjectNotSet);
        return 0;
    }
    ConfigTransfer transfer(*this, *link_, slave);
    const int32_t result = transfer.Write();
    if (outcome)
        *outcome = transfer.Outcome();
    return result;
}
