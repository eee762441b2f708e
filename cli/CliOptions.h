#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// The global options of tavo-cli, given before the command:
//   [--device PATH | --simulate] [--baud N] [--unit N] [--timeout MS] [--retries N] [--data-dir DIR]
// Each value option takes its value as the next argument or after "=" (--unit=3).
struct GlobalOptions {
    QString device;               // --device: the serial device for this run
    bool simulate = false;        // --simulate: a simulated unit started in-process
    std::optional<int32_t> baud;  // --baud: else the ini file's speed, else the link's default
    int16_t unit = 1;             // --unit: the unit number, 1..254
    int32_t timeoutMs = 1000;     // --timeout: time-out of one attempt, ms
    int16_t retries = 3;          // --retries: attempts of a read or register write
    QString dataDir;              // --data-dir: else TAVO_DATA_DIR, else the default data directory
};

struct CommandLine {
    GlobalOptions options;
    bool help = false;  // --help or -h: print the usage and stop
    QString command;    // empty only with help
    QStringList args;   // everything after the command, for the command itself
};

// Parses the arguments (without the program name). Throws CliError with exit status 64 on a usage error.
CommandLine ParseCommandLine(const QStringList& arguments);
