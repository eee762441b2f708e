#include "ConfigCommands.h"

#include <unistd.h>

#include <cstdio>
#include <limits>
#include <optional>

#include "CliArgs.h"
#include "CliContext.h"
#include "CliError.h"
#include "ConfigDiff.h"
#include "ConfigDump.h"
#include "ConfigPropertySetter.h"
#include "ConfigTransfer.h"
#include "ErrorHandling.h"
#include "ImageCheck.h"
#include "RunTimeError.h"
#include "TavoComCtrl.h"
#include "TransferProgressBar.h"
#include "VigilMemClass.h"

namespace {

// Keeps the error reports made while it lives (they are turned into one line of the command's own)
// or, with `forward`, passes them on to the sink in place and only counts them.
class ReportWatch {
public:
    explicit ReportWatch(bool forward = false) {
        previous_ = SetErrorSink([this, forward](const ErrorReport& r) {
            last_ = r;
            ++count_;
            if (forward && previous_)
                previous_(r);
        });
    }
    ~ReportWatch() { SetErrorSink(previous_); }
    ReportWatch(const ReportWatch&) = delete;
    ReportWatch& operator=(const ReportWatch&) = delete;

    int count() const { return count_; }
    const ErrorReport& last() const { return last_; }

private:
    ErrorSink previous_;
    ErrorReport last_;
    int count_ = 0;
};

QString describe(long number) {
    return QString("%1 (error %2)").arg(ErrorDescription(number)).arg(number);
}

}  // namespace

VigilMemClass ReadConfigurationFile(const QString& path) {
    VigilMemClass image;
    ReportWatch watch;
    const long number = image.ReadFromFile(path);
    if (number == 0)
        return image;
    const int exit = number == ErrNo::BadFileFormat ? CliExit::DataErr : CliExit::NoInput;
    const QString why = number == ErrNo::BadFileFormat ? "not a configuration file (it must be 89181 bytes)"
                                                       : describe(number);
    throw CliError(exit, QString("cannot read %1: %2").arg(path, why));
}

namespace {

void saveFile(VigilMemClass& image, const QString& path) {
    ReportWatch watch;
    const long number = image.SaveToFile(path);
    if (number != 0)
        throw CliError(CliExit::CantCreate, QString("cannot write %1: %2").arg(path, describe(number)));
}

QString fileArgument(const QStringList& args, const QString& usage) {
    RequireArgCount(args, 1, 1, usage);
    return args[0];
}

// The line added to a failed write that had begun changing the unit.
const char kPartlyConfigured[] =
    "write-config: the unit is now only partly configured (its configuration was erased and only part "
    "of it written, its module polling is off): run write-config again";

// Runs one transfer with the progress bar on a terminal. An error the transfer reported (and
// survived with the result 0) still fails the command: nothing it did can be trusted.
int transfer(CliContext& ctx, VigilMemClass& image, const QString& name,
             int32_t (VigilMemClass::*run)(int16_t, TransferOutcome*)) {
    image.setLink(&ctx.link());
    TransferProgressBar bar(stderr);
    if (::isatty(::fileno(stderr))) {
        image.setAvancHandler([&bar](float percent) { bar.setPercent(percent); });
        image.setPhaseHandler([&bar](const QString& text) { bar.setPhase(text); });
    }
    ReportWatch watch(true);
    TransferOutcome outcome;
    const int32_t result = (image.*run)(ctx.unit(), &outcome);
    bar.finish();
    if (outcome.unitPartlyWritten)
        ctx.err() << "tavo-cli: " << kPartlyConfigured << Qt::endl;
    if (result != 0)
        return ctx.commResult(name, result);
    if (watch.count() > 0 || !outcome.completed)
        throw CliError(CliExit::IoErr, name + ": the transfer stopped on an error");
    return CliExit::Ok;
}

}  // namespace

