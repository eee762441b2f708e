/*
 * Wraps one sqlite prepared statement that shares its owner's connection, which it keeps alive
 * through the shared pointer. Callers bind values with Bind, pull rows with Step and read cells
 * with Column or ColumnInteger. Every non-OK engine result goes to the connection's Raise with the
 * stage name ("prepare", "bind", "step").
 */
#include "SqlStatement.h"

#include <sqlcipher/sqlite3.h>

SqlStatement::SqlStatement(std::shared_ptr<DbConnection> connection, const QString& sql)
    : connection_(std::move(connection)) {
    const QByteArray text = sql.toUtf8();
    const int rc =
        sqlite3_prepare_v2(connection_->Handle(), text.constData(), int(text.size()), &statement_, nullptr);
    if (rc != SQLITE_OK) {
        // Leaves statement_ null, so the destructor finalizes nothing after a failed prepare.
        sqlite3_finalize(statement_);
        statement_ = nullptr;
        connection_->Raise(rc, "prepare");
    }
}

SqlStatement::~SqlStatement() {
    sqlite3_finalize(statement_);
}

void SqlStatement::Bind(int index, const QVariant& value) {
    int rc = SQLITE_OK;
    switch (value.typeId()) {
        case QMetaType::UnknownType:
            rc = sqlite3_bind_null(statement_, index);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            // All integral types bind as 64-bit integers. A qint64 rowid, for example, goes in
            // through LongLong.
            rc = sqlite3_bind_int64(statement_, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(statement_, index, value.toDouble());
            break;
        default:
            // Any other type binds as its text form, through the string overload.
            return Bind(index, std::optional<QString>(value.toString()));
    }
    if (rc != SQLITE_OK)
        connection_->Raise(rc, "bind");
}

void SqlStatement::Bind(int index, const std::optional<QString>& value) {
    int rc = SQLITE_OK;
    if (!value) {
        rc = sqlite3_bind_null(statement_, index);
    } else {
        const QByteArray text = value->toUtf8();
        // SQLITE_TRANSIENT makes sqlite copy the bytes, because `text` is destroyed at the end of
        // this block.
        rc = sqlite3_bind_text(statement_, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK)
        connection_->Raise(rc, "bind");
}

bool SqlStatement::Step() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Resets before raising, so a statement that failed a step can still be run again.
    sqlite3_reset(statement_);
    connection_->Raise(rc, "step");
}

void SqlStatement::Reset() {
    sqlite3_reset(statement_);
}

std::optional<QString> SqlStatement::Column(int index) const {
    // The type is checked first, so a null cell is told apart from an empty string.
    if (sqlite3_column_type(statement_, index) == SQLITE_NULL)
        return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, index));
    return QString::fromUtf8(text, sqlite3_column_bytes(statement_, index));
}

qint64 SqlStatement::ColumnInteger(int index) const {
    return sqlite3_column_int64(statement_, index);
}
