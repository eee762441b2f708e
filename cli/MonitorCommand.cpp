/*
 * Implements the monitor command. It parses the options, installs the stop-signal handling, opens
 * the text database, resolves the history folder and period, then loads the event configuration
 * and requires event transmission to be on. A PollCycle built from the link, the unit, an
 * EventLineBuilder over that configuration and a HistoryLogger then ticks in a loop paced by a
 * steady clock. Each tick prints the logged lines, reports new errors and passes its status result
 * to AnswerWatch. The loop ends on the tick count, a stop signal, or a history write failure,
 * which is thrown as CantCreate.
 */
#include "MonitorCommand.h"

#include <QFileInfo>
#include <chrono>
#include <optional>

#include "CliArgs.h"
#include "CliContext.h"
#include "CliError.h"
#include "ConfigCommands.h"
#include "ConfigObjects.h"
#include "ErrorHandling.h"
#include "EventColumns.h"
#include "Global.h"
#include "HistoFilesSettings.h"
#include "PollCycle.h"
#include "StopSignals.h"
#include "TavoComCtrl.h"
#include "VigilMemClass.h"

namespace {

const char* const kUsage = "monitor [--ticks N] [--history-dir DIR] [--period 0/1/2] [--config CFG]";

// Empty or unset members fall back in runMonitor: historyDir to the ini folder, period to the ini
// period, and config to the unit's own configuration. With no ticks, the loop runs until a stop
// signal.
struct MonitorOptions {
    std::optional<int64_t> ticks;
    QString historyDir;
    std::optional<int> period;
    QString config;
};

// The value of an option given as "--name VALUE" or "--name=VALUE".
bool takeValue(const QStringList& args, qsizetype& i, const QString& name, QString& value) {
    // When the value is the next argument, i is moved onto it so the caller's loop resumes after
    // it: {"--ticks", "5"} returns with i at 1.
    const QString& arg = args[i];
    if (arg == name) {
        if (i + 1 >= args.size())
            throw CliError::usage(name + " expects a value (" + kUsage + ")");
        value = args[++i];
        return true;
    }
    // The '=' form keeps the whole remainder, so "--history-dir=" yields an empty value, which
    // then falls back to the ini folder.
    if (arg.startsWith(name + "=")) {
        value = arg.mid(name.size() + 1);
        return true;
    }
    return false;
}

MonitorOptions parseOptions(const QStringList& args) {
    MonitorOptions o;
    // A repeated option overwrites the earlier value. Anything that is not one of the four names
    // is a usage error.
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString value;
        // The lower bound of 1 refuses --ticks 0.
        if (takeValue(args, i, "--ticks", value))
            o.ticks = ParseInteger(value, 1, std::numeric_limits<int64_t>::max(), "--ticks");
        else if (takeValue(args, i, "--history-dir", value))
            o.historyDir = value;
        else if (takeValue(args, i, "--period", value))
            o.period = int(ParseInteger(value, 0, 2, "--period"));
        else if (takeValue(args, i, "--config", value))
            o.config = value;
        else
            throw CliError::usage("unknown argument '" + args[i] + "' (" + kUsage + ")");
    }
    return o;
}

QString historyFolder(const MonitorOptions& o) {
    const QString folder = o.historyDir.isEmpty() ? HistoFilesSettings::ReadDirectory() : o.historyDir;
    // Checked before the unit is read, so a wrong folder ends the command with CantCreate before
    // any link traffic.
    if (!QFileInfo(folder).isDir())
        throw CliError(CliExit::CantCreate, "the history folder " + folder + " does not exist");
    return folder;
}

// The configuration whose scribe texts label the events, and whether the unit sends events at all:
// from the file, with the unit's own switch read alone, or from the unit's whole configuration.
int configuration(CliContext& ctx, const MonitorOptions& o, VigilMemClass& conf) {
    // With a file, only the single word at ConfigObjects::Alerion is read from the unit, and it
    // replaces the file's switch, so the check below reflects the unit.
    if (!o.config.isEmpty()) {
        conf = ReadConfigurationFile(o.config);
        std::vector<int32_t> words;
        const int32_t result = ctx.link().ReadWords(ctx.unit(), ConfigObjects::Alerion, 1, words);
        if (result != eCommErrNone)
            return ctx.commResult("monitor", result);
        conf.setValidationAlerion(words[0] != 0);
    } else if (const int status = ReadUnitConfiguration(ctx, conf, "monitor"); status != CliExit::Ok) {
        return status;
    }
    // Both paths reach this check, and a configuration that does not send events ends with
    // Unavailable before polling starts.
    if (!conf.ValidationAlerion())
        throw CliError(CliExit::Unavailable,
                       "the unit's event transmission is off (its configuration does not "
                       "send events to the PC)");
    return CliExit::Ok;
}

