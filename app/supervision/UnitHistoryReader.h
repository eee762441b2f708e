#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "EventLineBuilder.h"
#include "EventRecord.h"
#include "EventTableModel.h"
#include "PollCycle.h"

class TavoComCtrl;

// What one reading of the unit's own history gave.
struct UnitHistoryRead {
    bool statusFailed = false;             // the status read before the events failed: nothing else was read
    int32_t result = 0;                    // 0, or the result of the read that failed (6: stopped on request)
    long errorNumber = 0;                  // a serial-port error raised during the read (result is then 1)
    int stored = 0;                        // the events the unit said it holds (low byte of its status word)
    std::vector<EventRow::Columns> lines;  // the events read, in buffer order

    int Read() const { return int(lines.size()); }
    // Every stored event was read.
    bool Complete() const { return !statusFailed && result == 0 && Read() == stored; }
};

// Reads the history the central unit keeps: its status word (the low byte is the number of events
// stored), then the event buffer from register 256 in blocks of at most 20 events of six words, the
// start address advancing by one per event (256, 276, 296, ...). The events are only read: the
// events-received command (34) is never sent and the transfer flags are not looked at, so the unit
// and the event monitor see no difference. The first block that fails ends the reading; the lines of
// the blocks read before it are kept.
//
// The whole reading holds the link's claim. Read() runs on a worker; RequestStop() may be called from
// any thread: the exchange in progress is aborted and no further block is read (result 6).
class UnitHistoryReader {
public:
    static constexpr int BlockEvents = PollCycle::BlockEvents;
    static constexpr int32_t EventBuffer = PollCycle::EventBuffer;

    // `conf` labels the channels with their scribe texts (it may be null); the event texts come from
    // `texts`. Both are used on the thread that reads.
    UnitHistoryReader(TavoComCtrl& link, int16_t unit, const VigilMemClass* conf,
                      const EventColumns::TextSource& texts);

    // Called after each block with the events read so far and the events stored.
    using Progress = std::function<void(int read, int stored)>;
    UnitHistoryRead Read(const Progress& progress = {});

    void RequestStop();

    // The list line of one event of the unit's history:
    //   column 1  day/month/year hour:minute:second from the words as they are, two digits each but
    //             the four-digit year, also when they make no valid date (day 0 shows as "00/...")
    //   column 2  the module type name; 3 the module number, 4 the channel number (two digits, empty
    //             when 0); 5 the event text
    //   column 6  the channel's scribe text: its library text, " - " when the library text is not
    //             empty, its special text; empty when the channel has no special text
    //   column 0  the date's sort key (as a history file's line has it) when the date is valid
    static EventRow::Columns LineOf(const EventWords& words, const EventLineBuilder& lines);

private:
    TavoComCtrl& link_;
    int16_t unit_;
    EventLineBuilder lines_;
    std::atomic<bool> stop_{false};
};
