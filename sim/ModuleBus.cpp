/*
 * Keeps the simulated state of 64 bus modules of 24 channels each: lamp codes, alarm states and a
 * horn per module, plus per-address detection overrides and communication settings held in maps
 * keyed by the 1-based module number. Commands take 1-based numbers and convert them to array
 * indexes. Module 0 means every module where a method allows it, and numbers out of range are
 * ignored or answered with zero values. Channel events, acknowledgement and fault reset move a
 * channel through None, Unacknowledged and Acknowledged while setting its lamp. StatusBlock packs
 * the current state into the 27 words the unit reports.
 */
#include "ModuleBus.h"

std::vector<uint16_t> ModuleSettings::Words() const {
    return {acknowledgement, speedCode, reserved, slave, busController};
}

// Fills fields in the order Words() writes them; a shorter vector leaves later fields at their
// defaults and words past the fifth are ignored, so {1, 255} gives acknowledgement 1, speed code
// 255 and slave 1.
ModuleSettings ModuleSettings::FromWords(const std::vector<uint16_t>& words) {
    ModuleSettings s;
    uint16_t* fields[] = {&s.acknowledgement, &s.speedCode, &s.reserved, &s.slave, &s.busController};
    for (size_t i = 0; i < 5 && i < words.size(); ++i) *fields[i] = words[i];
    return s;
}

template <typename F>
void ModuleBus::ForModules(int module, F f) {
    // Module 0 applies the call to every module; a number outside 1..64 calls nothing.
    if (module == 0) {
        for (Module& m : modules_) f(m);
    } else if (ValidModule(module)) {
        f(modules_[module - 1]);
    }
}

void ModuleBus::SetLamp(int module, int channel, uint8_t code) {
    if (ValidModule(module) && ValidChannel(channel))
        modules_[module - 1].channels[channel - 1].lamp = code;
}

uint8_t ModuleBus::Lamp(int module, int channel) const {
    if (!ValidModule(module) || !ValidChannel(channel))
        return 0;
    return modules_[module - 1].channels[channel - 1].lamp;
}

void ModuleBus::SetHorn(int module, bool on) {
    ForModules(module, [on](Module& m) { m.horn = on; });
}

bool ModuleBus::Horn(int module) const {
    if (module == 0) {
        for (const Module& m : modules_)
            if (m.horn)
                return true;
        return false;
    }
    return ValidModule(module) && modules_[module - 1].horn;
}

void ModuleBus::ApplyChannelEvent(int module, int channel, uint8_t code) {
    // Only codes 240 and above, high nibble 0xF, are channel events; the low nibble then chooses
    // the outcome, so 0xF2 gives nibble 2: lamp 2 (flash), an unacknowledged alarm and the
    // module's horn on.
    if (!ValidModule(module) || !ValidChannel(channel) || code < 240)
        return;
    Channel& ch = modules_[module - 1].channels[channel - 1];
    switch (code & 0x0F) {
        case 2:
        case 3:
        case 4:
            ch.lamp = 2;
            ch.alarm = Alarm::Unacknowledged;
            modules_[module - 1].horn = true;
            break;
        case 1:
        case 5:
        case 7:
        case 9:
        case 12:
            ch.lamp = 1;
            ch.alarm = Alarm::Acknowledged;
            break;
        // Return to normal clears lamp and alarm but leaves the horn as it is; nibbles not listed
        // change nothing.
        case 0:
        case 6:
        case 8:
        case 11:
            ch.lamp = 0;
            ch.alarm = Alarm::None;
            break;
        default:
            break;
    }
}

ModuleBus::Alarm ModuleBus::ChannelAlarm(int module, int channel) const {
    if (!ValidModule(module) || !ValidChannel(channel))
        return Alarm::None;
    return modules_[module - 1].channels[channel - 1].alarm;
}

std::vector<std::pair<int, int>> ModuleBus::AcknowledgeAlarms(int module) {
    std::vector<std::pair<int, int>> acknowledged;
    // A nonzero module outside 1..64 matches no m, so nothing is acknowledged and the result is
    // empty.
    for (int m = 1; m <= kModules; ++m) {
        if (module != 0 && m != module)
            continue;
        for (int c = 1; c <= kChannels; ++c) {
            Channel& ch = modules_[m - 1].channels[c - 1];
            if (ch.alarm == Alarm::Unacknowledged) {
                ch.alarm = Alarm::Acknowledged;
                ch.lamp = 1;
                acknowledged.emplace_back(m, c);
            }
        }
    }
    return acknowledged;
}

