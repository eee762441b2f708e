/*
 * Polls one unit's event buffer once per Tick. The status block is read, and the buffer is read
 * again only when its counter or event count differs from the last settled values. The events read
 * become records and lines, new ones go to the history logger once, and command 34 then tells the
 * unit of them. Tick holds the link's claim around tick and turns a thrown serial error into a
 * time-out result. lastCounter_ and lastCount_ carry from tick to tick whether the buffer must be
 * read, and unconfirmed_ carries the events logged but not yet confirmed between logNewEvents,
 * confirm and the pruning after a complete read.
 */
#include "PollCycle.h"

#include <algorithm>

#include "CommFunctions.h"
#include "ErrorHandling.h"
#include "TavoComCtrl.h"

namespace {

// An event is new while the high byte of word 5 is 0: 0x0007 is new, 0x0107 is not.
bool isNew(const EventWords& words) {
    return (words[5] >> 8) == 0;
}

}  // namespace

PollCycle::PollCycle(TavoComCtrl& link, int16_t unit, EventLineBuilder lines, HistoryLogger logger)
    : link_(link), unit_(unit), lines_(std::move(lines)), logger_(std::move(logger)) {}

void PollCycle::RequestStop() {
    stop_ = true;
    link_.Abort();
}

TickResult PollCycle::Tick() {
    TickResult r;
    try {
        TavoComCtrl::Claim claim(link_);
        r = tick();
        lastErrorNumber_ = 0;
    } catch (const std::exception& e) {
        // A serial-port error under the link: taken as a unit that does not answer.
        r = TickResult{};
        r.statusResult = eCommErrTimeOut;
        r.errorNumber = ErrorNumberOf(e);
        // Only a change of error number counts as new: errors 5, 5 give new then not new, and a
        // good tick between them resets the memory to 0, so 5 is new again.
        r.errorIsNew = r.errorNumber != lastErrorNumber_;
        lastErrorNumber_ = r.errorNumber;
    }
    return r;
}

TickResult PollCycle::tick() {
    TickResult r;
    Status status;
    r.statusResult = stop_ ? int32_t(eCommErrAbort) : readStatus(status);
    if (r.statusResult != eCommErrNone) {
        r.stopped = r.statusResult == eCommErrAbort;
        return r;
    }
    r.storedEvents = status.count;
    // Nothing has changed since the last settled tick, so nothing is read; storedEvents is still
    // reported.
    if (status.counter == lastCounter_ && status.count == lastCount_)
        return r;
    if (status.count == 0) {
        unconfirmed_.Clear();
        settle(status, true);
        return r;
    }

    const std::vector<EventWords> words = readBuffer(status.count, r);
    if (r.stopped)
        return r;
    r.bufferRead = true;
    r.bufferComplete = int(words.size()) == status.count;
    for (const EventWords& w : words) {
        r.records.push_back(DecodeEvent(w));
        r.lines << lines_.MakeEventToString(r.records.back());
    }
    if (r.bufferComplete) {
        std::vector<EventWords> stillNew;
        std::copy_if(words.begin(), words.end(), std::back_inserter(stillNew), isNew);
        unconfirmed_.KeepOnly(stillNew);
    }
    logNewEvents(words, r);
    confirm(status, words, r);

    const bool anyNew = std::any_of(words.begin(), words.end(), isNew);
    // The tick settles only when all was read and logged, and either nothing was new or 34
    // succeeded; a postponed 34 leaves confirmResult at -1 and so forces a reread.
    settle(status, r.bufferComplete && !r.logFailure && (!anyNew || r.confirmResult == eCommErrNone));
    return r;
}

int32_t PollCycle::readStatus(Status& status) {
    std::vector<int32_t> words;
    const int32_t result = link_.ReadWords(unit_, VigilRegisters::Status, 2, words);
    if (result != eCommErrNone)
        return result;
    // A status word with bit 15 set is no answer the unit gives.
    if (words[0] < 0)
        return eCommErrAnormalReply;
    status.count = words[0] & VigilStatus::EventCountMask;
    status.counter = words[1] & 0xFFFF;
    return eCommErrNone;
}

