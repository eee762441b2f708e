#pragma once

#include <QDate>
#include <QDateTime>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "TavoComCtrl.h"

// The command layer of the central unit: its status word, its command block and the few operations
// built on them (clock, firmware version, module detection). Every operation takes the link and the
// unit number, runs synchronously on the caller's thread, and returns the link's CommErrorConstants
// extended by eCommErrBusy (7) for a unit that stays busy.
//
// A run-time error inside an operation (a serial-port error raised by the link, a clock that is no
// date) is handed to the error report as "CommFunctions.<operation>". The operation then ends with
// its fallback: out arguments not yet set keep the value the caller passed in; an exchange that a
// port error stopped reports eCommErrTimeOut (VigilGetStatus: -1), so that no caller takes it for
// a completed exchange; DetecterPanneau gives no value. A clock or version date that is not a valid
// date is reported and the operation returns 0 with its out arguments untouched, as its callers
// expect (they show a date only when one was set).

// Registers of the unit used here (each block is always read or written whole at its own start).
namespace VigilRegisters {
inline constexpr int32_t Status = 1;      // 2 words: status word, event counter
inline constexpr int32_t Command = 3;     // 3 words: one VigilCommand
inline constexpr int32_t Reply = 4;       // the reply of the last command (detected module type)
inline constexpr int32_t Clock = 4106;    // 6 words: year, month, day, hour, minute, second
inline constexpr int32_t Version = 4107;  // 5 words: major, minor, day, month, year
}  // namespace VigilRegisters

// Bits of the status word (register 1).
namespace VigilStatus {
inline constexpr int EventCountMask = 0x00FF;  // events waiting in the unit's buffer
inline constexpr int Busy = 0x2000;            // a command is in progress
inline constexpr int Polling = 0x4000;         // module bus polling is on
}  // namespace VigilStatus

// The command record; start from all zero and fill only what the command needs. It goes to the unit
// as registers 3, 4, 5 with the bytes paired low byte first: Param1*256+Code, Param3*256+Param2,
// Param5*256+Param4.
struct VigilCommand {
    uint8_t Code = 0;
    uint8_t Param1 = 0;  // as a rule a module number, 0 for all modules
    uint8_t Param2 = 0;
    uint8_t Param3 = 0;  // command 1: kind of acknowledgement; command 2: horn on/off
    uint8_t Param4 = 0;
    uint8_t Param5 = 0;
};

// The status word (0 or positive), or the negated link result (-1..-6) when the read failed. A
// status word with bit 15 set is negative too and callers take it as a unit that does not answer.
int16_t VigilGetStatus(TavoComCtrl& link, int16_t unit);

// Writes the command block; with `wait`, then waits until the unit has carried the command out.
// 0 done (or written, without wait), link result 1..6, or 7 (the unit stayed busy).
int32_t SendCommand(TavoComCtrl& link, int16_t unit, const VigilCommand& cmd, bool wait);

// Writes the command block (registers 3..5) with a single attempt: the unit acts on every copy that
// reaches it, so a lost reply is never answered by sending the command again. Link result.
int32_t WriteCommandBlock(TavoComCtrl& link, int16_t unit, std::vector<int32_t>& registers);
// Writes a run of registers from `address`: retried like a read (TavoComCtrl::WriteWords), except
// the command block at register 3, which is written once. Link result.
int32_t WriteRegisters(TavoComCtrl& link, int16_t unit, int32_t address, std::vector<int32_t>& values);

// Polls the status word every 100 ms until the unit clears its busy bit: 0 when it did, the link
// result of a failed poll at once, 7 after 1000 polls (even when the 1000th finds it idle). Every 100
// polls the unit is nudged with command 1, all parameters zero, sent without waiting.
int32_t WaitForEndFunction(TavoComCtrl& link, int16_t unit);

// The unit's clock is a date and time with no time zone: whatever the PC's zone, every date and time
// of the calendar can be set and read back (2026-03-29 02:30 is no gap for the unit). It is carried as a
// QDateTime in UTC, the one kind of QDateTime without daylight-saving rules; its date() and time() are the
// unit's own fields. Build one with UnitClockTime, never from the PC's local time.
QDateTime UnitClockTime(const QDate& date, const QTime& time);
// The PC's clock as its user reads it (local wall time), as a unit clock time: what "set the unit to
// the PC's time" writes.
QDateTime UnitClockNow();

// The clock block, without the error report: on 0 `time` holds the unit's date and time, or nothing when
// the six words form no date and time; on a link failure `time` holds nothing. A window that reads the
// clock every second decides itself how often to tell the user about a clock that holds no date.
int32_t ReadUnitClock(TavoComCtrl& link, int16_t unit, std::optional<QDateTime>& time);
// The unit's clock as a unit clock time (UnitClockTime). On a link failure `out` becomes a null
// date-time; a clock that holds no date is reported and `out` kept.
int32_t GetTime(TavoComCtrl& link, int16_t unit, QDateTime& out);
// Writes the year (full), month, day, hour, minute and second of `time`, as its date() and time() read,
// to the clock. Give a unit clock time: a local QDateTime cannot hold the hour a clock change skips.
int32_t SetTime(TavoComCtrl& link, int16_t unit, const QDateTime& time);

// The firmware version as major "." minor read as a decimal number (3 and 2 give 3.2; minor 5 and 50
// both give x.5), and its date. On a link failure the version is 0 and the date null.
int32_t GetVersion(TavoComCtrl& link, int16_t unit, float& version, QDate& date);

// Asks the unit to detect the type of module `module` (command 52, waited for) and reads the type
// from the reply register: the detected type, or nothing when any step failed. With `result`, also
// the link or command result of the detection (0 when a type came back).
std::optional<int32_t> DetecterPanneau(TavoComCtrl& link, int16_t unit, int module,
                                       int32_t* result = nullptr);

// The pause between two status polls of WaitForEndFunction, by default a real sleep. Tests put in a
// function that only counts. Returns the previous one; an empty function restores the real sleep.
using CommandSleep = std::function<void(int ms)>;
CommandSleep SetCommandSleep(CommandSleep sleep);
