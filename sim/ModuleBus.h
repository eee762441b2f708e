#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// The communication settings a module keeps for itself (exchanged through registers 4..8).
struct ModuleSettings {
    uint16_t acknowledgement = 0;  // 1 on, 0 off (KT410 only)
    uint16_t speedCode = 254;      // 240 1200, 248 2400, 252 4800, 254 9600, 255 19200 bauds
    uint16_t reserved = 0;
    uint16_t slave = 1;          // the module's own address on the bus, 1..64
    uint16_t busController = 0;  // 0..3

    std::vector<uint16_t> Words() const;
    static ModuleSettings FromWords(const std::vector<uint16_t>& words);
};

// The 64 modules on the unit's field bus as the unit sees them: the lamp code of each channel, the
// horn of each module, which channels are in alarm, what a detection finds at each address, and the
// modules' own communication settings. Modules are numbered 1..64 and channels 1..24 here; a module
// number 0 in a command means all modules.
class ModuleBus {
public:
    static constexpr int kModules = 64;
    static constexpr int kChannels = 24;
    using Clock = std::chrono::steady_clock;

    enum class Alarm : uint8_t { None, Unacknowledged, Acknowledged };

    // Lamp codes: 0 off, 1 on, 2 flash, 3 fast blink, 4 slow blink; other values as given.
    void SetLamp(int module, int channel, uint8_t code);
    uint8_t Lamp(int module, int channel) const;

    void SetHorn(int module, bool on);
    // Module 0: whether any horn sounds.
    bool Horn(int module) const;

    // A channel event of the unit: an alarm (flashing lamp, horn on), its acknowledgement (steady
    // lamp) or its return to normal (lamp off), chosen by the low nibble of the event code.
    void ApplyChannelEvent(int module, int channel, uint8_t code);
    Alarm ChannelAlarm(int module, int channel) const;
    // Marks the unacknowledged alarms of the module (0 all) as acknowledged with a steady lamp and
    // returns them as (module, channel) pairs.
    std::vector<std::pair<int, int>> AcknowledgeAlarms(int module);
    // Steady lamps (acknowledged or forced on) of the module (0 all) go off; returns the channels
    // whose acknowledged alarm ended so.
    std::vector<std::pair<int, int>> ResetFaults(int module);
    // The module (0 all) back to rest: lamps off, horn off, no alarm, no lamp test.
    void Reset(int module);

    void StartLampTest(int module, Clock::time_point until);

    // What a detection finds at an address: an override when one is set, else the configured type.
    void SetDetectedType(int module, int type);
    void ClearDetectedType(int module);
    int DetectedType(int module, int configuredType) const;

    // The settings of the module at `module`: those it took last, else acknowledgement 0, speed code
    // 254, reserved 0, slave number `module`, bus controller 0.
    ModuleSettings Settings(int module) const;
    // The module at `module` holds these settings, as if it had been set so earlier (a speed code
    // outside the list, a reserved word); its slave number stays `module`.
    void SetSettings(int module, const ModuleSettings& settings);
    // The module at `module` takes new settings; a new slave number moves it to that address: a
    // detection there then finds its type, and nothing (type 0) at the old one. A module already at
    // the new address is no longer seen. Nothing happens when no module answers at `module`.
    void ApplySettings(int module, int configuredType, const ModuleSettings& settings);

    // The 27-word module status block: module number, detected type, the 24 lamp codes two per word
    // (even channel index in the low byte), the horn state, then zeros.
    std::vector<uint16_t> StatusBlock(int module, int detectedType, Clock::time_point now) const;

private:
    struct Channel {
        uint8_t lamp = 0;
        Alarm alarm = Alarm::None;
    };
    struct Module {
        std::array<Channel, kChannels> channels{};
        bool horn = false;
        Clock::time_point lampTestUntil{};
    };
    static bool ValidModule(int module) { return module >= 1 && module <= kModules; }
    static bool ValidChannel(int channel) { return channel >= 1 && channel <= kChannels; }
    template <typename F>
    void ForModules(int module, F f);

    std::array<Module, kModules> modules_{};
    std::map<int, int> detectedOverride_;
    std::map<int, ModuleSettings> settings_;
};
