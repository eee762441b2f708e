/*
 * RunSettingsCommand checks the action word, opens the settings database, then hands the words to
 * setPassword, get or set. Each of these returns an exit status from the constants below and
 * reports a failure as one line on err through fail or usage. setPassword reads one line from in,
 * with echo turned off while it comes from a terminal, and stores it with StorePassword under its
 * level's tag. set sends tag 22 through LogoFile's plan and install before it writes the bare
 * name, and writes the other tags straight with WriteConfig. Engine errors arrive as RunTimeError
 * and become status 74.
 */
#include "SettingsCommand.h"

#include <termios.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <map>
#include <optional>

#include "CliContext.h"
#include "DataDirectory.h"
#include "ErrorHandling.h"
#include "Global.h"
#include "LogoFile.h"
#include "Passwords.h"
#include "RunTimeError.h"

namespace {

// The exit statuses of this command; SettingsCliCommand returns them as the command's result.
constexpr int kOk = 0;
constexpr int kUsage = 64;
constexpr int kBadData = 65;
constexpr int kNoInput = 66;
constexpr int kCantCreate = 73;
constexpr int kIoError = 74;

const char kUsageText[] =
    "usage: tavo-cli settings set-password factory|config|config2|operation|transmission < FILE\n"
    "       tavo-cli settings get TAG\n"
    "       tavo-cli settings set 20|21|30 VALUE\n"
    "       tavo-cli settings set 22 PICTURE [--replace]";

// The level words and their tags. config2 is 14, after transmission, so the order of the usage
// text is not the order of the tags. The map is built once, on the first call.
const std::map<QString, int>& passwordLevels() {
    static const std::map<QString, int> levels = {
        {"factory", 10}, {"config", 11}, {"operation", 12}, {"transmission", 13}, {"config2", 14}};
    return levels;
}

// For these tags get reports only whether a value is stored, never the value.
bool isPasswordTag(int tag) {
    return tag >= 10 && tag <= 14;
}
// Only these four tags can be written by set; any other number, a password tag included, is a
// usage error.
bool isSettableTag(int tag) {
    return tag == 20 || tag == 21 || tag == 22 || tag == 30;
}

// Text that is not a whole number gives nullopt, and the callers turn that into a usage error.
std::optional<int> tagOf(const QString& text) {
    bool ok = false;
    const int tag = text.toInt(&ok);
    return ok ? std::optional<int>(tag) : std::nullopt;
}

int fail(QTextStream& err, int status, const QString& message) {
    err << "tavo-cli settings: " << message << Qt::endl;
    return status;
}

// The message is followed by the whole usage text, and the status is always 64.
int usage(QTextStream& err, const QString& message) {
    err << "tavo-cli settings: " << message << '\n' << kUsageText << Qt::endl;
    return kUsage;
}

// The line has the form "DESCRIPTION (error N: DETAIL)": ErrorDescription's text for the number,
// then the engine's own detail.
int engineFailure(QTextStream& err, const RunTimeError& e) {
    return fail(err, kIoError,
                QString("%1 (error %2: %3)")
                    .arg(ErrorDescription(e.number()))
                    .arg(e.number())
                    .arg(QString::fromStdString(e.description())));
}

// Keeps a terminal from echoing the password while it is typed.
class EchoOff {
public:
    // Echo is turned off only when the stream's device is a QFile on a terminal whose attributes
    // can be read. For a pipe or a redirected file, fd_ stays -1 and nothing is changed or
    // restored.
    explicit EchoOff(QTextStream& in) {
        const auto* file = qobject_cast<QFile*>(in.device());
        if (!file || !::isatty(file->handle()) || ::tcgetattr(file->handle(), &saved_) != 0)
            return;
        fd_ = file->handle();
        termios quiet = saved_;
        // Only ECHO is cleared; line mode stays, so readLineInto still gets the whole line once
        // Enter is pressed.
        quiet.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(fd_, TCSANOW, &quiet);
    }
    // The saved attributes come back even when setPassword returns early on a missing line.
    ~EchoOff() {
        if (fd_ >= 0)
            ::tcsetattr(fd_, TCSANOW, &saved_);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;
    // True only when echo was really turned off; setPassword prompts only then.
    bool OnTerminal() const { return fd_ >= 0; }

private:
    int fd_ = -1;
    termios saved_{};
};

int setPassword(const QStringList& args, QTextStream& err, QTextStream& in) {
    if (args.size() != 2)
        return usage(err, "set-password takes one level");
    const auto level = passwordLevels().find(args[1]);
    if (level == passwordLevels().end())
        return usage(err, "unknown level " + args[1]);

    QString password;
    {
        EchoOff echoOff(in);
        if (echoOff.OnTerminal())
            err << "Password for the " << args[1] << " level: " << Qt::flush;
        // Input already at its end fails with 66. An empty line is read as an empty password and
        // is stored.
        if (!in.readLineInto(&password))
            return fail(err, kNoInput, "no password on the standard input");
        // With echo off the user's Enter printed no line break, so this ends the prompt's line.
        if (echoOff.OnTerminal())
            err << Qt::endl;
    }
    // A trailing carriage return that reaches here is dropped: "abc\r" is stored as "abc".
    if (password.endsWith('\r'))
        password.chop(1);
    try {
        // false means the database has no row for the tag, which gives 65 rather than an engine
        // error.
        if (!StorePassword(level->second, password))
            return fail(err, kBadData,
                        QString("the settings database has no row for tag %1").arg(level->second));
    } catch (const RunTimeError& e) {
        return engineFailure(err, e);
    }
    return kOk;
}

// Any whole number is accepted here, not only the tags that set can write.
int get(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (args.size() != 2)
        return usage(err, "get takes one tag");
    const std::optional<int> tag = tagOf(args[1]);
    if (!tag)
        return usage(err, "the tag must be a number: " + args[1]);
    if (isPasswordTag(*tag))
        out << (PasswordIsSet(*tag) ? "set" : "empty") << Qt::endl;
    else
        out << GetConfig(QString::number(*tag)) << Qt::endl;
    return kOk;
}

// The logo named on the command line: a path to a picture (copied into the data directory when it
// lies elsewhere), or the bare name of a picture already there; "" for no logo.
LogoFile::Plan logoPlan(const QString& value, const QString& dataDirectory) {
    // A name with no slash or backslash that is not a file in the current directory names a
    // picture already in the data directory. If "logo.png" exists in the current directory, it is
    // a path that Choose plans to copy. An empty value goes to Named.
    const bool bareName = !value.contains('/') && !value.contains('\\');
    if (bareName && !QFileInfo::exists(value))
        return LogoFile::Named(value, dataDirectory);
    return LogoFile::Choose(value, dataDirectory);
}

// Tag 22 follows the logo's rules (LogoFile.h): a picture, not named as one of the program's files,
// kept in the data directory, stored by its bare name. A different file of that name in the data
// directory is replaced only with --replace.
int setLogo(const QString& value, bool replace, QTextStream& err) {
    // Path() follows --data-dir, which SettingsCliCommand applies before the run.
    const QString dataDirectory = DataDirectory::Path();
    const LogoFile::Plan plan = logoPlan(value, dataDirectory);
    if (plan.verdict != LogoFile::Verdict::Accepted)
        return fail(err, kBadData,
                    QString("the logo %1 is refused: %2").arg(value, LogoFile::RefusalReason(plan.verdict)));
    // Without --replace nothing is copied or written, so the file already in the data directory
    // stays.
    if (plan.replacesOther && !replace)
        return fail(err, kBadData,
                    QString("a different file named %1 is in the data directory %2; --replace replaces it")
                        .arg(plan.name, dataDirectory));
    try {
        // The copy comes before the database write, so a failed copy leaves the old name stored.
        // FileNotFound gives 66; any other copy error gives 73.
        LogoFile::Install(plan, dataDirectory);
    } catch (const RunTimeError& e) {
        return fail(err, e.number() == ErrNo::FileNotFound ? kNoInput : kCantCreate,
                    QString("cannot copy the logo: %1").arg(QString::fromStdString(e.description())));
    }
    try {
        // The stored value is the bare plan.name, never the path given on the command line.
        if (!WriteConfig("22", plan.name))
            return fail(err, kBadData, "the settings database has no row for tag 22");
    } catch (const RunTimeError& e) {
        return engineFailure(err, e);
    }
    return kOk;
}

int set(const QStringList& arguments, QTextStream& err) {
    QStringList args = arguments;
    // --replace may stand anywhere among the words. removeAll strips every copy, so what remains
    // must be exactly "set TAG VALUE".
    const bool replace = args.removeAll("--replace") > 0;
    if (args.size() != 3)
        return usage(err, "set takes a tag and a value");
    const std::optional<int> tag = tagOf(args[1]);
    if (!tag || !isSettableTag(*tag))
        return usage(err, "only tags 20, 21, 22 and 30 can be set; passwords use set-password");
    if (replace && *tag != 22)
        return usage(err, "--replace belongs to the logo (tag 22)");
    if (*tag == 22)
        return setLogo(args[2], replace, err);
    QString value = args[2];
    // The address is kept with Windows line ends, as the factory settings store it.
    if (*tag == 21)
        value.replace("\r\n", "\n").replace('\n', "\r\n");
    try {
        if (!WriteConfig(QString::number(*tag), value))
            return fail(err, kBadData, QString("the settings database has no row for tag %1").arg(*tag));
    } catch (const RunTimeError& e) {
        return engineFailure(err, e);
    }
    return kOk;
}

}  // namespace

// The action word is checked before the database is opened, so a misspelled action fails with 64
// without touching it.
int RunSettingsCommand(const QStringList& args, QTextStream& out, QTextStream& err, QTextStream& in) {
    if (args.isEmpty())
        return usage(err, "missing action");
    const QString& action = args[0];
    if (action != "set-password" && action != "get" && action != "set")
        return usage(err, "unknown action " + action);

    QString error;
    // One open serves every action. A failure gives 74 with the path and the opener's reason.
    if (!OpenSettingsDatabase(&error))
        return fail(err, kIoError,
                    "cannot open the settings database " + SettingsDatabasePath() + ": " + error);
    if (action == "set-password")
        return setPassword(args, err, in);
    if (action == "get")
        return get(args, out, err);
    return set(args, err);
}

CliCommand SettingsCliCommand() {
    // The lambda applies --data-dir before RunSettingsCommand, so the database path and the logo's
    // directory both follow it.
    return {"settings", "settings set-password LEVEL | get TAG | set TAG VALUE",
            "provision the settings database: passwords (read from stdin), company identity, option 30",
            [](CliContext& context, const QStringList& args) {
                if (!context.options().dataDir.isEmpty())
                    DataDirectory::SetOverride(context.options().dataDir);
                return RunSettingsCommand(args, context.out(), context.err(), context.in());
            }};
}
