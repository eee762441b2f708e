#include "SortList.h"

#include "EventColumns.h"
#include "EventTableModel.h"

void SortList(EventTableModel& list, int column) {
    if (column < 0 || column >= EventColumns::Count)
        return;
    const int previous = list.SortColumn();
    const int sortColumn = EventColumns::Keys()[size_t(column)].toUpper().contains("DATE") ? EventColumns::SortKey
                                                                                           : column;
    if (sortColumn == previous && list.Sorted()) {
        list.SortBy(sortColumn,
                    list.SortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder);
        return;
    }
    list.SortBy(sortColumn, Qt::AscendingOrder);
}
