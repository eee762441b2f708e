#include "EventTableModel.h"

#include <algorithm>

namespace {

bool centred(int column) {
    return column == EventColumns::ModuleType || column == EventColumns::Module || column == EventColumns::Channel;
}

// a before b in `order` on `column`.
bool before(const EventRow::Columns& a, const EventRow::Columns& b, int column, Qt::SortOrder order) {
    const int c = a[size_t(column)].compare(b[size_t(column)], Qt::CaseInsensitive);
    return order == Qt::AscendingOrder ? c < 0 : c > 0;
}

}  // namespace

EventTableModel::EventTableModel(QObject* parent) : QAbstractTableModel(parent) {
    for (int i = 0; i < EventColumns::Fields; ++i) titles_ << QString();
}

void EventTableModel::setTitles(const QStringList& titles) {
    for (int i = 0; i < EventColumns::Fields; ++i) titles_[i] = titles.value(i);
    emit headerDataChanged(Qt::Horizontal, 1, EventColumns::Count - 1);
}

QStringList EventTableModel::Titles() const {
    return titles_;
}

int EventTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int EventTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : EventColumns::Count;
}

QVariant EventTableModel::data(const QModelIndex& index, int role) const {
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
    for (const EventRow& row : rows_)
        if (!row.key.isEmpty())
            keys << row.key;
    return keys;
}

int EventTableModel::insertionRow(const EventRow::Columns& columns) const {
    if (!sorted_)
        return int(rows_.size());
    const auto at = std::upper_bound(rows_.begin(), rows_.end(), columns,
                                     [this](const EventRow::Columns& c, const EventRow& row) {
                                         return before(c, row.columns, sortColumn_, sortOrder_);
                                     });
    return int(at - rows_.begin());
}

void EventTableModel::insertRow(int row, EventRow line) {
    line.added = nextArrival_++;
    beginInsertRows(QModelIndex(), row, row);
    rows_.insert(rows_.begin() + row, std::move(line));
    reindexFrom(row);
    endInsertRows();
}

void EventTableModel::eraseRow(int row) {
    beginRemoveRows(QModelIndex(), row, row);
    rowOfKey_.remove(rows_[size_t(row)].key);
    rows_.erase(rows_.begin() + row);
    reindexFrom(row);
    endRemoveRows();
}

void EventTableModel::reindexFrom(int row) {
    for (size_t i = size_t(row); i < rows_.size(); ++i)
        if (!rows_[i].key.isEmpty())
            rowOfKey_.insert(rows_[i].key, int(i));
}

bool EventTableModel::Add(const QString& key, const EventRow::Columns& columns) {
    if (key.isEmpty() || rowOfKey_.contains(key))
        return false;
    insertRow(insertionRow(columns), EventRow{key, columns, 0});
    return true;
}

void EventTableModel::Append(std::vector<EventRow::Columns> lines) {
    if (lines.empty())
        return;
    if (sorted_) {
        for (EventRow::Columns& columns : lines) {
            const int row = insertionRow(columns);
            insertRow(row, EventRow{{}, std::move(columns), 0});
        }
        return;
    }
    const int first = int(rows_.size());
    beginInsertRows(QModelIndex(), first, first + int(lines.size()) - 1);
    rows_.reserve(rows_.size() + lines.size());
    for (EventRow::Columns& columns : lines) rows_.push_back(EventRow{{}, std::move(columns), nextArrival_++});
    endInsertRows();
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
    const auto oldest = std::min_element(rows_.begin(), rows_.end(),
                                         [](const EventRow& a, const EventRow& b) { return a.added < b.added; });
    eraseRow(int(oldest - rows_.begin()));
}

void EventTableModel::Clear() {
    if (rows_.empty())
        return;
    beginResetModel();
    rows_.clear();
    rowOfKey_.clear();
    endResetModel();
}

void EventTableModel::SortBy(int column, Qt::SortOrder order) {
    if (column < 0 || column >= EventColumns::Count)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList persistent = persistentIndexList();
    QHash<quint64, int> oldRows;  // the row of each line before the sort, by its arrival number
    for (size_t i = 0; i < rows_.size(); ++i) oldRows.insert(rows_[i].added, int(i));
    std::stable_sort(rows_.begin(), rows_.end(), [column, order](const EventRow& a, const EventRow& b) {
        return before(a.columns, b.columns, column, order);
    });
    std::vector<int> newRowOfOld(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i) newRowOfOld[size_t(oldRows.value(rows_[i].added))] = int(i);
    QModelIndexList after;
    for (const QModelIndex& index : persistent)
        after << this->index(newRowOfOld[size_t(index.row())], index.column());
    changePersistentIndexList(persistent, after);
    rowOfKey_.clear();
    reindexFrom(0);
    sorted_ = true;
    sortColumn_ = column;
    sortOrder_ = order;
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QString EventTableModel::RowsText(const std::vector<int>& rows) const {
    QStringList lines;
    for (int row : rows) {
        if (row < 0 || row >= int(rows_.size()))
            continue;
        const EventRow::Columns& c = rows_[size_t(row)].columns;
        lines << QStringList(c.begin() + 1, c.end()).join('\t');
    }
    return lines.join("\r\n");
}
