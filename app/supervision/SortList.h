#pragma once

#include <Qt>

class EventTableModel;

// What a click on a column title does to an event list: the list is sorted on that column, or on the
// sort key (column 0) when the column's key holds "DATE" (the date column sorts by date). Sorting
// again on the column the list is already sorted on reverses the order; another column starts in
// ascending order.
void SortList(EventTableModel& list, int column);

// The sort a click on `column` asks for (SortList in two steps, for a list sorted on a worker).
struct SortChoice {
    bool valid = false;  // false for a column the list does not have
    int column = 0;      // the column sorted on
    Qt::SortOrder order = Qt::AscendingOrder;
};
SortChoice NextSort(const EventTableModel& list, int column);
