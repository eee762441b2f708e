/*
 * Implements the module-settings command. It takes the options out of the arguments first, then
 * expects exactly one MODULE, detects that module's type through ModuleCommSettings and reads its
 * communication fields. With no options, the fields are printed and the command ends. Otherwise
 * the requested fields are laid over the fields just read, the target slave number is checked for
 * another answering module, the result is stored, and the module is detected and read again at the
 * slave number it now has before printing. Failures are raised as CliError with either the link
 * result or a data-error exit code, so a failed check writes nothing.
 */
#include "ModuleSettingsCommand.h"

#include <optional>

#include "CliArgs.h"
#include "CliContext.h"
#include "CliError.h"
#include "ModuleCommSettings.h"
#include "Naming.h"
#include "TavoComCtrl.h"

namespace {

// Shared by the usage errors of this command and by its registration, so the text shown in errors
// matches the help.
const char kSynopsis[] = "module-settings MODULE [--slave N] [--speed B] [--bus-controller K] [--ack 0/1]";

// The changes asked for on the command line.
struct Changes {
    // Each field stays empty when its option is absent.
    std::optional<int32_t> slave;
    // Holds the code already converted from the baud rate, not the baud rate itself.
    std::optional<int32_t> speedCode;
    std::optional<int32_t> busController;
    std::optional<int32_t> acknowledgement;

