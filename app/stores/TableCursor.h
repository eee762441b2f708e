#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

#include "DbConnection.h"
#include "DbRecord.h"
#include "SqlStatement.h"

// A cursor on one table, searched through one of its unique indexes and able to rewrite the row it
// stands on (the table-type recordset of the former engine). Obtained from Database::OpenTable.
//
//   cursor.SetIndex("Tag");
//   cursor.Seek("=", 1001);
//   if (!cursor.NoMatch()) text = cursor.Value("English").value_or("");
//
// Errors are RunTimeError with the numbers of DbError.h.
class TableCursor {
public:
    TableCursor(std::shared_ptr<DbConnection> connection, QString table, QStringList fields);

    // Chooses the unique index by its name; in the file the index of table T named N is stored as
    // "T.N" and covers one column. Raises 3800 when there is none.
    void SetIndex(const QString& indexName);

    // Moves to the row whose index key equals `key` (a number or a text). Only the comparison "="
    // exists (3001 otherwise); 3019 without an index. NoMatch() tells whether a row was found.
    void Seek(const QString& comparison, const QVariant& key);
    bool NoMatch() const { return noMatch_; }

    // Cells of the current row (3021 without one); a null cell has no value.
    std::optional<QString> Value(const QString& field) const;
    std::optional<QString> Value(int ordinal) const;
    // The table's columns, which exist with or without a current row.
    QString FieldName(int ordinal) const;
    int FieldCount() const { return int(fields_.size()); }

    // Edit mode on the current row; SetField changes cells in memory and Update writes them.
    void Edit();
    void SetField(const QString& field, const std::optional<QString>& value);
    void Update();

    void Close();

private:
    const DbRecord& Current() const;
    void CheckOpen() const;

    std::shared_ptr<DbConnection> connection_;
    QString table_;
    QStringList fields_;
    std::unique_ptr<SqlStatement> seek_;
    bool noMatch_ = true;
    bool hasRow_ = false;
    qint64 rowId_ = 0;
    DbRecord current_;
    bool editing_ = false;
    DbRecord edited_;
    std::vector<bool> changed_;
};
