#pragma once

#include <QString>
#include <QStringList>
#include <vector>

enum class FieldKind { AutoNumber, Integer, Text, DateTime };

struct FieldSpec {
    QString name;
    FieldKind kind;
};

struct TableSpec {
    QString name;
    std::vector<FieldSpec> fields;

    const FieldSpec* field(const QString& fieldName) const;
    QStringList fieldNames() const;
    bool hasAutoNumber() const;
};

// The six tables of base.mdb, their fields and kinds.
namespace Schema {
constexpr int maxTextLength = 255;

const std::vector<TableSpec>& tables();
// Throws DatabaseError for a table the program does not know.
const TableSpec& table(const QString& name);
// The table's CREATE statement for a SQLite file.
QString createStatement(const TableSpec& table);
} // namespace Schema
