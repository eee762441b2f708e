/*
 * Parses the global options that come before the command. A reader walks the arguments while they
 * start with '-', and each word is split at its first '=' and applied to GlobalOptions. The first
 * word that does not start with '-' is the command, and everything after it goes to the command
 * untouched. Value options take their value after '=' or from the next argument, so "--unit 3" and
 * "--unit=3" are the same, while flags refuse an '=' value. Every problem is thrown as a usage
 * error.
 */
#include "CliOptions.h"

#include <limits>

#include "CliArgs.h"
#include "CliError.h"

namespace {

// Splits "--name=value" into its two parts; a bare "--name" gives no value.
struct OptionWord {
    QString name;
    std::optional<QString> value;
};

OptionWord splitOption(const QString& word) {
    // Only the first '=' splits, so "--device=/dev/a=b" gives the name "--device" and the value
    // "/dev/a=b".
    const qsizetype eq = word.indexOf('=');
    if (eq < 0)
        return {word, std::nullopt};
    return {word.left(eq), word.mid(eq + 1)};
}

class OptionReader {
public:
    explicit OptionReader(const QStringList& arguments) : args_(arguments) {}

    // Any word starting with '-', including a negative number such as "-5", is read as an option
    // here and, being unknown, is refused.
    bool atOption() const { return pos_ < args_.size() && args_[pos_].startsWith('-'); }
    bool atEnd() const { return pos_ >= args_.size(); }
    QString next() { return args_[pos_++]; }
    QStringList rest() const { return args_.mid(pos_); }

    // The value of a value option: after "=", else the next argument.
    QString valueOf(const OptionWord& option) {
        if (option.value)
            return *option.value;
        if (atEnd())
            throw CliError::usage(option.name + " needs a value");
        // The next word is taken even when it starts with '-', so "--device --simulate" sets the
        // device to "--simulate".
        return next();
    }

private:
    const QStringList& args_;
    qsizetype pos_ = 0;
};

void applyOption(GlobalOptions& o, bool& help, const OptionWord& option, OptionReader& reader) {
    const QString& name = option.name;
    const auto flag = [&] {
        if (option.value)
            throw CliError::usage(name + " takes no value");
    };
    constexpr int64_t maxInt32 = std::numeric_limits<int32_t>::max();
    if (name == "--help" || name == "-h") {
        flag();
        help = true;
    } else if (name == "--simulate") {
        flag();
        o.simulate = true;
    } else if (name == "--device") {
        o.device = reader.valueOf(option);
        if (o.device.isEmpty())
            throw CliError::usage("--device needs a device path");
    } else if (name == "--baud") {
        o.baud = static_cast<int32_t>(ParseInteger(reader.valueOf(option), 1, maxInt32, "--baud"));
    } else if (name == "--unit") {
        // The ranges 1..254 here and 1..32767 for --retries fit int16_t, so the casts keep the
        // value; a time-out of 0 is accepted.
        o.unit = static_cast<int16_t>(ParseInteger(reader.valueOf(option), 1, 254, "--unit"));
    } else if (name == "--timeout") {
        o.timeoutMs = static_cast<int32_t>(ParseInteger(reader.valueOf(option), 0, maxInt32, "--timeout"));
    } else if (name == "--retries") {
        o.retries = static_cast<int16_t>(ParseInteger(reader.valueOf(option), 1, 32767, "--retries"));
    } else if (name == "--data-dir") {
        o.dataDir = reader.valueOf(option);
        if (o.dataDir.isEmpty())
            throw CliError::usage("--data-dir needs a directory");
    } else {
        throw CliError::usage("unknown option " + name);
    }
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
    CommandLine line;
    OptionReader reader(arguments);
    while (reader.atOption()) applyOption(line.options, line.help, splitOption(reader.next()), reader);
    // This is checked after all options are read, so their order on the command line does not
    // matter.
    if (line.options.simulate && !line.options.device.isEmpty())
        throw CliError::usage("--device and --simulate exclude each other");
    // Only --help lets a line end without a command. --help followed by a command still returns
    // that command, with help set.
    if (reader.atEnd()) {
        if (line.help)
            return line;
        throw CliError::usage("no command given (tavo-cli --help lists them)");
    }
    line.command = reader.next();
    // Words after the command are not parsed here, so a command's own options, such as --wait,
    // reach the command.
    line.args = reader.rest();
    return line;
}