int ReadUnitConfiguration(CliContext& ctx, VigilMemClass& image, const QString& name) {
    return transfer(ctx, image, name, &VigilMemClass::ReadFromVigil);
}

namespace {

int runNewConfig(CliContext&, const QStringList& args) {
    VigilMemClass image;
    saveFile(image, fileArgument(args, "new-config FILE"));
    return CliExit::Ok;
}

int runDumpConfig(CliContext& ctx, const QStringList& args) {
    const VigilMemClass image = ReadConfigurationFile(fileArgument(args, "dump-config FILE"));
    ctx.out() << QString::fromUtf8(ConfigDump::ToJson(image));
    ctx.out().flush();
    return CliExit::Ok;
}

int runReadConfig(CliContext& ctx, const QStringList& args) {
    const QString path = fileArgument(args, "read-config FILE");
    VigilMemClass image;
    const int status = ReadUnitConfiguration(ctx, image, "read-config");
    if (status != CliExit::Ok)
        return status;
    saveFile(image, path);
    return CliExit::Ok;
}

// config-set FILE NAME=VALUE...: every value is checked on a copy first; the file is saved once,
// atomically, and only when every value was accepted.
int runConfigSet(CliContext&, const QStringList& args) {
    RequireArgCount(args, 2, std::numeric_limits<int>::max(), "config-set FILE NAME=VALUE...");
    VigilMemClass image = ReadConfigurationFile(args[0]);
    const QString refused = ConfigPropertySetter::SetAll(image, args.mid(1));
    if (!refused.isEmpty())
        throw CliError(CliExit::DataErr, QString("config-set: %1; %2 is unchanged").arg(refused, args[0]));
    saveFile(image, args[0]);
    return CliExit::Ok;
}

// diff-config A B: "<name> <value in A> -> <value in B>" for every property that differs; exit 0 when
// the two configurations are the same, 1 when they differ.
int runDiffConfig(CliContext& ctx, const QStringList& args) {
    RequireArgCount(args, 2, 2, "diff-config A B");
    const VigilMemClass a = ReadConfigurationFile(args[0]);
    const VigilMemClass b = ReadConfigurationFile(args[1]);
    const std::vector<ConfigDifference> differences = ConfigDiff::Compare(a, b);
    for (const ConfigDifference& d : differences)
        ctx.out() << d.property << ' ' << d.before << " -> " << d.after << '\n';
    ctx.out().flush();
    return differences.empty() ? CliExit::Ok : 1;
}

// The unit takes the image only when every value it would be sent is valid: a refused image is bad
// data (65) and nothing at all goes to the unit, not even the status read.
int runWriteConfig(CliContext& ctx, const QStringList& args) {
    const QString path = fileArgument(args, "write-config FILE");
    VigilMemClass image = ReadConfigurationFile(path);
    if (const std::optional<ImageFault> fault = ImageCheck::FirstFault(image))
        throw CliError(CliExit::DataErr,
                       QString("write-config: %1 cannot be written to the unit, nothing was sent: %2")
                           .arg(path, fault->Text()));
    return transfer(ctx, image, "write-config", &VigilMemClass::SaveToVigil);
}

}  // namespace

std::vector<CliCommand> ConfigCommands() {
    return {
        {"read-config", "read-config FILE", "read the unit's configuration and save it to FILE",
         runReadConfig},
        {"write-config", "write-config FILE", "write the configuration of FILE into the unit",
         runWriteConfig},
        {"new-config", "new-config FILE", "write a new, empty configuration file", runNewConfig},
        {"dump-config", "dump-config FILE", "print every property of a configuration file as JSON",
         runDumpConfig},
        {"config-set", "config-set FILE NAME=VALUE...",
         "set properties of a configuration file by their dump-config names (all or none)", runConfigSet},
        {"diff-config", "diff-config A B",
         "print the properties in which two configuration files differ (exit 1 when they differ)",
         runDiffConfig},
    };
}
