#pragma once

#include <QStringList>
#include <vector>

class EventTableModel;

// The content of an event list as a plain table of texts, for whoever prints or exports it (the
// history report): the titles of the shown columns (columns 1-6: date and time, module type, module,
// channel, event, scribe text) and, for every line in display order, its texts in those columns. The
// hidden sort key (column 0) is not part of it.
struct EventListTable {
    QStringList headers;
    std::vector<QStringList> rows;
};

EventListTable TableOf(const EventTableModel& list);
