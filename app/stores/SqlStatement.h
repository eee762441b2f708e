#pragma once

#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

#include "DbConnection.h"

struct sqlite3_stmt;

// A prepared statement of fixed SQL text; values always go in as bound parameters.
class SqlStatement {
public:
    SqlStatement(std::shared_ptr<DbConnection> connection, const QString& sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    // Parameters count from 1. A string binds as text, an integral value as integer, a floating
    // one as real, an invalid QVariant as null.
    void Bind(int index, const QVariant& value);
    void Bind(int index, const std::optional<QString>& value);

    // Runs one step: true when a row is ready, false when the statement is done.
    bool Step();
    // Makes the statement ready to run again; bindings are kept until rebound.
    void Reset();

    // The column of the current row as text; no value for a null cell.
    std::optional<QString> Column(int index) const;
    qint64 ColumnInteger(int index) const;

private:
    std::shared_ptr<DbConnection> connection_;
    sqlite3_stmt* statement_ = nullptr;
};
