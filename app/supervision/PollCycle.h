#pragma once

#include <QStringList>
#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "EventLineBuilder.h"
#include "EventRecord.h"
#include "HistoryLogger.h"
#include "UnconfirmedEvents.h"

class TavoComCtrl;

// What one tick of the poll cycle did.
struct TickResult {
    int32_t statusResult = 0;  // the status read: 0, 6 when the cycle was stopped, else no answer
    long errorNumber = 0;      // a serial-port error raised during the tick (statusResult is then 1)
    bool errorIsNew = false;   // ... and not the error of the tick before
    bool stopped = false;      // the cycle was asked to stop: nothing of the tick is to be shown
    int storedEvents = -1;     // the events the unit holds (low byte of the status word); -1 unread
    bool bufferRead = false;   // the event buffer was read this tick, whole or in part
    bool bufferComplete = false;
    std::vector<EventRecord> records;          // the events read, in buffer order
    QStringList lines;                         // the text line of each of them
    QStringList logged;                        // the lines appended to history files
    std::optional<HistoryFailure> logFailure;  // a history file could not be written
    bool logFailureIsNew = false;              // ... and it is not the failure of the tick before
    int32_t confirmResult = -1;                // the result of the events-received command; -1 when not sent
    int confirmed = 0;                         // how many leading events it told the unit of
    bool confirmPostponed = false;             // the buffer changed while it was read: told at a later tick
};

// The event monitor's poll cycle, without any window: the tavo-cli monitor and the Alerion window
// drive it with a tick each second. One tick:
//   1. reads the status block (status word and event counter);
//   2. when the counter or the number of stored events differs from what the last complete tick saw
//      (at the first tick always), reads the n stored events in blocks of at most 20 events (6·b
//      words at 256 + first event; a failed block is read again, and the third failure of a tick ends
//      the reading);
//   3. builds the text line of every event read and appends to the history files the lines of the
//      events whose transfer flag is 0, except those already logged and not yet confirmed;
//   4. when new events were read and every one of them is logged, reads the status block again and,
//      if the counter has not moved, sends the events-received command 34 with k, the number of
//      leading events read (the unit marks the first k as received), waiting for the unit to carry
//      it out.
// A tick that did not read the whole buffer, could not log, could not send 34 or saw 34 fail leaves
// the counter unknown, so the next tick reads the buffer again; events logged but not confirmed are
// remembered (UnconfirmedEvents) and not logged twice. Lists and windows are the caller's: the result
// carries the events read and their lines.
//
// The exchanges of a tick hold the link's claim from start to end. A cycle is used by one thread at a
// time (a worker); RequestStop may be called from any thread.
class PollCycle {
public:
    static constexpr int BlockEvents = 20;
    static constexpr int MaxBlockFailures = 3;
    static constexpr int32_t EventBuffer = 256;

    PollCycle(TavoComCtrl& link, int16_t unit, EventLineBuilder lines, HistoryLogger logger);

    TickResult Tick();

    // The global acknowledgement (command 1: 1, 0, 0, 2, 0, 0, waited for). The counter becomes
    // unknown, so the next tick reads the buffer again. The command's result.
    int32_t Acknowledge();

    // Ends the cycle's work as soon as possible: the exchange in progress is aborted, the tick ends
    // at the next exchange with result 6, and later ticks do nothing.
    void RequestStop();
    bool StopRequested() const { return stop_; }

    int32_t LastCounter() const { return lastCounter_; }
    size_t Unconfirmed() const { return unconfirmed_.Count(); }
    HistoryLogger& Logger() { return logger_; }
    const EventLineBuilder& Lines() const { return lines_; }

private:
    struct Status {
        int count = 0;
        int32_t counter = 0;
    };
    TickResult tick();
    int32_t readStatus(Status& status);
    std::vector<EventWords> readBuffer(int count, TickResult& r);
    void logNewEvents(const std::vector<EventWords>& words, TickResult& r);
    void confirm(const Status& status, const std::vector<EventWords>& words, TickResult& r);
    void settle(const Status& status, bool settled);

    TavoComCtrl& link_;
    int16_t unit_;
    EventLineBuilder lines_;
    HistoryLogger logger_;
    UnconfirmedEvents unconfirmed_;
    std::atomic<bool> stop_{false};
    int32_t lastCounter_ = -1;
    int lastCount_ = -1;
    std::optional<HistoryFailure> lastLogFailure_;
    long lastErrorNumber_ = 0;
};
