#include "LinkCommands.h"

#include <QDateTime>
#include <cstdint>
#include <limits>

#include "CliArgs.h"
#include "CliContext.h"
#include "CliError.h"
#include "CommFunctions.h"
#include "Maintenance.h"
#include "Naming.h"
#include "TavoComCtrl.h"

namespace {

constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

// status: the status word with its fields, and the event counter.
int runStatus(CliContext& ctx, const QStringList& args) {
    RequireArgCount(args, 0, 0, "status");
    std::vector<int32_t> words;
    const int32_t result = ctx.link().ReadWords(ctx.unit(), VigilRegisters::Status, 2, words);
    if (result != eCommErrNone)
        return ctx.commResult("status", result);
    const auto word = static_cast<uint16_t>(words[0]);
    const auto counter = static_cast<uint16_t>(words[1]);
    ctx.out() << "status=" << word << " events=" << (word & VigilStatus::EventCountMask)
              << " busy=" << ((word & VigilStatus::Busy) ? 1 : 0)
              << " polling=" << ((word & VigilStatus::Polling) ? 1 : 0) << " counter=" << counter << Qt::endl;
    // Bit 15 makes the word negative, which every part of the program takes as a unit that does not
    // answer as it should.
    if (word & 0x8000)
        return ctx.commResult("status", eCommErrAnormalReply);
    return CliExit::Ok;
}

// read-registers ADDR COUNT: the values as signed decimals separated by spaces. The link judges the
// address and the count (results 2 and 3).
int runReadRegisters(CliContext& ctx, const QStringList& args) {
    RequireArgCount(args, 2, 2, "read-registers ADDR COUNT");
    const auto address = static_cast<int32_t>(ParseInteger(args[0], kInt32Min, kInt32Max, "ADDR"));
    const auto count = static_cast<int>(ParseInteger(args[1], kInt32Min, kInt32Max, "COUNT"));
    std::vector<int32_t> values;
    const int32_t result = ctx.link().ReadWords(ctx.unit(), address, count, values);
    if (result != eCommErrNone)
        return ctx.commResult("read-registers", result);
    QStringList texts;
    for (int32_t v : values) texts << QString::number(v);
    ctx.out() << texts.join(' ') << Qt::endl;
    return CliExit::Ok;
}

// write-registers ADDR V...: one write of every value, each -32768..65535; retried like a read,
// except a write to the command block (register 3), which goes out once.
int runWriteRegisters(CliContext& ctx, const QStringList& args) {
    const QString usage = "write-registers ADDR V...";
    RequireArgCount(args, 2, std::numeric_limits<int>::max(), usage);
    const auto address = static_cast<int32_t>(ParseInteger(args[0], kInt32Min, kInt32Max, "ADDR"));
    std::vector<int32_t> values;
    for (const QString& text : args.mid(1))
        values.push_back(static_cast<int32_t>(ParseInteger(text, -32768, 65535, "V")));
    return ctx.commResult("write-registers", WriteRegisters(ctx.link(), ctx.unit(), address, values));
}

// send-command CODE [P1 .. P5] [--wait]
int runSendCommand(CliContext& ctx, const QStringList& arguments) {
    QStringList args = arguments;
    const bool wait = TakeFlag(args, "--wait");
    RequireArgCount(args, 1, 6, "send-command CODE [P1 .. P5] [--wait]");
    uint8_t bytes[6] = {};
    const char* names[6] = {"CODE", "P1", "P2", "P3", "P4", "P5"};
    for (qsizetype i = 0; i < args.size(); ++i)
        bytes[i] = static_cast<uint8_t>(ParseInteger(args[i], 0, 255, names[i]));
    VigilCommand cmd;
    cmd.Code = bytes[0];
    cmd.Param1 = bytes[1];
    cmd.Param2 = bytes[2];
    cmd.Param3 = bytes[3];
    cmd.Param4 = bytes[4];
    cmd.Param5 = bytes[5];
    return ctx.commResult("send-command", SendCommand(ctx.link(), ctx.unit(), cmd, wait));
}

// time: the unit's clock as YYYY-MM-DD HH:MM:SS.
int runTime(CliContext& ctx, const QStringList& args) {
    RequireArgCount(args, 0, 0, "time");
    QDateTime clock;
    const int32_t result = GetTime(ctx.link(), ctx.unit(), clock);
    if (result != eCommErrNone)
        return ctx.commResult("time", result);
    if (!clock.isValid())
        throw CliError(eCommErrAnormalReply, "time: the unit's clock holds no valid date");
    ctx.out() << clock.toString("yyyy-MM-dd HH:mm:ss") << Qt::endl;
    return CliExit::Ok;
}

// YYYY-MM-DDTHH:MM:SS as a unit clock time (no time zone: an hour the PC's clock skips is a time like
// any other); invalid when the text is no date and time.
QDateTime clockTimeOf(const QString& text) {
    const QStringList parts = text.split('T');
    if (parts.size() != 2)
        return {};
    const QDate date = QDate::fromString(parts[0], "yyyy-MM-dd");
    const QTime time = QTime::fromString(parts[1], "HH:mm:ss");
    if (!date.isValid() || !time.isValid())
        return {};
    return UnitClockTime(date, time);
}

// set-time YYYY-MM-DDTHH:MM:SS | now
int runSetTime(CliContext& ctx, const QStringList& args) {
    RequireArgCount(args, 1, 1, "set-time YYYY-MM-DDTHH:MM:SS | now");
    const QDateTime time = args[0] == "now" ? UnitClockNow() : clockTimeOf(args[0]);
    if (!time.isValid())
        throw CliError::usage(QString("set-time needs YYYY-MM-DDTHH:MM:SS or now, not '%1'").arg(args[0]));
    return ctx.commResult("set-time", SetTime(ctx.link(), ctx.unit(), time));
}

// version: version=<x.y> date=YYYY-MM-DD
int runVersion(CliContext& ctx, const QStringList& args) {
    RequireArgCount(args, 0, 0, "version");
    float version = 0;
    QDate date;
    const int32_t result = GetVersion(ctx.link(), ctx.unit(), version, date);
    if (result != eCommErrNone)
        return ctx.commResult("version", result);
    if (!date.isValid())
        throw CliError(eCommErrAnormalReply, "version: the unit's version date is no valid date");
    ctx.out() << "version=" << Maintenance::VersionText(version) << " date=" << date.toString("yyyy-MM-dd")
              << Qt::endl;
    return CliExit::Ok;
}

// detect MODULE: <type code> <type name>
int runDetect(CliContext& ctx, const QStringList& args) {
    RequireArgCount(args, 1, 1, "detect MODULE");
    const int module = static_cast<int>(ParseInteger(args[0], 0, 64, "MODULE"));
    int32_t result = eCommErrNone;
    const std::optional<int32_t> type = DetecterPanneau(ctx.link(), ctx.unit(), module, &result);
    if (!type)
        return ctx.commResult("detect", result);
    ctx.out() << *type << ' ' << ModuleTypeName(static_cast<int16_t>(*type)) << Qt::endl;
    return CliExit::Ok;
}

}  // namespace

std::vector<CliCommand> LinkCommands() {
    return {
        {"status", "status", "the unit's status word, its fields and the event counter", runStatus},
        {"read-registers", "read-registers ADDR COUNT", "read COUNT registers from ADDR", runReadRegisters},
        {"write-registers", "write-registers ADDR V...", "write the values from ADDR in one write",
         runWriteRegisters},
        {"send-command", "send-command CODE [P1 .. P5] [--wait]",
         "hand the unit a command; --wait waits until it is carried out", runSendCommand},
        {"time", "time", "the unit's clock", runTime},
        {"set-time", "set-time YYYY-MM-DDTHH:MM:SS | now", "set the unit's clock", runSetTime},
        {"version", "version", "the unit's firmware version and its date", runVersion},
        {"detect", "detect MODULE", "detect the type of module MODULE (0..64) on the bus", runDetect},
    };
}
