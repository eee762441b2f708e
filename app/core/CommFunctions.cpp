#include "CommFunctions.h"

#include <QTime>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "ErrorHandling.h"
#include "RunTimeError.h"

namespace {

constexpr int kPollPauseMs = 100;
constexpr int kPollsBetweenNudges = 100;
constexpr int kMaxPolls = 1000;
constexpr int kCommandDetect = 52;
constexpr long kTypeMismatch = 13;

void realSleep(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::mutex& sleepMutex() {
    static std::mutex m;
    return m;
}
CommandSleep& currentSleep() {
    static CommandSleep sleep = realSleep;
    return sleep;
}

void pauseBetweenPolls() {
    CommandSleep sleep;
    {
        std::lock_guard lock(sleepMutex());
        sleep = currentSleep();
    }
    sleep(kPollPauseMs);
}

QString where(const char* operation) {
    return QString("CommFunctions.") + operation;
}

// Runs one operation under the error report. A run-time error stops it with eCommErrTimeOut: the
// exchange did not complete, and nothing was received that a caller could use.
template <class Body>
int32_t trappedExchange(const char* operation, Body&& body) {
    return Trapped(where(operation), int32_t{eCommErrTimeOut}, std::forward<Body>(body));
}

// A value of the unit that should form a date or a time and does not: reported like the type
// mismatch of a failed conversion, the operation's out arguments left as they are.
void reportNoDate(const char* operation) {
    ReportError(where(operation), kTypeMismatch);
}

// The six words of the clock block (year, month, day, hour, minute, second) as a unit clock time, or
// nothing when they form no date and time.
std::optional<QDateTime> clockOfWords(const std::vector<int32_t>& v) {
    const QDate date(v[0], v[1], v[2]);
    const QTime time(v[3], v[4], v[5]);
    if (!date.isValid() || v[0] < 1 || !time.isValid())
        return std::nullopt;
    return UnitClockTime(date, time);
}

std::vector<int32_t> commandRegisters(const VigilCommand& cmd) {
    return {cmd.Param1 * 256 + cmd.Code, cmd.Param3 * 256 + cmd.Param2, cmd.Param5 * 256 + cmd.Param4};
}

// The nudge sent during long waits: command 1 with all parameters zero (a total reset).
void nudgeBusyUnit(TavoComCtrl& link, int16_t unit) {
    VigilCommand reset;
    reset.Code = 1;
    SendCommand(link, unit, reset, false);
}

int32_t detectModuleType(TavoComCtrl& link, int16_t unit, int module, int32_t& type) {
    if (module < 0 || module > 255)
        throw RunTimeError(ErrNo::Overflow, "Tavo", "Overflow");
    TavoComCtrl::Claim claim(link);
    VigilCommand detect;
    detect.Code = kCommandDetect;
    detect.Param1 = static_cast<uint8_t>(module);
    const int32_t sent = SendCommand(link, unit, detect, true);
    if (sent != eCommErrNone)
        return sent;
    std::vector<int32_t> reply;
    const int32_t read = link.ReadWords(unit, VigilRegisters::Reply, 1, reply);
    if (read == eCommErrNone)
        type = reply[0];
    return read;
}

}  // namespace

int16_t VigilGetStatus(TavoComCtrl& link, int16_t unit) {
    // A trapped error counts as a failed read, negated like any other.
    return Trapped(where("VigilGetStatus"), int16_t{-eCommErrTimeOut}, [&]() -> int16_t {
        std::vector<int32_t> words;
        const int32_t result = link.ReadWords(unit, VigilRegisters::Status, 2, words);
        return static_cast<int16_t>(result != eCommErrNone ? -result : words[0]);
    });
}

int32_t SendCommand(TavoComCtrl& link, int16_t unit, const VigilCommand& cmd, bool wait) {
    return trappedExchange("SendCommand", [&]() -> int32_t {
        TavoComCtrl::Claim claim(link);
        std::vector<int32_t> registers = commandRegisters(cmd);
        const int32_t written = link.WriteWords(unit, VigilRegisters::Command, 3, registers);
        if (written != eCommErrNone)
            return written;
        return wait ? WaitForEndFunction(link, unit) : int32_t{eCommErrNone};
    });
}

int32_t WaitForEndFunction(TavoComCtrl& link, int16_t unit) {
    return trappedExchange("WaitForEndFunction", [&]() -> int32_t {
        TavoComCtrl::Claim claim(link);
        for (int count = 1;; ++count) {
            pauseBetweenPolls();
            std::vector<int32_t> words;
            const int32_t result = link.ReadWords(unit, VigilRegisters::Status, 2, words);
            if (result != eCommErrNone)
                return result;
            // The nudge comes before the verdict: on the 1000th poll the unit is busy even if it has
            // just become idle.
            if (count % kPollsBetweenNudges == 0)
                nudgeBusyUnit(link, unit);
            if (count == kMaxPolls)
                return eCommErrBusy;
            if ((words[0] & VigilStatus::Busy) == 0)
                return eCommErrNone;
        }
    });
}

QDateTime UnitClockTime(const QDate& date, const QTime& time) {
    return QDateTime(date, time, Qt::UTC);
}

QDateTime UnitClockNow() {
    const QDateTime local = QDateTime::currentDateTime();
    const QTime time = local.time();
    return UnitClockTime(local.date(), QTime(time.hour(), time.minute(), time.second()));
}

int32_t ReadUnitClock(TavoComCtrl& link, int16_t unit, std::optional<QDateTime>& time) {
    return trappedExchange("ReadUnitClock", [&]() -> int32_t {
        time.reset();
        std::vector<int32_t> words;
        const int32_t result = link.ReadWords(unit, VigilRegisters::Clock, 6, words);
        if (result == eCommErrNone)
            time = clockOfWords(words);
        return result;
    });
}

int32_t GetTime(TavoComCtrl& link, int16_t unit, QDateTime& out) {
    return trappedExchange("GetTime", [&]() -> int32_t {
        std::vector<int32_t> words;
        const int32_t result = link.ReadWords(unit, VigilRegisters::Clock, 6, words);
        if (result != eCommErrNone) {
            out = QDateTime();
            return result;
        }
        const std::optional<QDateTime> clock = clockOfWords(words);
        if (!clock) {
            reportNoDate("GetTime");
            return eCommErrNone;
        }
        out = *clock;
        return eCommErrNone;
    });
}

int32_t SetTime(TavoComCtrl& link, int16_t unit, const QDateTime& time) {
    return trappedExchange("SetTime", [&]() -> int32_t {
        if (!time.isValid())
            throw RunTimeError(ErrNo::InvalidCall, "Tavo", "Invalid procedure call or argument");
        const QDate d = time.date();
        const QTime t = time.time();
        std::vector<int32_t> clock = {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
        return link.WriteWords(unit, VigilRegisters::Clock, 6, clock);
    });
}

int32_t GetVersion(TavoComCtrl& link, int16_t unit, float& version, QDate& date) {
    return trappedExchange("GetVersion", [&]() -> int32_t {
        std::vector<int32_t> v;
        const int32_t result = link.ReadWords(unit, VigilRegisters::Version, 5, v);
        if (result != eCommErrNone) {
            version = 0;
            date = QDate();
            return result;
        }
        // The number is read from its decimal text, so minor 5 and minor 50 give the same version.
        bool isNumber = false;
        const float number = QString("%1.%2").arg(v[0]).arg(v[1]).toFloat(&isNumber);
        if (!isNumber) {
            reportNoDate("GetVersion");
            return eCommErrNone;
        }
        version = number;
        const QDate built(v[4], v[3], v[2]);
        if (!built.isValid() || v[4] < 1) {
            reportNoDate("GetVersion");
            return eCommErrNone;
        }
        date = built;
        return eCommErrNone;
    });
}

std::optional<int32_t> DetecterPanneau(TavoComCtrl& link, int16_t unit, int module, int32_t* result) {
    int32_t outcome = eCommErrTimeOut;  // what a trapped error leaves: never a completed exchange
    const std::optional<int32_t> detected =
        Trapped(where("DetecterPanneau"), std::optional<int32_t>(), [&]() -> std::optional<int32_t> {
            int32_t type = 0;
            outcome = detectModuleType(link, unit, module, type);
            if (outcome != eCommErrNone)
                return std::nullopt;
            return type;
        });
    if (result)
        *result = outcome;
    return detected;
}

CommandSleep SetCommandSleep(CommandSleep sleep) {
    std::lock_guard lock(sleepMutex());
    CommandSleep previous = std::move(currentSleep());
    currentSleep() = sleep ? std::move(sleep) : CommandSleep(realSleep);
    return previous;
}
