#include "SettingsCommand.h"

#include <termios.h>
#include <unistd.h>

#include <QFile>
#include <map>
#include <optional>

#include "CliContext.h"
#include "DataDirectory.h"
#include "ErrorHandling.h"
#include "Global.h"
#include "Passwords.h"
#include "RunTimeError.h"

namespace {

constexpr int kOk = 0;
constexpr int kUsage = 64;
constexpr int kBadData = 65;
constexpr int kNoInput = 66;
constexpr int kIoError = 74;

const char kUsageText[] =
    "usage: tavo-cli settings set-password factory|config|config2|operation|transmission < FILE\n"
    "       tavo-cli settings get TAG\n"
    "       tavo-cli settings set 20|21|22|30 VALUE";

const std::map<QString, int>& passwordLevels() {
    static const std::map<QString, int> levels = {
        {"factory", 10}, {"config", 11}, {"operation", 12}, {"transmission", 13}, {"config2", 14}};
    return levels;
}

bool isPasswordTag(int tag) { return tag >= 10 && tag <= 14; }
bool isSettableTag(int tag) { return tag == 20 || tag == 21 || tag == 22 || tag == 30; }

std::optional<int> tagOf(const QString& text) {
    bool ok = false;
    const int tag = text.toInt(&ok);
    return ok ? std::optional<int>(tag) : std::nullopt;
}

int fail(QTextStream& err, int status, const QString& message) {
    err << "tavo-cli settings: " << message << Qt::endl;
    return status;
}

int usage(QTextStream& err, const QString& message) {
    err << "tavo-cli settings: " << message << '\n' << kUsageText << Qt::endl;
    return kUsage;
}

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
    explicit EchoOff(QTextStream& in) {
        const auto* file = qobject_cast<QFile*>(in.device());
        if (!file || !::isatty(file->handle()) || ::tcgetattr(file->handle(), &saved_) != 0) return;
        fd_ = file->handle();
        termios quiet = saved_;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(fd_, TCSANOW, &quiet);
    }
    ~EchoOff() {
        if (fd_ >= 0) ::tcsetattr(fd_, TCSANOW, &saved_);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;
    bool OnTerminal() const { return fd_ >= 0; }

private:
    int fd_ = -1;
    termios saved_{};
};

int setPassword(const QStringList& args, QTextStream& err, QTextStream& in) {
    if (args.size() != 2) return usage(err, "set-password takes one level");
    const auto level = passwordLevels().find(args[1]);
    if (level == passwordLevels().end()) return usage(err, "unknown level " + args[1]);

    QString password;
    {
        EchoOff echoOff(in);
        if (echoOff.OnTerminal()) err << "Password for the " << args[1] << " level: " << Qt::flush;
        if (!in.readLineInto(&password)) return fail(err, kNoInput, "no password on the standard input");
        if (echoOff.OnTerminal()) err << Qt::endl;
    }
    if (password.endsWith('\r')) password.chop(1);
    try {
        if (!StorePassword(level->second, password))
            return fail(err, kBadData, QString("the settings database has no row for tag %1").arg(level->second));
    } catch (const RunTimeError& e) {
        return engineFailure(err, e);
    }
    return kOk;
}

int get(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (args.size() != 2) return usage(err, "get takes one tag");
    const std::optional<int> tag = tagOf(args[1]);
    if (!tag) return usage(err, "the tag must be a number: " + args[1]);
    if (isPasswordTag(*tag))
        out << (PasswordIsSet(*tag) ? "set" : "empty") << Qt::endl;
    else
        out << GetConfig(QString::number(*tag)) << Qt::endl;
    return kOk;
}

int set(const QStringList& args, QTextStream& err) {
    if (args.size() != 3) return usage(err, "set takes a tag and a value");
    const std::optional<int> tag = tagOf(args[1]);
    if (!tag || !isSettableTag(*tag))
        return usage(err, "only tags 20, 21, 22 and 30 can be set; passwords use set-password");
    QString value = args[2];
    // The address is kept with Windows line ends, as the factory settings store it.
    if (*tag == 21) value.replace("\r\n", "\n").replace('\n', "\r\n");
    try {
        if (!WriteConfig(QString::number(*tag), value))
            return fail(err, kBadData, QString("the settings database has no row for tag %1").arg(*tag));
    } catch (const RunTimeError& e) {
        return engineFailure(err, e);
    }
    return kOk;
}

}  // namespace

int RunSettingsCommand(const QStringList& args, QTextStream& out, QTextStream& err, QTextStream& in) {
    if (args.isEmpty()) return usage(err, "missing action");
    const QString& action = args[0];
    if (action != "set-password" && action != "get" && action != "set") return usage(err, "unknown action " + action);

    QString error;
    if (!OpenSettingsDatabase(&error))
        return fail(err, kIoError, "cannot open the settings database " + SettingsDatabasePath() + ": " + error);
    if (action == "set-password") return setPassword(args, err, in);
    if (action == "get") return get(args, out, err);
    return set(args, err);
}

CliCommand SettingsCliCommand() {
    return {"settings", "settings set-password LEVEL | get TAG | set TAG VALUE",
            "provision the settings database: passwords (read from stdin), company identity, option 30",
            [](CliContext& context, const QStringList& args) {
                if (!context.options().dataDir.isEmpty()) DataDirectory::SetOverride(context.options().dataDir);
                return RunSettingsCommand(args, context.out(), context.err(), context.in());
            }};
}
