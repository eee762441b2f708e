#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// One row of a table: its cells, addressed by column ordinal (from 0) or by column name (without
// regard to case). A null cell has no value. A name or ordinal that is not a column raises
// RunTimeError 3265 (item not found), on which the text lookups build their language fallback.
class DbRecord {
public:
    DbRecord() = default;
    DbRecord(QStringList fields, std::vector<std::optional<QString>> values);

    int FieldCount() const { return int(fields_.size()); }
    QString FieldName(int ordinal) const;
    int Ordinal(const QString& field) const;

    const std::optional<QString>& Value(int ordinal) const;
    const std::optional<QString>& Value(const QString& field) const;
    void SetValue(int ordinal, std::optional<QString> value);

private:
    void CheckOrdinal(int ordinal) const;

    QStringList fields_;
    std::vector<std::optional<QString>> values_;
};
