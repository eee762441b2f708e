#pragma once

#include <array>
#include <cstdint>
#include <optional>

class TavoComCtrl;

// The five settings words a module keeps for itself, as the unit exchanges them in registers 4..8.
// Every word is kept as read and written back so: a speed code outside the known five, the reserved
// word, an acknowledgement of a KT610.
struct ModuleCommFields {
    int32_t acknowledgement = 0;  // register 4: 1 on, 0 off (KT410 only)
    int32_t speedCode = 0;        // register 5: 240 1200, 248 2400, 252 4800, 254 9600, 255 19200 bauds
    int32_t reserved = 0;         // register 6
    int32_t slave = 0;            // register 7: the module's own address on the bus, 1..64
    int32_t busController = 0;    // register 8: 0..3, the position in the bus controller list

    bool operator==(const ModuleCommFields&) const = default;
};

// The communication settings of a module on the unit's field bus, read and changed through the unit
// (wConfigModule and tavo-cli module-settings). Only KT410 (type 1) and KT610 (type 2) modules can be
// set. The exchanges, in their order:
//   - detection: command 52 for the module, waited for, then register 4 (the detected type);
//   - reading: command 38 (Param1 the module, Param4 its type), waited for, then the settings block,
//     5 registers at 4;
//   - writing: the settings block, then command 39 (Param1 the module, Param3 3, Param4 its type).
// The settings block (4, 5 words) and the command reply (4, 1 word) are different blocks of the unit,
// as are the command block (3, 3 words) and both: each is read or written whole at its own start.
//
// Every operation claims the link for its whole sequence, runs synchronously on the caller's thread
// (a window calls it from a worker) and returns the link or command result (0 done, 1..7). A serial-port
// error raised by the link reaches the caller.
class ModuleCommSettings {
public:
    static constexpr int32_t SettingsRegister = 4;
    static constexpr int SettingsWords = 5;
    static constexpr uint8_t CommandFetch = 38;
    static constexpr uint8_t CommandTake = 39;
    static constexpr int ModuleCount = 64;    // modules and slave numbers 1..64
    static constexpr int BusControllers = 4;  // bus controller positions 0..3

    struct Speed {
        int32_t bauds;
        int32_t code;
    };
    // The bus speeds a module offers, slowest first, with their codes.
    static const std::array<Speed, 5>& Speeds();
    // The code of a speed in bauds, or nothing when it is not one of the five.
    static std::optional<int32_t> SpeedCodeOf(int32_t bauds);
    // The speed of a code, or nothing when the code is not one of the five.
    static std::optional<int32_t> BaudsOf(int32_t code);

    // KT410 (1) and KT610 (2) modules can be set; only the KT410 has the acknowledgement option.
    static bool Settable(int32_t type);
    static bool HasAcknowledgement(int32_t type);

    ModuleCommSettings(TavoComCtrl& link, int16_t unit);

    // The type of the module at `module` (1..64); `type` is set only on 0.
    int32_t Detect(int module, int32_t& type);
    // The module's settings; `fields` is set only on 0.
    int32_t Fetch(int module, int32_t type, ModuleCommFields& fields);
    // Hands the module new settings; waits for the unit to carry command 39 out when `wait`.
    int32_t Store(int module, int32_t type, const ModuleCommFields& fields, bool wait);

    // What the settings dialog shows for a module: its detected type (0 for module 0, or when
    // detection fails) and, for a type that can be set, its settings. A failed read of the settings
    // gives the type with `settable` false, so that nothing can be changed.
    struct Reading {
        int32_t type = 0;
        bool settable = false;
        ModuleCommFields fields;
    };
    Reading Read(int module);

    // Whether a module other than the one at `module` answers at `slave`: a detection there.
    // False when `slave` is `module` itself or no type is found there.
    bool SlaveAnswers(int module, int slave);

private:
    TavoComCtrl& link_;
    int16_t unit_;
};
