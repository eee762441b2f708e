#include "ModuleCommands.h"

#include <atomic>

#include "CliArgs.h"
#include "CliContext.h"
#include "ModuleScan.h"
#include "ModuleStatus.h"
#include "Naming.h"
#include "TavoComCtrl.h"

namespace {

using MS = ModuleStatus;

QString hornText(std::optional<bool> horn) {
    if (!horn)
        return "unknown";
    return *horn ? "on" : "off";
}

// The type the module's lamps are laid out for: an IO card shows as its configured type.
int layoutTypeOf(CliContext& ctx, int module, int detected, int32_t& result) {
    result = eCommErrNone;
    if (detected != MS::kIoCard)
        return detected;
    const MS::ConfiguredTypes types = MS::ReadConfiguredTypes(ctx.link(), ctx.unit());
    result = types.result;
    return MS::LayoutType(detected, types.types[module - 1]);
}

// module-status MODULE: type=<code> name=<name> horn=<state>, then <channel> <lamp code> <lamp name>
// for each channel of the module. A horn that does not answer shows "unknown" and its result is the
// exit status.
int runModuleStatus(CliContext& ctx, const QStringList& args) {
    RequireArgCount(args, 1, 1, "module-status MODULE");
    const int module = static_cast<int>(ParseInteger(args[0], 1, MS::kModules, "MODULE"));
    const MS::Detection detection = MS::Detect(ctx.link(), ctx.unit(), module);
    if (detection.result != eCommErrNone)
        return ctx.commResult("module-status", detection.result);
    int32_t result = eCommErrNone;
    const int type = layoutTypeOf(ctx, module, detection.type, result);
    if (result != eCommErrNone)
        return ctx.commResult("module-status", result);

    MS::Reading reading;
    if (type != 0) {
        reading = MS::Poll(ctx.link(), ctx.unit(), MS::PollRequest{module, 0, std::nullopt});
        if (reading.statusResult != eCommErrNone)
            return ctx.commResult("module-status", reading.statusResult);
    }
    ctx.out() << "type=" << detection.type << " name=" << MS::DetectionName(detection)
              << " horn=" << hornText(reading.horn) << Qt::endl;
    for (int channel = 1; channel <= MS::ChannelCount(type); ++channel) {
        const int code = reading.lampCodes[channel - 1];
        ctx.out() << channel << ' ' << code << ' ' << MS::LampCodeName(code) << Qt::endl;
    }
    return type != 0 && reading.hornResult ? ctx.commResult("module-status", *reading.hornResult) : 0;
}

// module-scan: <module> <configured type name> <detected type name> for the 64 modules, each line as
// soon as its module is detected. A failed detection shows "?????"; a unit that stays busy ends the
// scan at that module with exit status 7.
int runModuleScan(CliContext& ctx, const QStringList& args) {
    RequireArgCount(args, 0, 0, "module-scan");
    MS::ConfiguredTypes configured;
    ModuleScan::Observer observer;
    observer.configured = [&](const MS::ConfiguredTypes& types) { configured = types; };
    observer.detected = [&](const MS::Detection& d) {
        ctx.out() << d.module << ' ' << ModuleTypeName(configured.types[d.module - 1]) << ' '
                  << MS::DetectionName(d) << Qt::endl;
    };
    const std::atomic<bool> stop{false};
    const ModuleScan::Outcome outcome = ModuleScan::Run(ctx.link(), ctx.unit(), observer, stop);
    if (outcome.end == ModuleScan::End::UnitBusy)
        ctx.err() << "tavo-cli: module-scan: the scan stopped at module " << outcome.module << Qt::endl;
    return ctx.commResult("module-scan", outcome.result);
}

}  // namespace

std::vector<CliCommand> ModuleCommands() {
    return {
        {"module-status", "module-status MODULE", "a module's type, horn and lamps (MODULE 1..64)",
         runModuleStatus},
        {"module-scan", "module-scan", "the configured and the detected type of the 64 modules",
         runModuleScan},
    };
}
