/*
 * Drives the bus scan: one read of the configured types, then a detection of modules 1 to 64 in
 * order, each reported through whichever observer callbacks are set. The scan ends early on stop
 * or on a busy unit, and Outcome records why and where.
 */
#include "ModuleScan.h"

#include "TavoComCtrl.h"

ModuleScan::Outcome ModuleScan::Run(TavoComCtrl& link, int16_t unit, const Observer& observer,
                                    const std::atomic<bool>& stop) {
    const ModuleStatus::ConfiguredTypes types = ModuleStatus::ReadConfiguredTypes(link, unit);
    // A read that succeeded but gave fewer than 64 values gets eCommErrAnormalReply, so
    // Outcome.result is never 0 for this end.
    if (types.result != eCommErrNone || !types.complete)
        return {End::NoConfiguredTypes, types.result != eCommErrNone ? types.result : eCommErrAnormalReply,
                0};
    if (observer.configured)
        observer.configured(types);
    for (int module = 1; module <= ModuleStatus::kModules; ++module) {
        // module - 1 is the last module detected: a stop seen before module 1 reports 0.
        if (stop)
            return {End::Stopped, eCommErrNone, module - 1};
        if (observer.detecting)
            observer.detecting(module);
        const ModuleStatus::Detection detection = ModuleStatus::Detect(link, unit, module);
        if (observer.detected)
            observer.detected(detection);
        // Only a busy result ends the scan; any other failed detection has been reported and the
        // loop goes on.
        if (detection.result == eCommErrBusy)
            return {End::UnitBusy, eCommErrBusy, module};
    }
    return {End::Completed, eCommErrNone, ModuleStatus::kModules};
}
