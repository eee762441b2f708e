/*
 * Holds an event list as a vector of lines in display order, plus a hash from each non-empty key
 * to its row, and serves it to Qt views as a table whose column 0, the sort key, has no title.
 * Every single insertion and removal goes through insertRow or eraseRow. These bracket the change
 * with Qt's row signals and re-index keys from the touched row down, keeping rowOfKey_ in step
 * with rows_. While sorted_ is set, insertionRow, SortedRows and SortLines all use the same
 * comparison, before, so incremental and full sorts agree on ties. Each line gets a rising arrival
 * number, which RemoveOldest uses whatever the display order.
 */
#include "EventTableModel.h"

#include <algorithm>

namespace {

// Only the module type, module and channel columns are centred, both in cells and in headers.
bool centred(int column) {
    return column == EventColumns::ModuleType || column == EventColumns::Module ||
           column == EventColumns::Channel;
}

// a before b in `order` on `column`.
bool before(const EventRow::Columns& a, const EventRow::Columns& b, int column, Qt::SortOrder order) {
    // Case is ignored, so "Alarm" and "alarm" tie; a tie gives false in either order, which is
    // what lets new lines land after their equals.
    const int c = a[size_t(column)].compare(b[size_t(column)], Qt::CaseInsensitive);
    return order == Qt::AscendingOrder ? c < 0 : c > 0;
}

// Above this many, lines appended to a sorted list go to the end and the list is sorted again (or
// found in order already) rather than each put in its place.
constexpr size_t kFewLines = 64;

}  // namespace

EventTableModel::EventTableModel(QObject* parent) : QAbstractTableModel(parent) {
    // One empty title per field column, so setTitles can assign by index and headerData finds a
    // title for every titled section.
    for (int i = 0; i < EventColumns::Fields; ++i) titles_ << QString();
}

void EventTableModel::setTitles(const QStringList& titles) {
    // A missing title becomes an empty string; only the titled sections, 1 to Count-1, are
    // announced as changed.
    for (int i = 0; i < EventColumns::Fields; ++i) titles_[i] = titles.value(i);
    emit headerDataChanged(Qt::Horizontal, 1, EventColumns::Count - 1);
}

QStringList EventTableModel::Titles() const {
    return titles_;
}

int EventTableModel::rowCount(const QModelIndex& parent) const {
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : int(rows_.size());
}

int EventTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : EventColumns::Count;
}

QVariant EventTableModel::data(const QModelIndex& index, int role) const {
    // Invalid indexes, negative rows included, and rows past the end give no data rather than
    // reading outside rows_.
    if (!index.isValid() || index.row() >= int(rows_.size()) || index.column() >= EventColumns::Count)
        return {};
    if (role == Qt::DisplayRole)
        return rows_[size_t(index.row())].columns[size_t(index.column())];
    if (role == Qt::TextAlignmentRole && centred(index.column()))
        return QVariant(Qt::AlignCenter);
    return {};
}

QVariant EventTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= EventColumns::Count)
        return {};
    if (role == Qt::DisplayRole)
        return section == 0 ? QString() : titles_.value(section - 1);
    if (role == Qt::TextAlignmentRole && centred(section))
        return QVariant(Qt::AlignCenter);
    return {};
}

QStringList EventTableModel::Keys() const {
    QStringList keys;
    // Only keyed lines are listed, in display order; lines read from a file have empty keys.
    for (const EventRow& row : rows_)
        if (!row.key.isEmpty())
            keys << row.key;
    return keys;
}

int EventTableModel::insertionRow(const EventRow::Columns& columns) const {
    if (!sorted_)
        return int(rows_.size());
    // upper_bound gives the first row the new line sorts strictly before, so it lands after every
    // tie: ascending rows a, b, B, c and a new "b" give row 3.
    const auto at = std::upper_bound(rows_.begin(), rows_.end(), columns,
                                     [this](const EventRow::Columns& c, const EventRow& row) {
                                         return before(c, row.columns, sortColumn_, sortOrder_);
                                     });
    return int(at - rows_.begin());
}