std::vector<EventWords> PollCycle::readBuffer(int count, TickResult& r) {
    std::vector<EventWords> events;
    int failures = 0;
    // A failed block is read again at the same offset; failures add up over the whole tick, not
    // per block.
    while (int(events.size()) < count) {
        if (stop_) {
            r.stopped = true;
            break;
        }
        const int done = int(events.size());
        // With 45 events the blocks hold 20, 20 and 5 events at 256, 276 and 296.
        const int b = std::min(BlockEvents, count - done);
        std::vector<int32_t> block;
        const int32_t result = link_.ReadWords(unit_, EventBuffer + done, 6 * b, block);
        if (result == eCommErrAbort) {
            r.stopped = true;
            break;
        }
        if (result != eCommErrNone) {
            if (++failures >= MaxBlockFailures)
                break;
            continue;
        }
        for (const EventWords& w : SplitEventWords(block)) events.push_back(w);
    }
    return events;
}

void PollCycle::logNewEvents(const std::vector<EventWords>& words, TickResult& r) {
    // Because Take works on a copy, each remembered occurrence skips just one matching occurrence
    // here, and unconfirmed_ changes only for lines the logger reports written.
    UnconfirmedEvents alreadyLogged = unconfirmed_;
    std::vector<size_t> attempted;
    for (size_t i = 0; i < words.size(); ++i) {
        if (!isNew(words[i]) || alreadyLogged.Take(words[i]))
            continue;
        logger_.WriteLineToLog(r.records[i], r.lines[qsizetype(i)]);
        attempted.push_back(i);
    }
    const HistoryLogger::PassOutcome outcome = logger_.CloseLog();
    for (size_t j = 0; j < attempted.size(); ++j) {
        if (!outcome.written[j])
            continue;
        unconfirmed_.Add(words[attempted[j]]);
        r.logged << r.lines[qsizetype(attempted[j])];
    }
    if (outcome.failure) {
        r.logFailure = outcome.failure;
        r.logFailureIsNew = lastLogFailure_ != outcome.failure;
        lastLogFailure_ = outcome.failure;
    } else if (!attempted.empty()) {
        // A tick with nothing to log keeps the last failure, so the same failure later is not
        // reported as new.
        lastLogFailure_.reset();
    }
}

void PollCycle::confirm(const Status& status, const std::vector<EventWords>& words, TickResult& r) {
    if (r.logFailure || stop_ || !std::any_of(words.begin(), words.end(), isNew))
        return;
    // The buffer must still be the one that was read: a full buffer that took a new event meanwhile
    // has moved its events, and 34 would mark one that nobody read.
    Status now;
    if (readStatus(now) != eCommErrNone || now.counter != status.counter || now.count != status.count) {
        r.confirmPostponed = true;
        return;
    }
    VigilCommand received;
    received.Code = 34;
    // k counts every event read, new or not, as the leading events the unit marks.
    received.Param1 = uint8_t(words.size());
    r.confirmResult = SendCommand(link_, unit_, received, true);
    if (r.confirmResult != eCommErrNone)
        return;
    r.confirmed = int(words.size());
    // The events logged this tick were added above, so this removes their entries again.
    for (const EventWords& w : words)
        if (isNew(w))
            unconfirmed_.Take(w);
}

void PollCycle::settle(const Status& status, bool settled) {
    // A counter is masked to 0..65535, so -1 never matches a read value and forces the next read.
    lastCounter_ = settled ? status.counter : -1;
    lastCount_ = settled ? status.count : -1;
}

int32_t PollCycle::Acknowledge() {
    TavoComCtrl::Claim claim(link_);
    if (stop_)
        return eCommErrAbort;
    // The alarms the acknowledgement ends show as events the unit then stores: the buffer is read
    // again at the next tick whatever the counter says.
    lastCounter_ = -1;
    lastCount_ = -1;
    VigilCommand acknowledge;
    acknowledge.Code = 1;
    acknowledge.Param3 = 2;
    return SendCommand(link_, unit_, acknowledge, true);
}
