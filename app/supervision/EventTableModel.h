#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <array>
#include <vector>

#include "EventColumns.h"

// One line of an event list.
struct EventRow {
    using Columns = std::array<QString, EventColumns::Count>;

    QString key;        // the line's key in a live list (EventKey); empty for a line read from a file
    Columns columns;    // column 0 the sort key, columns 1-6 the fields of the event line
    quint64 added = 0;  // order of arrival: the lowest is the oldest line
};

// The lines of one event list (the monitor's lists, a history file's list, the history viewer) as a
// table of seven columns for a view. Lines are kept in a vector in display order; a hash finds a
// keyed line by its key. Keys are unique: adding a key already present changes nothing.
//
// Sorting: the model remembers its sort column and order; while it is sorted, a new line goes to its
// place in that order (ties after the lines already there). Texts compare without regard to case.
class EventTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit EventTableModel(QObject* parent = nullptr);

    // Titles of columns 1-6 (column 0 has none).
    void setTitles(const QStringList& titles);
    QStringList Titles() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    bool Contains(const QString& key) const { return rowOfKey_.contains(key); }
    // The row of a key, -1 when absent.
    int RowOf(const QString& key) const { return rowOfKey_.value(key, -1); }
    const EventRow& Row(int row) const { return rows_[size_t(row)]; }
    int Count() const { return int(rows_.size()); }
    QStringList Keys() const;

    // Adds a keyed line; false (and nothing changes) when the key is already there.
    bool Add(const QString& key, const EventRow::Columns& columns);
    // Adds lines without keys at the end (or, while sorted, each at its place: a line goes after the
    // lines it ties with, and lines that tie among themselves keep their order).
    void Append(std::vector<EventRow::Columns> lines);
    // Replacing every line at once, in two steps, so that the long part can run on a worker over a
    // large list (a year's history file):
    //   NewRows   the lines made into list lines (no key), in the same order; it touches no list;
    //   Replace   the list's lines become `rows`, in their order, as if they had just arrived in it.
    //             While the list is sorted, `rows` must already be in its order (SortLines).
    // The list's old lines are given back.
    static std::vector<EventRow> NewRows(std::vector<EventRow::Columns> lines);
    std::vector<EventRow> Replace(std::vector<EventRow> rows);
    // Removes the line of a key; false when there is none.
    bool Remove(const QString& key);
    // Removes the line that arrived first.
    void RemoveOldest();
    void Clear();

    // Sorts on `column` in `order` and keeps the list sorted that way. Stable: lines that tie keep
    // their order.
    void SortBy(int column, Qt::SortOrder order);

    // SortBy in two steps, so that the long part can run on a worker over a large list:
    //   SortedRows  the row numbers in the order SortBy would give; it only reads the lines, and may
    //               run on another thread while nothing changes the list;
    //   ApplySort   puts the lines in that order (rows as SortedRows gave them for the lines as they
    //               still are) and keeps the list sorted on `column` in `order`.
    std::vector<int> SortedRows(int column, Qt::SortOrder order) const;
    void ApplySort(const std::vector<int>& rows, int column, Qt::SortOrder order);

    // Sorts lines not yet in a list as SortBy would sort them in one (stable).
    static void SortLines(std::vector<EventRow::Columns>& lines, int column, Qt::SortOrder order);
    bool Sorted() const { return sorted_; }
    int SortColumn() const { return sortColumn_; }
    Qt::SortOrder SortOrder() const { return sortOrder_; }

    // The lines' columns 1-6 joined by tabs, lines joined by CR LF, no line break at the end.
    QString RowsText(const std::vector<int>& rows) const;

private:
    int insertionRow(const EventRow::Columns& columns) const;
    bool inOrderFrom(int row) const;
    void insertRow(int row, EventRow line);
    void eraseRow(int row);
    void reindexFrom(int row);

    std::vector<EventRow> rows_;
    QHash<QString, int> rowOfKey_;
    QStringList titles_;
    quint64 nextArrival_ = 1;
    bool sorted_ = false;
    int sortColumn_ = 0;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};
