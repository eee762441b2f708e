/*
 * Holds one row as parallel lists of column names and nullable cells; every ordinal access goes
 * through CheckOrdinal, and name access goes through Ordinal, so an unknown column always raises
 * ItemNotFound rather than reading out of range.
 */
#include "DbRecord.h"

#include "DbError.h"

DbRecord::DbRecord(QStringList fields, std::vector<std::optional<QString>> values)
    : fields_(std::move(fields)), values_(std::move(values)) {
    // Keeps one cell per column: missing values become null cells and surplus values are dropped.
    values_.resize(fields_.size());
}

void DbRecord::CheckOrdinal(int ordinal) const {
    if (ordinal < 0 || ordinal >= FieldCount())
        RaiseDbError(DbErr::ItemNotFound, QString("no column at ordinal %1").arg(ordinal));
}

QString DbRecord::FieldName(int ordinal) const {
    CheckOrdinal(ordinal);
    return fields_[ordinal];
}

int DbRecord::Ordinal(const QString& field) const {
    // Linear, case-insensitive scan; when two names differ only in case, the first one wins.
    for (int i = 0; i < FieldCount(); ++i)
        if (fields_[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    RaiseDbError(DbErr::ItemNotFound, QString("no column named \"%1\"").arg(field));
}

const std::optional<QString>& DbRecord::Value(int ordinal) const {
    CheckOrdinal(ordinal);
    return values_[ordinal];
}

const std::optional<QString>& DbRecord::Value(const QString& field) const {
    // No range check is needed here, since Ordinal either returns a valid ordinal or raises.
    return values_[Ordinal(field)];
}

void DbRecord::SetValue(int ordinal, std::optional<QString> value) {
    CheckOrdinal(ordinal);
    values_[ordinal] = std::move(value);
}
