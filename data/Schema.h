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
QString createStatement(const TableSpec& table);
// Creates every table in an empty database (the setup tool's job; the program never creates tables).
void create(Database& database);
// Checks that the database holds the six tables as the windows read and write them: each a table (not
// a view), with every field, a rowid, and its auto-number as that rowid. Throws DatabaseError naming
// the file, the table and what is wrong, with what to do about it.
void check(const Database& database);
} // namespace Schema
