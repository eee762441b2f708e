#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

#include "DbConnection.h"
#include "DbRecord.h"
#include "TableCursor.h"

// A password-protected database file (SQLCipher), opened shared and writable: the program reads
// its tables through indexed cursors and rewrites single rows. Several connections may hold the
// same file; a writer waits up to two seconds for another one to finish.
//
// Errors are RunTimeError with the numbers of DbError.h: 3024 when the file does not exist, 3031
// when the key does not open it (a wrong key and a file that is not a database look the same),
// 3051 when it cannot be opened at all, 3078 for a table it does not have.
class Database {
public:
    static Database Open(const QString& path, const QByteArray& key);

    Database() = default;
    bool IsOpen() const { return connection_ != nullptr; }
    const QString& Path() const;

    // A cursor on the table; choose an index before seeking.
    TableCursor OpenTable(const QString& table) const;

    // The table definition's column names, in column order (ordinal 0 first).
    QStringList TableFields(const QString& table) const;

    // A read-only copy of the first row whose `column` equals `key`, or no value when there is none
    // (3265 when the column does not exist).
    std::optional<DbRecord> SelectRow(const QString& table, const QString& column, const QVariant& key) const;

    // Lets go of the file; cursors still open keep it until they are closed.
    void Close() { connection_.reset(); }

private:
    explicit Database(std::shared_ptr<DbConnection> connection) : connection_(std::move(connection)) {}
    const std::shared_ptr<DbConnection>& Connection() const;
    // The table's name as the file stores it; raises 3078 when there is no such table.
    QString StoredTableName(const QString& table) const;

    std::shared_ptr<DbConnection> connection_;
};
