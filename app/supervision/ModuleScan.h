#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "ModuleStatus.h"

class TavoComCtrl;

// The module list's scan of the bus: the configured types of the 64 modules (register 4109), then a
// detection of each module in turn (DetecterPanneau, command 52), reported as it goes. Used by
// wListeModules on a worker and by `tavo-cli module-scan`.
//
// The scan looks at `stop` before each module; a detection in progress is never interrupted. A module
// whose detection fails is reported (its name is "?????") and the scan goes on, except when the unit
// stayed busy (result 7): then the scan ends at once, since every further module would wait the same
// 1000 status polls and ten nudges.
class ModuleScan {
public:
    enum class End {
        Completed,          // all 64 modules detected
        Stopped,            // `stop` was set
        NoConfiguredTypes,  // the configured types could not be read: nothing was detected
        UnitBusy,           // a detection gave 7: the unit stays busy
    };
    struct Outcome {
        End end = End::Completed;
        int32_t result = 0;  // the failed read's result, 7 for a busy unit, else 0
        int module = 0;      // the last module detected (the busy one), 0 when none
    };
    // Called on the scanning thread, in this order: the configured types once, then for each module
    // `detecting` before its detection and `detected` after it.
    struct Observer {
        std::function<void(const ModuleStatus::ConfiguredTypes&)> configured;
        std::function<void(int module)> detecting;
        std::function<void(const ModuleStatus::Detection&)> detected;
    };

    static Outcome Run(TavoComCtrl& link, int16_t unit, const Observer& observer,
                       const std::atomic<bool>& stop);
};
