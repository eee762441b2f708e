#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class TavoComCtrl;
struct TransferOutcome;

// How the texts of a transfer cross between an image and the unit.
enum class UnitTextCoding {
    // The image holds PC bytes (code page 1252), the unit its own (code page 437): converted both
    // ways. The two pages do not map one to one, so a text read and written back may change.
    Converted,
    // The image holds the unit's own bytes, moved unchanged both ways: for an image that only carries
    // the unit's configuration back to it, whose texts must come back byte for byte. Such an image is
    // not for showing, editing or saving.
    Raw,
};

// The in-memory image of a Vigil central unit's whole configuration: port speeds, printer options and
// control codes, the library of short texts, the scribe (event printing) record of every channel with
// the pool of special texts, the type of each of the 64 module slots, the configuration byte of each
// channel and the mirror table (up to 20 targets per channel).
//
// Modules are 0..63, channels 0..23, mirror entries 0..19 inside the image. Mirror entries hold 1-based
// target numbers, 0 meaning a free entry.
//
// Texts are PC-side bytes (code page 1252, one byte per character, as in the file); windows convert
// them with Cp1252ToUnicode/UnicodeToCp1252. A text field of N bytes holds at most N - 1 characters
// and zero padding: a write keeps the first N - 1 bytes (ZeroAdd), a read stops at the first zero
// (ZeroDel). Printer codes are raw bytes under the same rule, so a zero byte ends a code.
//
// Property rules: an index out of range makes a read return 0, false or empty and a write do nothing;
// a value out of range makes a write do nothing. Every accepted write of content sets Modified, even
// when it stores the value already held. Nothing here throws.
//
// A value type: copies share nothing (the editors work on a private copy and assign it back). A copy
// takes the data, the flag, the file name and the link, not the progress handlers, which belong to the
// object they were set on.
class VigilMemClass {
public:
    using AvancHandler = std::function<void(float percent)>;
    using PhaseHandler = std::function<void(const QString& text)>;

    // The image uses `link` for its transfers; it may have none (a file's image).
    explicit VigilMemClass(TavoComCtrl* link = nullptr);

    TavoComCtrl* Link() const { return link_; }
    void setLink(TavoComCtrl* link) { link_ = link; }

    // Speeds in bauds at positions 0..18: 50 .. 9600 (14), 19200, 38400, 56000, 112000.
    static const std::array<int32_t, 19>& SpeedTable();

    bool Modified() const { return modified_; }
    void setModified(bool modified) { modified_ = modified; }
    QString Filename() const { return filename_; }
    void setFilename(const QString& name) { filename_ = name; }

    bool ValidationAlerion() const;
    void setValidationAlerion(bool on);

    // Speeds are stored as positions in the speed table. A write searches the table for the exact
    // value and keeps the old position when it is not there (the modified flag is set all the same).
    // A position outside the table (from a file or the unit) is reported and read as 0.
    int32_t VitesseModbusE() const;
    void setVitesseModbusE(int32_t bauds);
    int32_t VitesseModbusM() const;
    void setVitesseModbusM(int32_t bauds);
    int32_t VitesseImp() const;  // the printer word's low byte; its high byte is ImpGestion
    void setVitesseImp(int32_t bauds);
    bool ImpGestion() const;
    void setImpGestion(bool on);
    bool Imp80Cols() const;
    void setImp80Cols(bool on);

    QByteArray ImpCodeChgt() const;  // at most 19 bytes
    void setImpCodeChgt(const QByteArray& code);
    QByteArray ImpCodeRetN() const;
    void setImpCodeRetN(const QByteArray& code);

    QByteArray TexteStandard(int i) const;  // 0..24, at most 11 characters
    void setTexteStandard(int i, const QByteArray& text);

    int16_t ModuleType(int module) const;  // type code, 0 = no module; stored unchecked
    void setModuleType(int module, int16_t type);

    uint8_t VoieConfig(int module, int channel) const;
    void setVoieConfig(int module, int channel, int value);  // keeps the low 8 bits

