/*
 * NextSort turns a clicked column into a sort column and order based on the list's current sort;
 * SortList applies that choice.
 */
#include "SortList.h"

#include "EventColumns.h"
#include "EventTableModel.h"

SortChoice NextSort(const EventTableModel& list, int column) {
    if (column < 0 || column >= EventColumns::Count)
        return {};
    const int sortColumn =
        EventColumns::Keys()[size_t(column)].toUpper().contains("DATE") ? EventColumns::SortKey : column;
    // The order flips only when the list is sorted and on this same column.
    if (sortColumn == list.SortColumn() && list.Sorted())
        return {true, sortColumn,
                list.SortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder};
    return {true, sortColumn, Qt::AscendingOrder};
}

void SortList(EventTableModel& list, int column) {
    const SortChoice choice = NextSort(list, column);
    if (choice.valid)
        list.SortBy(choice.column, choice.order);
}
