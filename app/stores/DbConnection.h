#pragma once

#include <QString>

struct sqlite3;

// One open engine connection to a database file, shared by the database object and its cursors;
// the file is released when the last of them lets go of it.
class DbConnection {
public:
    DbConnection(sqlite3* handle, QString path) : handle_(handle), path_(std::move(path)) {}
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    sqlite3* Handle() const { return handle_; }
    const QString& Path() const { return path_; }
    // Rows written by the last INSERT, UPDATE or DELETE of this connection.
    int RowsChanged() const;

    // Raises the layer's error for an engine result, with the engine's message and `context`.
    [[noreturn]] void Raise(int engineResult, const QString& context) const;

private:
    sqlite3* handle_;
    QString path_;
};

// A table or column name as an SQL identifier: in double quotes, inner quotes doubled. Only names
// already found in the file's schema are ever quoted into a statement.
QString QuotedIdentifier(const QString& name);