std::vector<std::pair<int, int>> ModuleBus::ResetFaults(int module) {
    std::vector<std::pair<int, int>> ended;
    for (int m = 1; m <= kModules; ++m) {
        if (module != 0 && m != module)
            continue;
        for (int c = 1; c <= kChannels; ++c) {
            Channel& ch = modules_[m - 1].channels[c - 1];
            // Only steady lamps are cleared, so flashing unacknowledged alarms survive; a lamp
            // forced to 1 with SetLamp is cleared too but not reported, since its alarm is None.
            if (ch.lamp != 1)
                continue;
            if (ch.alarm == Alarm::Acknowledged)
                ended.emplace_back(m, c);
            ch = Channel{};
        }
    }
    return ended;
}

void ModuleBus::Reset(int module) {
    // Assigning a fresh Module also ends any lamp test, since lampTestUntil goes back to the
    // clock's epoch.
    ForModules(module, [](Module& m) { m = Module{}; });
}

void ModuleBus::StartLampTest(int module, Clock::time_point until) {
    ForModules(module, [until](Module& m) { m.lampTestUntil = until; });
}

void ModuleBus::SetDetectedType(int module, int type) {
    if (ValidModule(module))
        detectedOverride_[module] = type;
}

void ModuleBus::ClearDetectedType(int module) {
    detectedOverride_.erase(module);
}

int ModuleBus::DetectedType(int module, int configuredType) const {
    if (!ValidModule(module))
        return 0;
    const auto it = detectedOverride_.find(module);
    // An override of 0 means no module answers there, whatever the configured type.
    return it != detectedOverride_.end() ? it->second : configuredType;
}

ModuleSettings ModuleBus::Settings(int module) const {
    const auto it = settings_.find(module);
    if (it != settings_.end())
        return it->second;
    // No range check here: any number without stored settings gets the defaults with its own
    // number as slave.
    ModuleSettings fresh;
    fresh.slave = static_cast<uint16_t>(module);
    return fresh;
}

void ModuleBus::SetSettings(int module, const ModuleSettings& settings) {
    if (!ValidModule(module))
        return;
    ModuleSettings kept = settings;
    kept.slave = static_cast<uint16_t>(module);
    settings_[module] = kept;
}

void ModuleBus::ApplySettings(int module, int configuredType, const ModuleSettings& settings) {
    if (!ValidModule(module) || DetectedType(module, configuredType) == 0)
        return;
    const int target = settings.slave;
    // Example: module 3 given slave 7 hands its detected type to 7, reports 0 at 3, and its
    // settings move to 7; a target outside 1..64 or equal to module falls through to SetSettings,
    // which keeps the slave at module.
    if (target != module && ValidModule(target)) {
        SetDetectedType(target, DetectedType(module, configuredType));
        SetDetectedType(module, 0);
        settings_.erase(module);
        settings_[target] = settings;
        return;
    }
    SetSettings(module, settings);
}

std::vector<uint16_t> ModuleBus::StatusBlock(int module, int detectedType, Clock::time_point now) const {
    std::vector<uint16_t> words(27, 0);
    if (!ValidModule(module))
        return words;
    const Module& m = modules_[module - 1];
    // While the test runs every lamp reads 1; the default epoch time point keeps the test off
    // until StartLampTest sets a later time.
    const bool lampTest = now < m.lampTestUntil;
    words[0] = static_cast<uint16_t>(module);
    words[1] = static_cast<uint16_t>(detectedType);
    for (int c = 0; c < kChannels; ++c) {
        const uint16_t code = lampTest ? 1 : m.channels[c].lamp;
        // Channel index c goes to word 2 + c/2, even indexes in the low byte: c 0 and 1 share word
        // 2, and c 23 is the high byte of word 13.
        words[2 + c / 2] |= (c % 2 == 0) ? code : static_cast<uint16_t>(code << 8);
    }
    // Word 14 holds the horn; words 15..26 stay zero.
    words[14] = m.horn ? 1 : 0;
    return words;
}
