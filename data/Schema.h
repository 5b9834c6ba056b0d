#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class Database;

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
// Checks that the database holds the six tables as the windows read and write them: each a table (not
// a view, on a file), with every field, the key the cursors find records by, and its auto-number as that
// key. Throws DatabaseError naming the store, the table and what is wrong, with what to do about it.
void check(const Database& database);
} // namespace Schema