    uint8_t MiroirModule(int module, int channel, int entry) const;  // 0..64
    void setMiroirModule(int module, int channel, int entry, int target);
    uint8_t MiroirVoie(int module, int channel, int entry) const;  // 0..24
    void setMiroirVoie(int module, int channel, int entry, int channel1);
    uint8_t MiroirType(int module, int channel, int entry) const;  // 0..3: "IPR"
    void setMiroirType(int module, int channel, int entry, int type);

    uint8_t ScribStdText(int module, int channel) const;  // 0..25, n = TexteStandard(n - 1)
    void setScribStdText(int module, int channel, int text);
    bool ScribPrint(int module, int channel) const;
    void setScribPrint(int module, int channel, bool on);
    bool ScribCdg(int module, int channel) const;
    void setScribCdg(int module, int channel, bool on);
    int16_t ScribSpeText(int module, int channel) const;  // 0..319, n = ScribTexte(n)
    void setScribSpeText(int module, int channel, int text);

    QByteArray ScribTexte(int i) const;  // 0..320, at most 60 characters
    void setScribTexte(int i, const QByteArray& text);

    // Files: exactly the 89181 bytes of FileBytes(). With an empty name the current file name is used.
    // On success the modified flag is cleared and the file name becomes the one used. On failure the
    // error is reported under "VigilMemClass.SaveToFile" / "VigilMemClass.ReadFromFile" and its number
    // returned; the image (fields, flag, name) is then unchanged and an old file is left intact: 75 no
    // name at all, 53 file not found, 76 path not found, 70 permission denied, 61 disk full, 321 a file
    // that is not exactly 89181 bytes.
    long SaveToFile(const QString& name = {});
    long ReadFromFile(const QString& name = {});

    // Transfers with the unit at `slave` through the image's link (ConfigTransfer.h): 0, or the first
    // non-zero link or command result. They claim the link for their whole duration and may run on a
    // worker thread; Avanc and Phase are then called on that thread. A read that completes empties the
    // file name and sets Modified; a write leaves the image as it is. Without a link the error 91 is
    // reported and 0 returned. With `outcome`, it is filled in (ConfigTransfer.h): whether the transfer
    // completed, whether a write refused the image, whether it left the unit partly written.
    int32_t ReadFromVigil(int16_t slave, TransferOutcome* outcome = nullptr);
    int32_t SaveToVigil(int16_t slave, TransferOutcome* outcome = nullptr);

    // How the image's transfers carry texts; Converted unless set. Copies keep it.
    UnitTextCoding TextCoding() const { return textCoding_; }
    void setTextCoding(UnitTextCoding coding) { textCoding_ = coding; }

    // The image as its file holds it (reserved word 0).
    const std::vector<uint8_t>& FileBytes() const { return bytes_; }

    // The part of s before its first zero byte; s when it holds none.
    static QByteArray ZeroDel(const QByteArray& s);
    // The first n - 1 bytes of s, padded with zero bytes to exactly n.
    static QByteArray ZeroAdd(const QByteArray& s, int n);

    // Progress of the transfers, called synchronously on the transferring thread: Avanc with the part
    // done in percent (the last one of a complete transfer exactly 100), Phase with the text of the
    // stage that begins (a read ends with an empty text).
    void setAvancHandler(AvancHandler handler) { events_.avanc = std::move(handler); }
    void setPhaseHandler(PhaseHandler handler) { events_.phase = std::move(handler); }

private:
    friend class ConfigObjects;
    friend class ConfigTransfer;

    // Handlers are not carried by copies and assignments.
    struct Events {
        Events() = default;
        Events(const Events&) {}
        Events& operator=(const Events&) { return *this; }
        AvancHandler avanc;
        PhaseHandler phase;
    };

    int16_t word(int offset) const;
    void putWord(int offset, int16_t value);
    QByteArray field(int offset, int size) const;
    void putField(int offset, int size, const QByteArray& value);
    int32_t speedAt(int position, const char* property) const;
    bool putSpeed(int32_t bauds, int offset);
    void touch() { modified_ = true; }

    std::vector<uint8_t> bytes_;
    bool modified_ = false;
    QString filename_;
    TavoComCtrl* link_ = nullptr;
    UnitTextCoding textCoding_ = UnitTextCoding::Converted;
    Events events_;
};