void EventTableModel::insertRow(int row, EventRow line) {
    // The arrival number is taken here, so every inserted line is newer than every line already
    // present.
    line.added = nextArrival_++;
    beginInsertRows(QModelIndex(), row, row);
    rows_.insert(rows_.begin() + row, std::move(line));
    // Rows from `row` on have moved down one; re-indexing overwrites their old hash entries and
    // records the new line's own key.
    reindexFrom(row);
    endInsertRows();
}

void EventTableModel::eraseRow(int row) {
    beginRemoveRows(QModelIndex(), row, row);
    // The key leaves the hash while rows_[row] still holds it; re-indexing then moves each later
    // key up one row.
    rowOfKey_.remove(rows_[size_t(row)].key);
    rows_.erase(rows_.begin() + row);
    reindexFrom(row);
    endRemoveRows();
}

void EventTableModel::reindexFrom(int row) {
    // Entries are only overwritten, never removed, so callers remove or clear stale ones first;
    // unkeyed lines never enter the hash.
    for (size_t i = size_t(row); i < rows_.size(); ++i)
        if (!rows_[i].key.isEmpty())
            rowOfKey_.insert(rows_[i].key, int(i));
}

bool EventTableModel::Add(const QString& key, const EventRow::Columns& columns) {
    // reindexFrom never records an empty key, and each key maps to one row, so both an empty and a
    // present key are refused.
    if (key.isEmpty() || rowOfKey_.contains(key))
        return false;
    insertRow(insertionRow(columns), EventRow{key, columns, 0});
    return true;
}

void EventTableModel::Append(std::vector<EventRow::Columns> lines) {
    if (lines.empty())
        return;
    // A few lines into a sorted list are placed one at a time; each goes after its ties, so lines
    // tying among themselves keep their given order.
    if (sorted_ && lines.size() <= kFewLines) {
        for (EventRow::Columns& columns : lines) {
            const int row = insertionRow(columns);
            insertRow(row, EventRow{{}, std::move(columns), 0});
        }
        return;
    }
    // Otherwise the whole block goes to the end under one insert signal, arrival numbers following
    // the given order.
    const int first = int(rows_.size());
    beginInsertRows(QModelIndex(), first, first + int(lines.size()) - 1);
    rows_.reserve(rows_.size() + lines.size());
    for (EventRow::Columns& columns : lines)
        rows_.push_back(EventRow{{}, std::move(columns), nextArrival_++});
    endInsertRows();
    // A stable sort of the whole list puts every new line after the lines it ties with, as inserting
    // them one by one would.
    if (sorted_ && !inOrderFrom(std::max(first - 1, 0)))
        ApplySort(SortedRows(sortColumn_, sortOrder_), sortColumn_, sortOrder_);
}

std::vector<EventRow> EventTableModel::NewRows(std::vector<EventRow::Columns> lines) {
    std::vector<EventRow> rows;
    rows.reserve(lines.size());
    // Arrival numbers stay 0; Replace assigns them, so this touches no model and can run anywhere.
    for (EventRow::Columns& columns : lines) rows.push_back(EventRow{{}, std::move(columns), 0});
    return rows;
}

std::vector<EventRow> EventTableModel::Replace(std::vector<EventRow> rows) {
    beginResetModel();
    // After the swap `rows` holds the old lines, which go back to the caller.
    rows_.swap(rows);
    rowOfKey_.clear();
    // The given order becomes the arrival order: the first of `rows` becomes the oldest line.
    for (EventRow& line : rows_) line.added = nextArrival_++;
    reindexFrom(0);
    endResetModel();
    return rows;
}

bool EventTableModel::inOrderFrom(int row) const {
    // Ties count as in order; only a line sorting strictly before the one above it fails.
    for (size_t i = size_t(row) + 1; i < rows_.size(); ++i)
        if (before(rows_[i].columns, rows_[i - 1].columns, sortColumn_, sortOrder_))
            return false;
    return true;
}

bool EventTableModel::Remove(const QString& key) {
    const int row = RowOf(key);
    if (row < 0)
        return false;
    eraseRow(row);
    return true;
}

void EventTableModel::RemoveOldest() {
    if (rows_.empty())
        return;
    // Arrival numbers are unique and rise, so the smallest marks the first arrival wherever
    // sorting has put it; found by a linear scan.
    const auto oldest = std::min_element(
        rows_.begin(), rows_.end(), [](const EventRow& a, const EventRow& b) { return a.added < b.added; });
    eraseRow(int(oldest - rows_.begin()));
}