    // False means a plain read: runModuleSettings then prints the settings and writes nothing.
    bool Any() const { return slave || speedCode || busController || acknowledgement; }
};

// Removes "--name VALUE" from args and returns VALUE; nothing when the option is absent.
std::optional<QString> takeOption(QStringList& args, const QString& name) {
    const qsizetype at = args.indexOf(name);
    if (at < 0)
        return std::nullopt;
    // An option given as the last argument has no value: with args {"3", "--slave"}, at is 1 and
    // at + 1 equals the size 2, which gives a usage error.
    if (at + 1 >= args.size())
        throw CliError::usage(QString("%1 needs a value; usage: %2").arg(name, kSynopsis));
    const QString value = args.at(at + 1);
    // The name and its value are removed together, leaving only MODULE and other options: {"3",
    // "--slave", "5"} becomes {"3"}, which the later argument-count check accepts.
    args.remove(at, 2);
    // Checked after the removal, so a second occurrence of the same option gets its own message
    // instead of failing the argument count.
    if (args.contains(name))
        throw CliError::usage(QString("%1 is given twice").arg(name));
    return value;
}

// Returns nothing when the option is absent. A value that is present is parsed against [min, max]
// before it is narrowed to int32_t.
std::optional<int32_t> takeNumber(QStringList& args, const QString& name, int64_t min, int64_t max) {
    const std::optional<QString> text = takeOption(args, name);
    if (!text)
        return std::nullopt;
    return static_cast<int32_t>(ParseInteger(*text, min, max, name));
}

// The options are taken in a fixed order, each removing its pair from args, so a command line with
// several bad options reports the first one in this order.
Changes takeChanges(QStringList& args) {
    Changes changes;
    changes.slave = takeNumber(args, "--slave", 1, ModuleCommSettings::ModuleCount);
    // The speed is given in bauds and checked in two stages: a value inside 0..1000000 must still
    // have a code from SpeedCodeOf, or it gets a usage error.
    if (const std::optional<int32_t> bauds = takeNumber(args, "--speed", 0, 1000000)) {
        changes.speedCode = ModuleCommSettings::SpeedCodeOf(*bauds);
        if (!changes.speedCode)
            throw CliError::usage(
                QString("--speed must be 1200, 2400, 4800, 9600 or 19200, not %1").arg(*bauds));
    }
    // Bus controllers are numbered from 0, so the highest accepted value is BusControllers - 1.
    changes.busController = takeNumber(args, "--bus-controller", 0, ModuleCommSettings::BusControllers - 1);
    changes.acknowledgement = takeNumber(args, "--ack", 0, 1);
    return changes;
}

QString speedText(int32_t code) {
    const std::optional<int32_t> bauds = ModuleCommSettings::BaudsOf(code);
    return bauds ? QString::number(*bauds) : QString("?%1").arg(code);
}

// Acknowledgement prints as 1 for any nonzero stored value. All fields are printed, even for types
// without the acknowledgement option.
void print(CliContext& ctx, int32_t type, const ModuleCommFields& f) {
    ctx.out() << "type=" << type << " name=" << ModuleTypeName(static_cast<int16_t>(type))
              << " ack=" << (f.acknowledgement != 0 ? 1 : 0) << " speed=" << speedText(f.speedCode)
              << " slave=" << f.slave << " bus-controller=" << f.busController << Qt::endl;
}

// The type at `module`, which must be a module whose settings can be read.
int32_t settableType(ModuleCommSettings& comm, int module) {
    // Detect fills type. A successful detection that leaves type at 0 means no module answers at
    // that number, which is a data error rather than a link error.
    int32_t type = 0;
    if (const int32_t result = comm.Detect(module, type); result != eCommErrNone)
        throw CliError(
            result,
            QString("module-settings: detecting module %1: %2").arg(module).arg(CommResultText(result)));
    if (type == 0)
        throw CliError(CliExit::DataErr, QString("module-settings: no module answers at %1").arg(module));
    if (!ModuleCommSettings::Settable(type))
        throw CliError(CliExit::DataErr,
                       QString("module-settings: module %1 is a %2 (type %3); only KT410 and "
                               "KT610 modules have communication settings")
                           .arg(module)
                           .arg(ModuleTypeName(static_cast<int16_t>(type)))
                           .arg(type));
    return type;
}

// A failed read throws with the link result as its exit status, so callers only ever receive
// fields that were read.
ModuleCommFields fetch(ModuleCommSettings& comm, int module, int32_t type) {
    ModuleCommFields fields;
    if (const int32_t result = comm.Fetch(module, type, fields); result != eCommErrNone)
        throw CliError(result, QString("module-settings: reading the settings of module %1: %2")
                                   .arg(module)
                                   .arg(CommResultText(result)));
    return fields;
}

// Takes the fields by value and overwrites only the given options, so the other fields are written
// back exactly as read: fields read with slave=5, plus only --slave 7, gives slave=7 with speed,
// bus controller and ack unchanged.
ModuleCommFields changed(ModuleCommFields fields, const Changes& changes) {
    if (changes.slave)
        fields.slave = *changes.slave;
    if (changes.speedCode)
        fields.speedCode = *changes.speedCode;
    if (changes.busController)
        fields.busController = *changes.busController;
    if (changes.acknowledgement)
        fields.acknowledgement = *changes.acknowledgement;
    return fields;
}

int runModuleSettings(CliContext& ctx, const QStringList& arguments) {
    // Copied because parsing the options removes entries from the list.
    QStringList args = arguments;
    // The options are taken before the count check, so MODULE may stand before, between or after
    // them.
    const Changes changes = takeChanges(args);
    RequireArgCount(args, 1, 1, kSynopsis);
    const int module = static_cast<int>(ParseInteger(args[0], 1, ModuleCommSettings::ModuleCount, "MODULE"));

    ModuleCommSettings comm(ctx.link(), ctx.unit());
    const int32_t type = settableType(comm, module);
    const ModuleCommFields read = fetch(comm, module, type);
    if (!changes.Any()) {
        print(ctx, type, read);
        return CliExit::Ok;
    }
    // Checked only once the type is known, because HasAcknowledgement depends on it. An --ack for
    // a type without the option stops before anything is written.
    if (changes.acknowledgement && !ModuleCommSettings::HasAcknowledgement(type))
        throw CliError(CliExit::DataErr,
                       "module-settings: --ack: only a KT410 has the acknowledgement option");

    const ModuleCommFields wanted = changed(read, changes);
    // The target slave number is probed before writing, so a move onto a number where another
    // module answers is refused and nothing is stored.
    if (comm.SlaveAnswers(module, wanted.slave))
        throw CliError(CliExit::DataErr,
                       QString("module-settings: another module answers at slave number %1; "
                               "nothing written")
                           .arg(wanted.slave));
    // A failed store ends with the link result as its exit status, before any detection at the new
    // number.
    if (const int32_t result = comm.Store(module, type, wanted, true); result != eCommErrNone)
        throw CliError(result, QString("module-settings: writing the settings of module %1: %2")
                                   .arg(module)
                                   .arg(CommResultText(result)));

    // The module must now answer at its (new) number, as the same type.
    int32_t found = 0;
    // Detected at wanted.slave, not at module: module 3 given --slave 7 must now be found at 7.
    const int32_t detected = comm.Detect(wanted.slave, found);
    // A successful detection that finds a different type, or none, is reported with the timeout
    // result, and its message names the type found instead of a link error text.
    if (detected != eCommErrNone || found != type)
        throw CliError(detected != eCommErrNone ? detected : int32_t{eCommErrTimeOut},
                       QString("module-settings: the module does not answer at slave number %1 (found %2)")
                           .arg(wanted.slave)
                           .arg(detected != eCommErrNone ? CommResultText(detected)
                                                         : ModuleTypeName(static_cast<int16_t>(found))));
    // The printed fields are read back from the module rather than taken from wanted, so they show
    // what the module actually kept.
    print(ctx, type, fetch(comm, wanted.slave, type));
    return CliExit::Ok;
}

}  // namespace

CliCommand ModuleSettingsCliCommand() {
    return {"module-settings", kSynopsis,
            "a KT410 or KT610 module's communication settings; with options, changes them and reads the "
            "module again at its slave number",
            runModuleSettings};
}
