/*
 * Copies an event list's titles and rows, in display order, into a plain text table.
 */
#include "EventListTable.h"

#include "EventTableModel.h"

EventListTable TableOf(const EventTableModel& list) {
    EventListTable table;
    table.headers = list.Titles().mid(0, EventColumns::Fields);
    table.rows.reserve(size_t(list.Count()));
    for (int row = 0; row < list.Count(); ++row) {
        const EventRow::Columns& c = list.Row(row).columns;
        // Starting at begin() + 1 leaves out column 0, the hidden sort key.
        table.rows.emplace_back(c.begin() + 1, c.end());
    }
    return table;
}
