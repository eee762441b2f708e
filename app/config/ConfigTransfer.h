#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class TavoComCtrl;
class VigilMemClass;

// What a caller may want to know of a transfer besides its result.
struct TransferOutcome {
    bool completed = false;          // every step was done: result 0 and no error raised
    bool refused = false;            // a write whose image failed ImageCheck: nothing was sent
    bool unitPartlyWritten = false;  // a write that began changing the unit and did not complete
};

// One configuration transfer between an image and the unit's configuration memory: object by object,
// one request per object, skipping what is empty, with the image's Avanc and Phase raised as it goes.
// The link is claimed for the whole transfer, so no other exchange interleaves.
//
// Progress counts the configuration bytes moved, skipped objects included (the library mask counts
// 2): a complete read ends at exactly 165220, a complete write at 164834, so the last Avanc is 100.
//
// Every register access and command stops the transfer at its first non-zero result, which is
// returned; the one exception is command 53 at the end of a write, after which the unit may already
// answer at its new supervision speed. An error raised inside (a serial-port error) is reported under
// "VigilMemClass.ReadFromVigil" / "VigilMemClass.SaveToVigil" and the result held so far returned.
//
// Read: the link's Abort() (the progress window's Cancel) is honoured between two attempts of a
// request and between two objects; the read then returns 6. A read that switched the unit's module
// polling off (command 35) switches it on again (36, not waited for) however it ends: completed,
// failed, aborted or stopped by an error; after a failure the first failure stays the result.
//
// Write: the whole image is checked first (ImageCheck); a refused image sends nothing, is reported
// under "VigilMemClass.SaveToVigil" as error 380 and marks the outcome refused. A write that fails
// after it began changing the unit (command 35 or 40 sent) leaves the unit as the failure found it,
// with its configuration partly written and its polling off; the outcome says so, and the cure is to
// run the whole write again.
class ConfigTransfer {
public:
    static constexpr long ReadTotal = 165220;
    static constexpr long WriteTotal = 164834;

    // The three 200 ms waits at the end of a write, a real sleep by default. Tests put in a function
    // that records them. Returns the previous one; an empty function restores the real sleep.
    using Sleep = std::function<void(int ms)>;
    static Sleep SetSleep(Sleep sleep);

    // The names of the phases, by their text number (300..307). The program gives the text store's
    // lookup, in the user's language; without one the built-in English names are used, so a transfer
    // needs no text database.
    using PhaseNames = std::function<QString(int textNumber)>;
    static PhaseNames SetPhaseNames(PhaseNames names);
    static QString BuiltInPhaseName(int textNumber);

    ConfigTransfer(VigilMemClass& image, TavoComCtrl& link, int16_t slave);

    // Fills the image from the unit. On success the file name is emptied and the image marked
    // modified; a read that stops leaves what it read so far, the flag and the name as they were.
    int32_t Read();
    // Writes the image into the unit; the image itself is not changed.
    int32_t Write();
    // How many objects a write of `image` sends (the settings words, the printer codes, the library
    // texts in use, the scribe records and mirror lists of the channels that use them, the module
    // types and the channel bytes of each present module); the write sends exactly these.
    static int ObjectsToWrite(const VigilMemClass& image);
    const TransferOutcome& Outcome() const { return outcome_; }

private:
    using Words = std::vector<int32_t>;
    // An object of every channel with its presence map: scribe records, mirror lists.
    struct ChannelObject;
    static const ChannelObject kScribes;
    static const ChannelObject kMirrors;
    bool runRead();
    void restorePolling();
    bool aborted();
    bool readSettings();
    bool readLibrary();
    bool readChannels(const ChannelObject& object);
    bool readModules();
    bool runWrite();
    bool writeSettings();
    bool writeLibrary();
    bool writeChannels(const ChannelObject& object);
    bool writeModules();
    void endWrite();

    bool readStatus(bool& polling);
    bool read(int32_t address, int count, Words& words);
    bool write(int32_t address, Words words);
    bool command(uint8_t code, bool wait);
    bool ok(int32_t result);
    void advance(long bytes);
    static PhaseNames CurrentPhaseNames();
    void phase(int textNumber);
    void phase(const QString& text);
    void pause(int ms);

    VigilMemClass& image_;
    TavoComCtrl& link_;
    int16_t slave_;
    int32_t result_ = 0;
    long count_ = 0;
    long total_ = 0;
    bool reading_ = false;  // only a read gives way to Abort()
    uint32_t abortsAtStart_ = 0;
    bool pollingSwitchedOff_ = false;
    bool unitTouched_ = false;
    TransferOutcome outcome_;
};
