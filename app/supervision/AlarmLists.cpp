/*
 * Keeps the monitor's two live lists by applying rules A and B to each event, and tells whether a
 * pass brought a new alarm. Apply computes an event's key and columns once, and both rules act on
 * the presence noted before either rule changes the lists. Every line that joins the acknowledged
 * list goes through addAck, which trims that list to ackMax_.
 */
#include "AlarmLists.h"

#include <QSet>

#include "EventLineBuilder.h"
#include "EventTime.h"

namespace {

EventRow::Columns columnsOf(const EventRecord& record, const QString& line) {
    EventRow::Columns columns;
    columns[EventColumns::SortKey] = EventTime::SortKey(record.EventTime);
    const auto fields = SplitEventLine(line);
    for (size_t i = 0; i < fields.size(); ++i) columns[i + 1] = fields[i];
    return columns;
}

}  // namespace

AlarmLists::AlarmLists(int ackMax) {
    setAckMax(ackMax);
}

void AlarmLists::setAckMax(int lines) {
    // Zero or a negative count falls back to 500, and lowering the limit drops the oldest lines at
    // once.
    ackMax_ = lines > 0 ? lines : 500;
    while (ack_.Count() > ackMax_) ack_.RemoveOldest();
}

void AlarmLists::addAck(const QString& key, const EventRow::Columns& columns) {
    // Trimming runs only when Add returns true: with ackMax_ 500 and 500 lines, a 501st key pushes
    // out the oldest.
    if (ack_.Add(key, columns))
        while (ack_.Count() > ackMax_) ack_.RemoveOldest();
}

void AlarmLists::Apply(const EventRecord& record, const QString& line) {
    const QString key = EventKey(record);
    // Both answers are taken before rule A changes anything, so rule B tests the lists as they
    // were when the event arrived.
    const bool inNack = nack_.Contains(key);
    const bool inAck = ack_.Contains(key);
    const EventRow::Columns columns = columnsOf(record, line);

    switch (record.EventCode & 0x0F) {  // rule A
        case 0:
        case 6:
        case 8:
        case 11:
            ack_.Remove(key);
            nack_.Remove(key);
            break;
        case 1:
        case 5:
        case 7:
        case 9:
        case 12:
            nack_.Remove(key);
            if (!inAck)
                addAck(key, columns);
            break;
        case 2:
        case 3:
        case 4:
            if (!inNack)
                nack_.Add(key, columns);
            break;
        default:
            break;
    }

    switch (record.EventCode >> 4) {  // rule B
        case 0:
        case 2:
        case 4:
        case 10:
            if (!inNack)
                addAck(key, columns);
            break;
        case 1:
        case 3:
        case 5:
        case 9:
            if (inAck)
                ack_.Remove(key);
            break;
        default:
            break;
    }
}

bool AlarmLists::ApplyPass(const std::vector<EventRecord>& records, const QStringList& lines) {
    // Keys held before the pass: a key that leaves and rejoins the list within the pass is not
    // new.
    const QStringList before = nack_.Keys();
    const QSet<QString> held(before.begin(), before.end());
    for (size_t i = 0; i < records.size(); ++i) Apply(records[i], lines.value(qsizetype(i)));
    for (const QString& key : nack_.Keys())
        if (!held.contains(key))
            return true;
    return false;
}
