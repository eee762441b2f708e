#pragma once

#include <QString>
#include <stdexcept>

// Exit status of tavo-cli. The link and command results 1..7 (CommErrorConstants) are exit statuses
// of their own, between success and the usage errors.
namespace CliExit {
inline constexpr int Ok = 0;
inline constexpr int Usage = 64;        // bad command line
inline constexpr int DataErr = 65;      // bad data file
inline constexpr int NoInput = 66;      // input file missing or unreadable
inline constexpr int Unavailable = 69;  // the unit's event transmission is off (monitor)
inline constexpr int CantCreate = 73;   // output file cannot be created
inline constexpr int IoErr = 74;        // any other input/output error (the serial port)
inline constexpr int Config = 78;       // a bad setting in the ini file
}  // namespace CliExit

// Ends a command with an exit status and one line for stderr (without the "tavo-cli: " prefix).
class CliError : public std::runtime_error {
public:
    CliError(int exitCode, const QString& message)
        : std::runtime_error(message.toStdString()), exitCode_(exitCode), message_(message) {}

    int exitCode() const noexcept { return exitCode_; }
    const QString& message() const noexcept { return message_; }

    static CliError usage(const QString& message) { return CliError(CliExit::Usage, message); }

private:
    int exitCode_;
    QString message_;
};
