/*
 * Moves a whole configuration between an image and the unit over a TavoComCtrl link, one register
 * object at a time. Both directions use the same order: status, one-word settings, printer codes,
 * library texts, scribe records, mirrors, then module types and channel configurations. Each link
 * step records its result in result_, and the first non-zero result stops the run. Read and Write
 * claim the link, turn exceptions into an error report and fill outcome_. Progress and phase texts
 * go to the image's event callbacks, while the sleep and phase-name hooks are process-wide and
 * guarded by one mutex.
 */
#include "ConfigTransfer.h"

#include <chrono>
#include <iterator>
#include <mutex>
#include <thread>

#include "CommFunctions.h"
#include "ConfigObjects.h"
#include "ErrorHandling.h"
#include "ImageCheck.h"
#include "RunTimeError.h"
#include "TavoComCtrl.h"
#include "VigilMemClass.h"
#include "VigilMemLayout.h"

namespace L = VigilMemLayout;
using CO = ConfigObjects;

namespace {

// Commands of the transfer, all parameters 0.
constexpr uint8_t kPollingOff = 35;
constexpr uint8_t kPollingOn = 36;
constexpr uint8_t kWriteStart = 40;
constexpr uint8_t kWriteEnd = 53;

// Phase texts: one-word settings, printer codes, library texts, scribe records, mirrors, modules and
// channels, start and end of a write.
constexpr int kPhaseSettings = 300;
constexpr int kPhasePrinterCodes = 301;
constexpr int kPhaseLibrary = 302;
constexpr int kPhaseScribes = 303;
constexpr int kPhaseMirrors = 304;
constexpr int kPhaseModules = 305;
constexpr int kPhaseWriteStart = 306;
constexpr int kPhaseWriteEnd = 307;

// The pause before and after a speed change at the end of a write, and again before polling is
// switched back on.
constexpr int kEndOfWriteWaitMs = 200;

// Guards both hooks. Users copy a hook under the lock and call it after releasing it, so a hook
// may itself replace the hooks without deadlocking.
std::mutex gHooksMutex;
ConfigTransfer::Sleep gSleep;
ConfigTransfer::PhaseNames gPhaseNames;

void realSleep(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The one-word settings in the order they travel, with how each is encoded and decoded.
struct OneWord {
    // The register address, then the image encoder and decoder for that one word.
    int32_t address;
    int32_t (*get)(const VigilMemClass&);
    void (*put)(VigilMemClass&, int32_t);
};
// Shared by readSettings and writeSettings, so both directions visit these registers in the same
// order.
constexpr OneWord kSpeedsAndPrinter[] = {
    {CO::SpeedE, CO::SpeedEWord, CO::PutSpeedE},
    {CO::SpeedM, CO::SpeedMWord, CO::PutSpeedM},
    {CO::PrinterWord, CO::PrinterWordValue, CO::PutPrinterWord},
    {CO::Printer80, CO::Printer80Word, CO::PutPrinter80},
};

}  // namespace

// These texts are used when no PhaseNames hook is set; an unknown number gives an empty text.
QString ConfigTransfer::BuiltInPhaseName(int textNumber) {
    switch (textNumber) {
        case kPhaseSettings:
            return QStringLiteral("Settings");
        case kPhasePrinterCodes:
            return QStringLiteral("Printer codes");
        case kPhaseLibrary:
            return QStringLiteral("Library texts");
        case kPhaseScribes:
            return QStringLiteral("Scribe texts");
        case kPhaseMirrors:
            return QStringLiteral("Mirrors");
        case kPhaseModules:
            return QStringLiteral("Module types and channels");
        case kPhaseWriteStart:
            return QStringLiteral("Preparing the central unit for the write");
        case kPhaseWriteEnd:
            return QStringLiteral("Ending the write in the central unit");
        default:
            return QString();
    }
}

// Returns the previous hook so the caller can put it back. An empty function sends phase(int) back
// to the built-in names.
ConfigTransfer::PhaseNames ConfigTransfer::SetPhaseNames(PhaseNames names) {
    std::lock_guard lock(gHooksMutex);
    PhaseNames previous = std::move(gPhaseNames);
    gPhaseNames = std::move(names);
    return previous;
}

ConfigTransfer::PhaseNames ConfigTransfer::CurrentPhaseNames() {
    std::lock_guard lock(gHooksMutex);
    return gPhaseNames;
}

// An object of every channel, with its presence map: the scribe records and the mirror lists. A write
// sends it for the channels that use it; a read fetches it for the channels present in the map.
struct ConfigTransfer::ChannelObject {
    // The phase text number shown while this object is transferred.
    int phase;
    int32_t map;
    int32_t (*address)(int module, int channel);
    int words;
    // On a write, decides whether a channel's object is sent; a read goes by the unit's presence
    // map instead.
    bool (*used)(const VigilMemClass&, int module, int channel);
    Words (*get)(const VigilMemClass&, int module, int channel);
    void (*put)(VigilMemClass&, int module, int channel, const Words&);
};

namespace {

// A scribe record is sent when the channel's events are printed or watched.
bool scribUsed(const VigilMemClass& img, int m, int c) {
    return img.ScribPrint(m, c) || img.ScribCdg(m, c);
}
// Mirror entries are kept packed: a channel has mirrors when its first entry has a target.
bool mirrorsUsed(const VigilMemClass& img, int m, int c) {
    return img.MiroirModule(m, c, 0) != 0;
}

}  // namespace

// Both descriptors feed the same readChannels and writeChannels loops, and ObjectsToWrite.
const ConfigTransfer::ChannelObject ConfigTransfer::kScribes = {
    kPhaseScribes, CO::ScribMap, CO::Scrib, CO::ScribWords, scribUsed, CO::ScribWordsOf, CO::PutScrib};
const ConfigTransfer::ChannelObject ConfigTransfer::kMirrors = {
    kPhaseMirrors, CO::MirrorMap,     CO::Mirrors,   CO::MirrorWords,
    mirrorsUsed,   CO::MirrorWordsOf, CO::PutMirrors};

ConfigTransfer::Sleep ConfigTransfer::SetSleep(Sleep sleep) {
    std::lock_guard lock(gHooksMutex);
    Sleep previous = std::move(gSleep);
    gSleep = std::move(sleep);
    return previous;
}

ConfigTransfer::ConfigTransfer(VigilMemClass& image, TavoComCtrl& link, int16_t slave)
    : image_(image), link_(link), slave_(slave) {}

// ---- steps shared by both directions ----

bool ConfigTransfer::ok(int32_t result) {
    // Every link step goes through here, so result_ holds the last step's result, and Read and
    // Write return it.
    result_ = result;
    return result == 0;
}

bool ConfigTransfer::readStatus(bool& polling) {
    Words status;
    if (!read(CO::Status, CO::StatusWords, status))
        return false;
    // Only the first status word is tested, for the polling bit.
    polling = (status[0] & VigilStatus::Polling) != 0;
    return true;
}

bool ConfigTransfer::read(int32_t address, int count, Words& words) {
    // Checked before each read, so an Abort() stops the transfer at the next object with
    // eCommErrAbort and no link call.
    if (aborted())
        return ok(eCommErrAbort);
    return ok(link_.ReadWords(slave_, address, count, words));
}

// An Abort() of the link since the transfer began; only a read gives way to it.
bool ConfigTransfer::aborted() {
    return reading_ && link_.AbortCount() != abortsAtStart_;
}

bool ConfigTransfer::write(int32_t address, Words words) {
    return ok(link_.WriteWords(slave_, address, static_cast<int>(words.size()), words));
}

bool ConfigTransfer::command(uint8_t code, bool wait) {
    VigilCommand cmd;
    cmd.Code = code;
    return ok(SendCommand(link_, slave_, cmd, wait));
}

void ConfigTransfer::advance(long bytes) {
    count_ += bytes;
    // Reports a percentage of total_. After the first read, the Alerion word and the two status
    // words give count_ = 6.
    if (image_.events_.avanc) {
        image_.events_.avanc(
            static_cast<float>(static_cast<double>(count_) / static_cast<double>(total_) * 100.0));
    }
}

void ConfigTransfer::phase(int textNumber) {
    const PhaseNames names = CurrentPhaseNames();
    // Without a hook, the built-in text is used.
    phase(names ? names(textNumber) : BuiltInPhaseName(textNumber));
}

void ConfigTransfer::phase(const QString& text) {
    if (image_.events_.phase)
        image_.events_.phase(text);
}

void ConfigTransfer::pause(int ms) {
    Sleep sleep;
    {
        std::lock_guard lock(gHooksMutex);
        sleep = gSleep;
    }
    // Without a hook, the thread really sleeps.
    sleep ? sleep(ms) : realSleep(ms);
}

// ---- read ----

int32_t ConfigTransfer::Read() {
    // The claim holds the link for the whole read and is released when Read returns.
    TavoComCtrl::Claim claim(link_);
    total_ = ReadTotal;
    reading_ = true;
    // The abort count at the start; any later Abort() makes aborted() true.
    abortsAtStart_ = link_.AbortCount();
    try {
        if (runRead()) {
            // The image now comes from the unit rather than a file, so it has no file name and is
            // marked modified.
            image_.setFilename({});
            image_.setModified(true);
            outcome_.completed = true;
        }
    } catch (const std::exception& e) {
        ReportError("VigilMemClass.ReadFromVigil", ErrorNumberOf(e), ErrorDetailOf(e));
    }
    // A read that failed or threw after switching polling off gets command 36 here.
    if (!outcome_.completed)
        restorePolling();
    return result_;
}

bool ConfigTransfer::runRead() {
    bool polling = false;
    if (!readStatus(polling))
        return false;
    // From the moment command 35 may have reached the unit, polling is owed back.
    pollingSwitchedOff_ = polling;
    // Command 35 is sent only when the status showed polling on; otherwise nothing is owed back.
    if (polling && !command(kPollingOff, false))
        return false;
    if (!readSettings() || !readLibrary() || !readChannels(kScribes) || !readChannels(kMirrors) ||
        !readModules())
        return false;
    // An empty phase text once all objects are in.
    phase(QString());
    // Cleared before command 36 so that, if that command fails, restorePolling does not send it a
    // second time.
    pollingSwitchedOff_ = false;
    return command(kPollingOn, false);
}

// A read that did not complete after switching polling off: command 36 all the same, without
// letting its result or an error replace the first failure (which is already reported).
void ConfigTransfer::restorePolling() {
    if (!pollingSwitchedOff_)
        return;
    pollingSwitchedOff_ = false;
    // Sent directly rather than through command() so that result_ keeps the first failure; any
    // exception is swallowed.
    try {
        VigilCommand on;
        on.Code = kPollingOn;
        SendCommand(link_, slave_, on, false);
    } catch (const std::exception&) {
    }
}

bool ConfigTransfer::readSettings() {
    phase(kPhaseSettings);
    Words words;
    if (!read(CO::Alerion, 1, words))
        return false;
    // Each object is decoded into the image at once, so a read that stops later leaves the earlier
    // objects already stored.
    CO::PutAlerion(image_, words[0]);
    advance(2);
    advance(2 * CO::StatusWords);  // the status words read first
    for (const OneWord& field : kSpeedsAndPrinter) {
        if (!read(field.address, 1, words))
            return false;
        field.put(image_, words[0]);
        advance(2);
    }
    phase(kPhasePrinterCodes);
    if (!read(CO::PrinterCodes, CO::PrinterCodeWords, words))
        return false;
    CO::PutPrinterCodes(image_, words);
    advance(2 * CO::PrinterCodeWords);
    return true;
}

bool ConfigTransfer::readLibrary() {
    phase(kPhaseLibrary);
    Words mask;
    if (!read(CO::LibraryMask, CO::MaskWords, mask))
        return false;
    advance(2);  // the mask counts 2, not 4
    Words words;
    for (int i = 0; i < L::LibraryTextCount; ++i) {
        // Texts the mask marks absent are cleared, so none of the image's earlier texts survive.
        // Both cases advance twelve bytes, so progress always reaches the same total.
        if (CO::MaskBit(mask, i)) {
            if (!read(CO::LibraryText(i), CO::LibraryTextWords, words))
                return false;
            CO::PutLibraryText(image_, i, words);
        } else {
            CO::ClearLibraryText(image_, i);
        }
        advance(2 * CO::LibraryTextWords);
    }
    return true;
}

bool ConfigTransfer::readChannels(const ChannelObject& object) {
    phase(object.phase);
    Words map;
    if (!read(object.map, CO::MapWords, map))
        return false;
    advance(2 * CO::MapWords);
    Words words;
    for (int m = 0; m < L::ModuleCount; ++m) {
        for (int c = 0; c < L::ChannelCount; ++c) {
            // Channels absent from the map are not read and keep their old contents in the image,
            // yet still count towards progress.
            if (CO::MapBit(map, m, c)) {
                if (!read(object.address(m, c), object.words, words))
                    return false;
                object.put(image_, m, c, words);
            }
            advance(2 * object.words);
        }
    }
    return true;
}

bool ConfigTransfer::readModules() {
    phase(kPhaseModules);
    Words words;
    if (!read(CO::ModuleTypes, CO::ModuleTypeWords, words))
        return false;
    CO::PutModuleTypes(image_, words);
    advance(2 * CO::ModuleTypeWords);
    for (int m = 0; m < L::ModuleCount; ++m) {
        // Uses the module types just decoded: only modules with a non-zero type have their channel
        // configuration read.
        if (image_.ModuleType(m) != 0) {
            if (!read(CO::VoieConfigs(m), CO::VoieConfigWords, words))
                return false;
            CO::PutVoieConfigs(image_, m, words);
        }
        advance(2 * CO::VoieConfigWords);
    }
    return true;
}

// ---- write ----

int32_t ConfigTransfer::Write() {
    // Checked before the link is claimed, so an invalid image never reaches the unit. It reports
    // InvalidPropertyValue and sets refused.
    if (ImageCheck::FirstFault(image_)) {
        outcome_.refused = true;
        ReportError("VigilMemClass.SaveToVigil", ErrNo::InvalidPropertyValue);
        return result_;
    }
    TavoComCtrl::Claim claim(link_);
    total_ = WriteTotal;
    try {
        if (runWrite()) {
            endWrite();
            // Completed only when the last step of endWrite, command 36, returned 0.
            outcome_.completed = result_ == 0;
        }
    } catch (const std::exception& e) {
        ReportError("VigilMemClass.SaveToVigil", ErrorNumberOf(e), ErrorDetailOf(e));
    }
    // True when the unit was changed but the write did not finish, for example after a failure
    // following command 40.
    outcome_.unitPartlyWritten = unitTouched_ && !outcome_.completed;
    return result_;
}

bool ConfigTransfer::runWrite() {
    bool polling = false;
    if (!readStatus(polling))
        return false;
    phase(kPhaseWriteStart);
    // From here on the unit changes: polling off, then its configuration erased by command 40.
    unitTouched_ = true;
    if (polling && !command(kPollingOff, false))
        return false;
    // Command 40 waits for the unit's answer before any object is sent.
    if (!command(kWriteStart, true))
        return false;
    return writeSettings() && writeLibrary() && writeChannels(kScribes) && writeChannels(kMirrors) &&
           writeModules();
}

int ConfigTransfer::ObjectsToWrite(const VigilMemClass& image) {
    // Must match what the write steps send. For example, 2 library texts, 3 scribe records, 1
    // mirror list and 2 configured modules give 6 + 2 + 3 + 1 + 1 + 2 = 15.
    int count = 1 + int(std::size(kSpeedsAndPrinter)) + 1;  // event option, speeds and printer, codes
    for (int i = 0; i < L::LibraryTextCount; ++i) count += image.TexteStandard(i).isEmpty() ? 0 : 1;
    for (const ChannelObject* object : {&kScribes, &kMirrors})
        for (int m = 0; m < L::ModuleCount; ++m)
            for (int c = 0; c < L::ChannelCount; ++c) count += object->used(image, m, c) ? 1 : 0;
    count += 1;  // the module types
    for (int m = 0; m < L::ModuleCount; ++m) count += image.ModuleType(m) != 0 ? 1 : 0;
    return count;
}

bool ConfigTransfer::writeSettings() {
    phase(kPhaseSettings);
    if (!write(CO::Alerion, {CO::AlerionWord(image_)}))
        return false;
    advance(2);
    // The status words are counted here as well, so the progress steps match those of a read.
    advance(2 * CO::StatusWords);
    for (const OneWord& field : kSpeedsAndPrinter) {
        if (!write(field.address, {field.get(image_)}))
            return false;
        advance(2);
    }
    phase(kPhasePrinterCodes);
    if (!write(CO::PrinterCodes, CO::PrinterCodesWords(image_)))
        return false;
    advance(2 * CO::PrinterCodeWords);
    return true;
}

bool ConfigTransfer::writeLibrary() {
    phase(kPhaseLibrary);
    for (int i = 0; i < L::LibraryTextCount; ++i) {
        // Empty texts are not sent, because the unit's copy was already erased by command 40.
        if (!image_.TexteStandard(i).isEmpty() &&
            !write(CO::LibraryText(i), CO::LibraryTextWordsOf(image_, i))) {
            return false;
        }
        advance(2 * CO::LibraryTextWords);
    }
    return true;
}

bool ConfigTransfer::writeChannels(const ChannelObject& object) {
    phase(object.phase);
    for (int m = 0; m < L::ModuleCount; ++m) {
        for (int c = 0; c < L::ChannelCount; ++c) {
            // Unused channels are skipped but still advance, so progress reaches total_.
            if (object.used(image_, m, c) && !write(object.address(m, c), object.get(image_, m, c)))
                return false;
            advance(2 * object.words);
        }
    }
    return true;
}

bool ConfigTransfer::writeModules() {
    phase(kPhaseModules);
    if (!write(CO::ModuleTypes, CO::ModuleTypeWordsOf(image_)))
        return false;
    advance(2 * CO::ModuleTypeWords);
    for (int m = 0; m < L::ModuleCount; ++m) {
        if (image_.ModuleType(m) != 0 && !write(CO::VoieConfigs(m), CO::VoieConfigWordsOf(image_, m)))
            return false;
        advance(2 * CO::VoieConfigWords);
    }
    return true;
}

// After command 53 the unit may answer only at its new supervision speed: when its end could not be
// seen at the old speed, the link follows and waits for it again. Then polling is restarted.
void ConfigTransfer::endWrite() {
    phase(kPhaseWriteEnd);
    VigilCommand end;
    end.Code = kWriteEnd;
    // Sent directly, so its result stays out of result_; only the polling-on command below sets
    // it.
    const int32_t r = SendCommand(link_, slave_, end, true);
    const int32_t newSpeed = image_.VitesseModbusE();
    // Only when the image's VitesseModbusE differs from the link's speed and command 53 was not
    // seen to end. The link then switches to the new speed and waits for the end again.
    if (link_.CommBauds() != newSpeed && r != 0) {
        pause(kEndOfWriteWaitMs);
        link_.setCommBauds(newSpeed);
        pause(kEndOfWriteWaitMs);
        WaitForEndFunction(link_, slave_);
    }
    pause(kEndOfWriteWaitMs);
    // Its result is what Write finds in result_ and uses to decide completion.
    command(kPollingOn, false);
}