// Tells on stderr when the unit stops answering and when it answers again.
class AnswerWatch {
public:
    explicit AnswerWatch(CliContext& ctx) : ctx_(ctx) {}
    void tick(const TickResult& r) {
        // An abort result is not treated as a failure.
        const bool failed = r.statusResult != eCommErrNone && r.statusResult != eCommErrAbort;
        // A failure is reported only when it differs from the previous tick's, so a unit that
        // stays silent is reported once rather than every second. A change from one failure to
        // another is reported again.
        if (failed && r.statusResult != lastFailure_)
            ctx_.commResult("monitor", r.statusResult);
        else if (!failed && lastFailure_ != eCommErrNone)
            ctx_.err() << "tavo-cli: monitor: the unit answers again" << Qt::endl;
        lastFailure_ = failed ? r.statusResult : eCommErrNone;
    }
    // Zero after an answering tick. runMonitor returns this value as the exit status when --ticks
    // ends the run.
    int32_t lastFailure() const { return lastFailure_; }

private:
    CliContext& ctx_;
    int32_t lastFailure_ = eCommErrNone;
};

int runMonitor(CliContext& ctx, const QStringList& args) {
    const MonitorOptions o = parseOptions(args);
    // Before the link (and the simulated unit's thread) exists: a stop signal waits for the tick's end.
    StopSignals stop;
    QString why;
    if (!OpenTextDatabase(&why))
        throw CliError(CliExit::IoErr, "cannot open the text database: " + why);
    const QString folder = historyFolder(o);
    const int period = o.period.value_or(HistoFilesSettings::ReadPeriod());

    VigilMemClass conf;
    if (const int status = configuration(ctx, o, conf); status != CliExit::Ok)
        return status;

    const EventColumns::TextSource texts = EventColumns::StoreTexts();
    PollCycle cycle(
        ctx.link(), ctx.unit(), EventLineBuilder(&conf, texts),
        HistoryLogger(folder, period, EventColumns::Titles(EventColumns::AckTitles, texts).join('\t')));
    AnswerWatch answers(ctx);
    // Ticks are scheduled from the start time, not from the previous tick, so tick n is due at
    // start + n seconds and a slow tick only shortens the wait that follows.
    const auto start = std::chrono::steady_clock::now();
    for (int64_t done = 0;;) {
        const TickResult r = cycle.Tick();
        for (const QString& line : r.logged) ctx.out() << line << '\n';
        // Flushed every tick, so a reader of stdout sees the events while the command keeps
        // running.
        ctx.out().flush();
        // Only new errors are reported, so an error number that persists is not repeated every
        // second.
        if (r.errorNumber != 0 && r.errorIsNew)
            ReportError("tavo-cli.monitor", r.errorNumber);
        answers.tick(r);
        // A history write failure ends the command only after that tick's lines have been printed.
        if (r.logFailure)
            throw CliError(CliExit::CantCreate, QString("cannot write %1: %2 (error %3)")
                                                    .arg(r.logFailure->path, r.logFailure->description)
                                                    .arg(r.logFailure->number));
        ++done;
        if (o.ticks && done >= *o.ticks)
            return answers.lastFailure();
        const auto next = start + std::chrono::seconds(done);
        const auto wait =
            std::chrono::duration_cast<std::chrono::milliseconds>(next - std::chrono::steady_clock::now());
        // Wait returns true when a stop signal arrives during the wait; the command then ends with
        // Ok.
        if (stop.Wait(wait))
            return CliExit::Ok;
    }
}

}  // namespace

CliCommand MonitorCliCommand() {
    return {"monitor", kUsage,
            "log the unit's events to the history files, one tick a second, until N ticks or SIGINT/SIGTERM",
            runMonitor};
}
