/*
 * Opens a SQLCipher file with a key and answers schema questions and single-row lookups on it.
 * Open checks the path, opens the engine connection, applies the key, proves the key by reading
 * sqlite_master, and sets a busy timeout. Later calls reach the connection through Connection(),
 * which raises ObjectClosed after Close(). A table name from a caller is first matched
 * case-insensitively against the schema, and only the stored name is quoted into SQL.
 */
#include "Database.h"

#include <sqlcipher/sqlite3.h>

#include <QFileInfo>

#include "DbError.h"
#include "SqlStatement.h"

namespace {

// In milliseconds: how long a statement retries while another connection holds a lock before
// failing as busy.
constexpr int kBusyTimeoutMs = 2000;

// Reads the schema once: with a wrong key this is where the engine finds the file unreadable.
void CheckKey(const std::shared_ptr<DbConnection>& connection) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(connection->Handle(), "SELECT count(*) FROM sqlite_master", -1, &statement,
                                nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(statement);
    // Finalised before any raise, since raising leaves the function.
    sqlite3_finalize(statement);
    if (rc == SQLITE_ROW)
        return;
    // Extended result codes keep the primary code in the low byte, so the mask catches every
    // NOTADB variant. That case becomes the password error; any other failure is mapped by Raise.
    if ((rc & 0xFF) == SQLITE_NOTADB)
        RaiseDbError(DbErr::NotValidPassword, "the key does not open " + connection->Path());
    connection->Raise(rc, "open");
}

}  // namespace

Database Database::Open(const QString& path, const QByteArray& key) {
    const QFileInfo info(path);
    if (!info.exists())
        RaiseDbError(DbErr::FileNotFound, "no file " + path);
    if (!info.isFile())
        RaiseDbError(DbErr::CannotOpen, "not a file: " + path);

    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &handle,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
    // The connection object is made even when the open failed, because sqlite3_open_v2 normally
    // returns a handle that must still be closed and whose message Raise reads.
    auto connection = std::make_shared<DbConnection>(handle, path);
    if (rc != SQLITE_OK)
        connection->Raise(rc, "open");
    if (sqlite3_key(handle, key.constData(), int(key.size())) != SQLITE_OK)
        RaiseDbError(DbErr::NotValidPassword, "the key does not open " + path);
    CheckKey(connection);
    // Set only after the key check has succeeded.
    sqlite3_busy_timeout(handle, kBusyTimeoutMs);
    return Database(std::move(connection));
}

const std::shared_ptr<DbConnection>& Database::Connection() const {
    if (!connection_)
        RaiseDbError(DbErr::ObjectClosed, "the database is closed");
    return connection_;
}

const QString& Database::Path() const {
    return Connection()->Path();
}

QString Database::StoredTableName(const QString& table) const {
    // COLLATE NOCASE lets "customers" find a table stored as "Customers"; the stored spelling is
    // what is returned.
    SqlStatement find(Connection(),
                      "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
    find.Bind(1, std::optional<QString>(table));
    if (!find.Step())
        RaiseDbError(DbErr::TableNotFound, QString("no table %1 in %2").arg(table, Path()));
    return find.Column(0).value_or(table);
}

QStringList Database::TableFields(const QString& table) const {
    // Column 1 of each table_info row is the column's name.
    SqlStatement info(Connection(), "PRAGMA table_info(" + QuotedIdentifier(StoredTableName(table)) + ")");
    QStringList fields;
    while (info.Step()) fields << info.Column(1).value_or(QString());
    return fields;
}

TableCursor Database::OpenTable(const QString& table) const {
    const QString stored = StoredTableName(table);
    return TableCursor(Connection(), stored, TableFields(stored));
}

std::optional<DbRecord> Database::SelectRow(const QString& table, const QString& column,
                                            const QVariant& key) const {
    const QString stored = StoredTableName(table);
    const QStringList fields = TableFields(stored);
    const DbRecord shape(fields, {});
    // keyField comes from the table's own field list, so only a schema name is quoted into the
    // SQL.
    const QString keyField = shape.FieldName(shape.Ordinal(column));
    SqlStatement select(Connection(), "SELECT * FROM " + QuotedIdentifier(stored) + " WHERE " +
                                          QuotedIdentifier(keyField) + " = ?1 LIMIT 1");
    select.Bind(1, key);
    if (!select.Step())
        return std::nullopt;
    std::vector<std::optional<QString>> values;
    // SELECT * returns the columns in table_info order, so index i lines up with fields[i].
    for (int i = 0; i < int(fields.size()); ++i) values.push_back(select.Column(i));
    return DbRecord(fields, std::move(values));
}
