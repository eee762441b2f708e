#pragma once

#include <QStringList>
#include <vector>

#include "EventRecord.h"
#include "EventTableModel.h"

// The two live lists of the event monitor and the rules that keep them (TraiterBuffer): every event
// read from the unit's buffer, old ones included, is applied in buffer order, so a pass over an
// unchanged buffer leaves both lists as they were.
//
// For each event the presence of its key (EventKey) in both lists is noted first; both rules use
// these two answers.
//   Rule A, on the low nibble of the event code:
//     0, 6, 8, 11      the key leaves both lists
//     1, 5, 7, 9, 12   the key leaves the list to acknowledge; it joins the acknowledged list when
//                      it was not there
//     2, 3, 4          the key joins the list to acknowledge when it was not there
//     10, 13, 14, 15   nothing
//   Rule B, then, on the high nibble:
//     0, 2, 4, 10      the key joins the acknowledged list when it was not in the list to acknowledge
//     1, 3, 5, 9       the key leaves the acknowledged list when it was there
//     others           nothing
// A line that joins a list shows the fields of the event's line, and its date's sort key in column 0
// so that the live lists sort like a history file's list. The acknowledged list keeps at most
// `ackMax` lines: beyond that its oldest line goes.
class AlarmLists {
public:
    explicit AlarmLists(int ackMax = 500);

    EventTableModel& Ack() { return ack_; }    // lvwAck: acknowledged alarms
    EventTableModel& Nack() { return nack_; }  // lvwNack: alarms to acknowledge
    const EventTableModel& Ack() const { return ack_; }
    const EventTableModel& Nack() const { return nack_; }

    void setAckMax(int lines);
    int AckMax() const { return ackMax_; }

    // Applies one pass; `lines` holds the text line of each record. True when the list to acknowledge
    // ends the pass with a key it did not hold when the pass began: a new alarm, which ends a silenced
    // bell. (Keys that only come and go within the pass, as when an unchanged buffer is read again,
    // are not new.)
    bool ApplyPass(const std::vector<EventRecord>& records, const QStringList& lines);

    // One event (rules A then B).
    void Apply(const EventRecord& record, const QString& line);

private:
    void addAck(const QString& key, const EventRow::Columns& columns);

    EventTableModel ack_;
    EventTableModel nack_;
    int ackMax_;
};
