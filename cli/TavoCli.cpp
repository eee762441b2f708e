/*
 * RunTavoCli installs two scoped hooks, a one-line error sink and a settings-failure hook that
 * throws. It then parses the arguments, finds the command, applies --data-dir and runs the command
 * with a CliContext that carries the link opener. A CliError thrown at any step becomes one
 * message line plus its exit code. Any other std::exception escaping a command is reported through
 * the sink and gives IoErr. Both hooks put back the earlier ones when RunTavoCli returns.
 * CommandDrawsPages and TavoCliUsage read the same command table as the run.
 */
#include "TavoCli.h"

#include <memory>

#include "CliCommand.h"
#include "CliError.h"
#include "CliLink.h"
#include "DataDirectory.h"
#include "ErrorHandling.h"
#include "Global.h"

namespace {

// Error reports of the core go to the run's error stream, one line each, while the run lasts.
class OneLineErrorSink {
public:
    // The lambda keeps err by reference, which holds because the object lives on RunTavoCli's
    // stack. Each report is one line, "tavo-cli: WHERE: error N: DESCRIPTION (DETAIL)", without
    // the parentheses when the detail is empty.
    explicit OneLineErrorSink(QTextStream& err)
        : previous_(SetErrorSink([&err](const ErrorReport& r) {
              err << "tavo-cli: " << r.where << ": error " << r.number << ": " << ErrorDescription(r.number)
                  << (r.detail.isEmpty() ? QString() : " (" + r.detail + ")") << Qt::endl;
          })) {}
    // Puts back the sink that was installed before.
    ~OneLineErrorSink() { SetErrorSink(previous_); }
    OneLineErrorSink(const OneLineErrorSink&) = delete;
    OneLineErrorSink& operator=(const OneLineErrorSink&) = delete;

private:
    ErrorSink previous_;
};

// The default opener: the link of the options, kept until the run ends.
LinkOpener defaultOpener(std::shared_ptr<std::unique_ptr<CliLink>> holder) {
    // Each call replaces the CliLink in the holder, destroying the one before. RunTavoCli shares
    // the holder, so the link and the returned TavoComCtrl reference stay valid until RunTavoCli
    // returns, after the context is gone.
    return [holder](const GlobalOptions& options) -> TavoComCtrl& {
        *holder = std::make_unique<CliLink>(options);
        return (*holder)->link();
    };
}

// --data-dir chooses the folder of the databases and the ini file for this run. The stores forget
// what an earlier run in the same process had opened.
void useDataDirectory(const GlobalOptions& options) {
    if (options.dataDir.isEmpty())
        return;
    // The stores are closed before the override changes, so the next open uses the new directory.
    CloseStores();
    DataDirectory::SetOverride(options.dataDir);
}

int runCommand(const CommandLine& line, QTextStream& out, QTextStream& err, QTextStream& in,
               LinkOpener opener) {
    // --help wins over any command named with it and returns 0.
    if (line.help) {
        out << TavoCliUsage();
        return CliExit::Ok;
    }
    const CliCommand* command = FindCliCommand(line.command);
    if (!command)
        throw CliError::usage("unknown command '" + line.command + "' (tavo-cli --help lists them)");
    // The directory changes only once the command is known, so an unknown command changes nothing.
    useDataDirectory(line.options);
    CliContext context(line.options, out, err, in, std::move(opener));
    try {
        return command->run(context, line.args);
    } catch (const CliError&) {
        throw;
    } catch (const std::exception& e) {
        // A run-time error no layer below has handled: the serial port failed under the command.
        ReportError("tavo-cli." + line.command, ErrorNumberOf(e), ErrorDetailOf(e));
        return CliExit::IoErr;
    }
}

// A settings database that cannot be read ends the run with 74, never with an empty setting.
class SettingsFailureExit {
public:
    // The hook throws a CliError that unwinds through the settings reader up to RunTavoCli's
    // catch, so the run ends with IoErr and its message.
    SettingsFailureExit()
        : previous_(SetConfigFatalHook([] {
              throw CliError(CliExit::IoErr, "cannot read the settings database " + SettingsDatabasePath());
          })) {}
    ~SettingsFailureExit() { SetConfigFatalHook(previous_); }
    SettingsFailureExit(const SettingsFailureExit&) = delete;
    SettingsFailureExit& operator=(const SettingsFailureExit&) = delete;

private:
    std::function<void()> previous_;
};

}  // namespace

int RunTavoCli(const QStringList& arguments, QTextStream& out, QTextStream& err, QTextStream& in,
               LinkOpener opener) {
    // Both hooks are in place before parsing, so errors at any step go through them. They are
    // removed in reverse order when the function returns.
    OneLineErrorSink sink(err);
    SettingsFailureExit settingsFailure;
    // The holder is made here, outside runCommand, so the default link outlives the CliContext.
    auto holder = std::make_shared<std::unique_ptr<CliLink>>();
    if (!opener)
        opener = defaultOpener(holder);
    int status = CliExit::Ok;
    try {
        status = runCommand(ParseCommandLine(arguments), out, err, in, std::move(opener));
    } catch (const CliError& e) {
        err << "tavo-cli: " << e.message() << Qt::endl;
        status = e.exitCode();
    }
    // Both streams are flushed before the status is returned, so the output is complete even for a
    // caller that exits at once.
    out.flush();
    err.flush();
    return status;
}

bool CommandDrawsPages(const QStringList& arguments) {
    try {
        const CommandLine line = ParseCommandLine(arguments);
        // --help never draws pages. When parsing fails, main makes a plain core application and
        // the real run reports the error.
        const CliCommand* command = line.help ? nullptr : FindCliCommand(line.command);
        return command && command->drawsPages;
    } catch (const CliError&) {
        return false;
    }
}

QString TavoCliUsage() {
    QString text =
        "usage: tavo-cli [--device PATH | --simulate] [--baud N] [--unit N] [--timeout MS] [--retries N]\n"
        "                [--data-dir DIR] COMMAND [ARGS]\n"
        "\n"
        "  --device PATH   serial device of the unit (else the ini file's port)\n"
        "  --simulate      talk to a simulated unit started for this run\n"
        "  --baud N        serial speed (else the ini file's, else 9600)\n"
        "  --unit N        unit number, 1..254 (default 1)\n"
        "  --timeout MS    time-out of one attempt (default 1000)\n"
        "  --retries N     attempts of a read or of a register write (default 3; a command is sent once)\n"
        "  --data-dir DIR  data directory (else TAVO_DATA_DIR, else the default one)\n"
        "\n"
        "commands:\n";
    // One entry per command, in table order: the synopsis, then the summary indented below it.
    for (const CliCommand& command : CliCommands())
        text += QString("  %1\n      %2\n").arg(command.synopsis, command.summary);
    text +=
        "\n"
        "exit status: 0 success; 1..7 the link or command result (1 no answer, 2 bad address, 3 bad count,\n"
        "4 unit above 64, 5 unexpected reply, 6 aborted, 7 unit stayed busy); 64 usage error; 65 bad data\n"
        "file; 66 input file missing or unreadable; 69 the unit's event transmission is off (monitor); 73 "
        "output\n"
        "file cannot be created; 74 other I/O error; 78 a bad setting in the ini file.\n";
    return text;
}
