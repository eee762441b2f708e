/*
 * Opens a cursor over one table by its name and column list. SetIndex finds a unique one-column
 * index in the file's schema and prepares a seek on its column. Seek loads the matching row, with
 * its rowid, into current_. Edit copies that row into edited_, SetField changes cells and marks
 * them, and Update writes only the marked columns back by rowid. Calls must come in order:
 * SetIndex before Seek, a matching Seek before Edit, and Edit before SetField or Update. Close
 * drops the connection, so any later use raises ObjectClosed.
 */
#include "TableCursor.h"

#include "DbError.h"

TableCursor::TableCursor(std::shared_ptr<DbConnection> connection, QString table, QStringList fields)
    : connection_(std::move(connection)), table_(std::move(table)), fields_(std::move(fields)) {}

void TableCursor::CheckOpen() const {
    if (!connection_)
        RaiseDbError(DbErr::ObjectClosed, QString("cursor on %1 is closed").arg(table_));
}

void TableCursor::SetIndex(const QString& indexName) {
    CheckOpen();
    // The index list of the table, then the one column of the chosen index; both names come from
    // the file's own schema before they are quoted into a statement.
    const QString wanted = table_ + '.' + indexName;
    QString storedName;
    {
        // In index_list, column 1 is the index name and column 2 is the unique flag. For table
        // T_Config with index "Tag", the name sought is "T_Config.Tag", compared without regard to
        // case.
        SqlStatement list(connection_, "PRAGMA index_list(" + QuotedIdentifier(table_) + ")");
        while (list.Step()) {
            const QString name = list.Column(1).value_or(QString());
            if (name.compare(wanted, Qt::CaseInsensitive) == 0 && list.ColumnInteger(2) == 1)
                storedName = name;
        }
    }
    QStringList columns;
    if (!storedName.isEmpty()) {
        // In index_info, column 2 is the name of each indexed column.
        SqlStatement info(connection_, "PRAGMA index_info(" + QuotedIdentifier(storedName) + ")");
        while (info.Step()) columns << info.Column(2).value_or(QString());
    }
    // An empty list here means no such unique index was found. More than one column means a
    // composite index, which cannot take a single key.
    if (columns.size() != 1)
        RaiseDbError(DbErr::NotAnIndex, QString("%1 is not an index of %2").arg(indexName, table_));
    seek_ = std::make_unique<SqlStatement>(connection_, "SELECT rowid, * FROM " + QuotedIdentifier(table_) +
                                                            " WHERE " + QuotedIdentifier(columns[0]) +
                                                            " = ?1 LIMIT 1");
}

void TableCursor::Seek(const QString& comparison, const QVariant& key) {
    CheckOpen();
    if (comparison != "=")
        RaiseDbError(DbErr::InvalidArgument, "Seek supports the comparison \"=\" only");
    if (!seek_)
        RaiseDbError(DbErr::NoCurrentIndex, QString("no index chosen on %1").arg(table_));
    // A new seek discards any pending edit.
    editing_ = false;
    seek_->Reset();
    seek_->Bind(1, key);
    hasRow_ = seek_->Step();
    noMatch_ = !hasRow_;
    if (hasRow_) {
        rowId_ = seek_->ColumnInteger(0);
        std::vector<std::optional<QString>> values;
        values.reserve(fields_.size());
        // Result column 0 is the rowid, so table column i comes from result column i + 1.
        for (int i = 0; i < int(fields_.size()); ++i) values.push_back(seek_->Column(i + 1));
        current_ = DbRecord(fields_, std::move(values));
    }
    // Resetting again leaves the statement with no open read between seeks. After a miss, current_
    // keeps the old row, but hasRow_ is false, so Current raises.
    seek_->Reset();
}

const DbRecord& TableCursor::Current() const {
    CheckOpen();
    if (!hasRow_)
        RaiseDbError(DbErr::NoCurrentRecord, QString("no current row in %1").arg(table_));
    // While editing, reads return the pending values.
    return editing_ ? edited_ : current_;
}

std::optional<QString> TableCursor::Value(const QString& field) const {
    return Current().Value(field);
}

std::optional<QString> TableCursor::Value(int ordinal) const {
    return Current().Value(ordinal);
}

QString TableCursor::FieldName(int ordinal) const {
    if (ordinal < 0 || ordinal >= FieldCount())
        RaiseDbError(DbErr::ItemNotFound, QString("no column at ordinal %1").arg(ordinal));
    return fields_[ordinal];
}

void TableCursor::Edit() {
    // Called only to raise ObjectClosed or NoCurrentRecord before edit mode begins.
    Current();
    editing_ = true;
    edited_ = current_;
    changed_.assign(fields_.size(), false);
}

void TableCursor::SetField(const QString& field, const std::optional<QString>& value) {
    CheckOpen();
    if (!editing_)
        RaiseDbError(DbErr::UpdateWithoutEdit, "set field without Edit");
    const int ordinal = edited_.Ordinal(field);
    edited_.SetValue(ordinal, value);
    changed_[ordinal] = true;
}

void TableCursor::Update() {
    CheckOpen();
    if (!editing_)
        RaiseDbError(DbErr::UpdateWithoutEdit, "Update without Edit");
    QStringList assignments;
    std::vector<int> ordinals;
    for (int i = 0; i < FieldCount(); ++i) {
        if (!changed_[i])
            continue;
        ordinals.push_back(i);
        // Parameters are numbered in the order of the changed columns. If columns 1 and 3 changed,
        // for example, the SQL reads "c1 = ?1, c3 = ?2 WHERE rowid = ?3".
        assignments << QuotedIdentifier(fields_[i]) + " = ?" + QString::number(ordinals.size());
    }
    if (!ordinals.empty()) {
        SqlStatement update(connection_, "UPDATE " + QuotedIdentifier(table_) + " SET " +
                                             assignments.join(", ") + " WHERE rowid = ?" +
                                             QString::number(ordinals.size() + 1));
        for (size_t i = 0; i < ordinals.size(); ++i) update.Bind(int(i + 1), edited_.Value(ordinals[i]));
        update.Bind(int(ordinals.size() + 1), QVariant(rowId_));
        update.Step();
        // A count other than 1 means no row with that rowid was updated any more.
        if (connection_->RowsChanged() != 1)
            RaiseDbError(DbErr::RecordDeleted, QString("the current row of %1 no longer exists").arg(table_));
    }
    // The edited values become current even when no column changed and nothing was written.
    current_ = edited_;
    editing_ = false;
}

void TableCursor::Close() {
    seek_.reset();
    connection_.reset();
    hasRow_ = false;
    // Once closed, the cursor reports no match and has no row.
    noMatch_ = true;
    editing_ = false;
}
