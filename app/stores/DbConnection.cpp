/*
 * Wraps one engine handle and turns engine results into the layer's numbered errors. Raise adds
 * the engine's last message on this handle and the file path to the error.
 */
#include "DbConnection.h"

#include <sqlcipher/sqlite3.h>

#include "DbError.h"

DbConnection::~DbConnection() {
    // Statements still held elsewhere keep the connection alive until they are finalised.
    sqlite3_close_v2(handle_);
}

int DbConnection::RowsChanged() const {
    return sqlite3_changes(handle_);
}

void DbConnection::Raise(int engineResult, const QString& context) const {
    RaiseDbError(DbErrorNumberOf(engineResult),
                 QString("%1: %2 (%3)").arg(context, QString::fromUtf8(sqlite3_errmsg(handle_)), path_));
}

QString QuotedIdentifier(const QString& name) {
    QString quoted = name;
    // For example, my"t becomes "my""t".
    quoted.replace('"', "\"\"");
    return '"' + quoted + '"';
}