void EventTableModel::Clear() {
    // An empty list sends no reset. Sort column, order and arrival counter are kept, so later
    // lines are still placed in order.
    if (rows_.empty())
        return;
    beginResetModel();
    rows_.clear();
    rowOfKey_.clear();
    endResetModel();
}

void EventTableModel::SortBy(int column, Qt::SortOrder order) {
    // Column 0, the sort key, is accepted like any other column.
    if (column < 0 || column >= EventColumns::Count)
        return;
    ApplySort(SortedRows(column, order), column, order);
}

std::vector<int> EventTableModel::SortedRows(int column, Qt::SortOrder order) const {
    std::vector<int> rows(rows_.size());
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = int(i);
    // An out-of-range column leaves the current order.
    if (column < 0 || column >= EventColumns::Count)
        return rows;
    // Row numbers are sorted instead of lines, so this only reads rows_; stable_sort keeps tied
    // lines in their current order.
    std::stable_sort(rows.begin(), rows.end(), [this, column, order](int a, int b) {
        return before(rows_[size_t(a)].columns, rows_[size_t(b)].columns, column, order);
    });
    return rows;
}

void EventTableModel::ApplySort(const std::vector<int>& rows, int column, Qt::SortOrder order) {
    // A list whose size changed since SortedRows is left alone; `rows` must also name each row
    // exactly once.
    if (column < 0 || column >= EventColumns::Count || rows.size() != rows_.size())
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Line rows[i] goes to row i, cycle by cycle, without a second copy of the list.
    std::vector<int> newRowOfOld(rows.size());
    // The inverse permutation: rows {2, 0, 1} give {1, 2, 0}; it moves persistent indexes below.
    for (size_t i = 0; i < rows.size(); ++i) newRowOfOld[size_t(rows[i])] = int(i);
    std::vector<bool> placed(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        if (placed[i])
            continue;
        // A cycle starts by lifting out its first line, then each place takes the line due there
        // until the cycle returns to i. With rows {2, 0, 1}, row 0 takes old 2, row 2 takes old 1,
        // row 1 takes the saved old 0.
        EventRow first = std::move(rows_[i]);
        size_t at = i;
        for (;;) {
            placed[at] = true;
            const size_t from = size_t(rows[at]);
            if (from == i) {
                rows_[at] = std::move(first);
                break;
            }
            rows_[at] = std::move(rows_[from]);
            at = from;
        }
    }
    // Persistent indexes still carry their old rows here, so each is mapped through newRowOfOld
    // and selections held by views follow their lines.
    const QModelIndexList persistent = persistentIndexList();
    QModelIndexList after;
    after.reserve(persistent.size());
    for (const QModelIndex& index : persistent)
        after << this->index(newRowOfOld[size_t(index.row())], index.column());
    changePersistentIndexList(persistent, after);
    // Any keyed line may have moved, so the hash is rebuilt whole.
    rowOfKey_.clear();
    reindexFrom(0);
    // From here on new lines are inserted in this order.
    sorted_ = true;
    sortColumn_ = column;
    sortOrder_ = order;
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void EventTableModel::SortLines(std::vector<EventRow::Columns>& lines, int column, Qt::SortOrder order) {
    if (column < 0 || column >= EventColumns::Count)
        return;
    // Same comparison and stability as SortedRows, so lines sorted here can go to Replace on a
    // sorted list.
    std::stable_sort(lines.begin(), lines.end(),
                     [column, order](const EventRow::Columns& a, const EventRow::Columns& b) {
                         return before(a, b, column, order);
                     });
}

QString EventTableModel::RowsText(const std::vector<int>& rows) const {
    QStringList lines;
    for (int row : rows) {
        // Row numbers outside the list are skipped.
        if (row < 0 || row >= int(rows_.size()))
            continue;
        const EventRow::Columns& c = rows_[size_t(row)].columns;
        // Column 0, the sort key, is not copied.
        lines << QStringList(c.begin() + 1, c.end()).join('\t');
    }
    return lines.join("\r\n");
}
