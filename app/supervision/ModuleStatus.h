#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "CommFunctions.h"

class TavoComCtrl;
class VigilMemClass;

// Registers of the unit that describe its modules (each block read whole at its own start).
namespace ModuleRegisters {
inline constexpr int32_t ConfiguredTypes = 4109;  // 64 words: configured type of modules 1..64
inline constexpr int ConfiguredTypeCount = 64;
inline constexpr int32_t StatusBlock = 4608;  // + module - 1: 27 words, the state of that module
inline constexpr int StatusBlockWords = 27;
}  // namespace ModuleRegisters

// One module of the unit as the module status panel (wEtatModule) and `tavo-cli module-status` see it:
// the configured types, the detection of the chosen module, the lamp code of each of its channels from
// its 27-word status block, its horn, and a pending forcing of one channel.
//
// The exchanges are static functions that take the link and run on the caller's thread (a worker); the
// state lives in the object on the window's thread and takes their results. Every request carries the
// selection it was made for: a result that comes back after the user picked another module is dropped
// (Apply returns false), and a forcing never reaches a module it was not chosen for.
//
// Modules are 1..64 (list index 0 is "all modules"), channels 1..24, lamps 0..23. Lamp codes (also the
// forcing modes): 0 off, 1 on, 2 flash, 3 fast blink, 4 slow blink; anything else is shown yellow.
class ModuleStatus {
public:
    static constexpr int kModules = 64;
    static constexpr int kChannels = 24;
    static constexpr int kLamps = 24;
    static constexpr int kForcingItems = 8;
    static constexpr int kIoCard = 8;  // the generic input/output card, laid out as its configured type

    enum LampCode : int { LampOff = 0, LampOn = 1, LampFlash = 2, LampFastBlink = 3, LampSlowBlink = 4 };

    // The type names of the configured types (register 4109), always 64 of them: when the read failed
    // or gave fewer values, the missing ones are 0.
    struct ConfiguredTypes {
        int32_t result = 0;
        bool complete = false;  // all 64 values came from the unit
        std::array<int16_t, kModules> types{};
    };

    // What a detection of module `module` found. `type` is meaningful only when result is 0.
    struct Detection {
        int module = 0;
        uint64_t selection = 0;
        int32_t result = 0;
        int32_t type = 0;
    };

    // One channel to force: its module, channel (1..24), forcing mode, and the type byte sent with it.
    struct Forcing {
        int module = 0;
        int channel = 0;
        int mode = 0;
        int type = 0;
        bool operator==(const Forcing&) const = default;
    };

    // One poll of the selected module: the pending forcing first, then the status block, then the horn.
    struct PollRequest {
        int module = 0;
        uint64_t selection = 0;
        std::optional<Forcing> forcing;
    };
    struct Reading {
        PollRequest request;
        std::optional<int32_t> forcingResult;  // when a forcing went out
        int32_t statusResult = 0;
        std::array<int, kChannels> lampCodes{};  // by channel index, when statusResult is 0
        std::optional<int32_t> hornResult;       // when the horn was asked
        std::optional<bool> horn;                // when the horn request and the reply read succeeded
    };
    enum class PollOutcome {
        Stale,        // the reading belongs to an earlier selection; nothing changed
        Shown,        // lamps (and horn, when it answered) updated
        WrongLength,  // result 5: nothing more this time
        NoAnswer,     // any other failure: the lamps lost their codes
    };

    // Exchanges (any thread; each holds the link for its whole sequence). Link errors are reported as
    // "ModuleStatus.<name>" and give result 1.
    static ConfiguredTypes ReadConfiguredTypes(TavoComCtrl& link, int16_t unit);
    static Detection Detect(TavoComCtrl& link, int16_t unit, int module, uint64_t selection = 0);
    static Reading Poll(TavoComCtrl& link, int16_t unit, const PollRequest& request);
    // The module-level command of button 1..6 for `module` (0 all): its result (0 when it went out).
    static int32_t SendButtonCommand(TavoComCtrl& link, int16_t unit, int button, int module);

    // The records sent. Bytes not listed are 0: the horn request carries no leftover forcing bytes.
    static VigilCommand ForcingCommand(const Forcing& forcing);  // 6, m, channel, mode, type
    static VigilCommand HornStateRequest(int module);            // 3, m
    static std::optional<VigilCommand> ButtonCommand(int button, int module);
    static bool ButtonWaits(int button);  // horn on and off wait for the unit; the others do not

    // Tables of the panel.
    static int LampCodeOfChannel(const std::vector<int32_t>& block, int channel);
    // The type the lamps are laid out for: an IO card (8) shows as its configured type when that is
    // 3..7, else as no module.
    static int LayoutType(int detectedType, int configuredType);
    static int ChannelCount(int type);
    // The channel (1..24) lamp 0..23 shows for a module of that type, 0 when the lamp is hidden: 24
    // channels on every lamp, 12 on the even lamps only.
    static int ChannelOfLamp(int type, int lamp);
    // The popup items (1..8) offered for a channel of a module of that (laid-out) type.
    static std::vector<int> ForcingItems(int type, int channel);
    static int ForcingModeOfItem(int item);
    // Buttons 1..6 work for all modules at once, or for a KT410 or KT610.
    static bool ButtonsEnabled(int listIndex, int type);
    // The name of a detection: the type's name, "?????" when the detection failed (never the "-----" of
    // an absent module).
    static QString DetectionName(const Detection& detection);
    static QString LampCodeName(std::optional<int> code);  // "off", "on", "flash", ..., "unknown"
    // The label of a channel from its scribe record: library text, " - ", special text.
    static QString ChannelCaption(const VigilMemClass& conf, int module, int channel);

    // State of the panel.
    void SetConfiguredTypes(const ConfiguredTypes& types);
    int16_t ConfiguredType(int module) const;

    // Picks list entry 0 (all modules) or 1..64: forgets the detection, the lamps, the horn and any
    // pending forcing.
    void Select(int listIndex);
    int ListIndex() const { return listIndex_; }
    int Module() const { return listIndex_; }
    uint64_t Selection() const { return selection_; }
    // The detection to run for the selection, nothing for "all modules".
    std::optional<int> ModuleToDetect() const;
    bool ApplyDetection(const Detection& detection);
    const std::optional<Detection>& LastDetection() const { return detection_; }
    int DetectedType() const;  // 0 until detected or when the detection failed
    int Type() const;          // the laid-out type
    QString DetectedName() const;
    QString ConfiguredName() const;
    bool PollsModule() const { return listIndex_ > 0 && Type() != 0; }

    void ChooseForcing(int channel, int item);
    const std::optional<Forcing>& PendingForcing() const { return pending_; }

    // The poll for the selection; nothing unless a module with lamps is selected.
    std::optional<PollRequest> NextPoll() const;
    PollOutcome Apply(const Reading& reading);
    // The stored code of a channel (1..24); nothing before a reading or after a failed one.
    std::optional<int> LampCode(int channel) const;
    void ForgetLamps();
    std::optional<bool> Horn() const { return horn_; }

private:
    std::array<int16_t, kModules> configured_{};
    int listIndex_ = 0;
    uint64_t selection_ = 0;
    std::optional<Detection> detection_;
    std::optional<Forcing> pending_;
    std::array<std::optional<int>, kChannels> lamps_{};
    std::optional<bool> horn_;
};
