/*
 * Describes the program's tables once and answers every question about their shape from that
 * description. The list is built on first use and then only read; tables and fields are found in
 * it by a linear search that ignores letter case. SqliteStore creates its tables from the same
 * list that the check of an opened database walks, so a field added here is both created in new
 * files and looked for in existing ones.
 */
#include "data/Schema.h"

#include "data/Errors.h"
#include "data/Sql.h"

// The pointer leads into this spec's own vector, so it lasts only as long as the spec and its
// field list do. An unknown name gives nullptr, which the caller must test.
const FieldSpec* TableSpec::field(const QString& fieldName) const {
    for (const FieldSpec& candidate : fields) {
        if (candidate.name.compare(fieldName, Qt::CaseInsensitive) == 0) {
            return &candidate;
        }
    }
    return nullptr;
}

QStringList TableSpec::fieldNames() const {
    QStringList names;
    for (const FieldSpec& candidate : fields) {
        names << candidate.name;
    }
    return names;
}

// False for vremen and present: their id is a plain Integer, so the column itself does not keep
// the values unique.
bool TableSpec::hasAutoNumber() const {
    for (const FieldSpec& candidate : fields) {
        if (candidate.kind == FieldKind::AutoNumber) {
            return true;
        }
    }
    return false;
}

namespace Schema {

const std::vector<TableSpec>& tables() {
    using K = FieldKind;
    // A function-local static that is never changed, so references from table() and pointers from
    // field() stay valid while the program runs. The order of the fields is the order of the
    // columns in the CREATE statement.
    static const std::vector<TableSpec> all = {
        {QStringLiteral("users"),
         {{QStringLiteral("id"), K::AutoNumber},
          {QStringLiteral("user"), K::Text},
          {QStringLiteral("pass"), K::Text},
          {QStringLiteral("uroven"), K::Text}}},
        {QStringLiteral("lection"),
         {{QStringLiteral("id"), K::AutoNumber}, {QStringLiteral("lection"), K::Text}}},
        {QStringLiteral("test"),
         {{QStringLiteral("id"), K::AutoNumber},
          {QStringLiteral("vopros"), K::Text},
          {QStringLiteral("A"), K::Text},
          {QStringLiteral("B"), K::Text},
          {QStringLiteral("C"), K::Text},
          {QStringLiteral("D"), K::Text},
          {QStringLiteral("E"), K::Text},
          {QStringLiteral("otvet"), K::Text}}},
        {QStringLiteral("vremen"),
         {{QStringLiteral("id"), K::Integer},
          {QStringLiteral("listname"), K::Text},
          {QStringLiteral("data"), K::DateTime},
          {QStringLiteral("group"), K::Text},
          {QStringLiteral("ball"), K::Integer},
          {QStringLiteral("fam"), K::Text},
          {QStringLiteral("nam"), K::Text},
          {QStringLiteral("procent"), K::Integer},
          {QStringLiteral("ocenka"), K::Integer}}},
        {QStringLiteral("skins"),
         {{QStringLiteral("id"), K::AutoNumber},
          {QStringLiteral("skinname"), K::Text},
          {QStringLiteral("metka"), K::Text}}},
        {QStringLiteral("present"),
         {{QStringLiteral("id"), K::Integer},
          {QStringLiteral("name"), K::Text},
          {QStringLiteral("put"), K::Text}}},
    };
    return all;
}

const TableSpec& table(const QString& name) {
    for (const TableSpec& candidate : tables()) {
        if (candidate.name.compare(name, Qt::CaseInsensitive) == 0) {
            return candidate;
        }
    }
    throw DatabaseError(QStringLiteral("Программа не знает таблицы «%1».").arg(name));
}

QString createStatement(const TableSpec& table) {
    QStringList columns;
    for (const FieldSpec& field : table.fields) {
        QString type;
        switch (field.kind) {
        case FieldKind::AutoNumber:
            // This exact type makes the column another name for SQLite's rowid, which
            // SqliteStore::requireRowKey insists on. AUTOINCREMENT also keeps the number of a
            // deleted record from being given out again.
            type = QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
            break;
        case FieldKind::Integer:
            type = QStringLiteral("INTEGER");
            break;
        case FieldKind::Text:
            type = QStringLiteral("TEXT");
            break;
        case FieldKind::DateTime:
            type = QStringLiteral("DATETIME");
            break;
        }
        columns << Sql::quoted(field.name) + QLatin1Char(' ') + type;
    }
    // For lection this gives CREATE TABLE "lection" ("id" INTEGER PRIMARY KEY AUTOINCREMENT,
    // "lection" TEXT).
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(Sql::quoted(table.name), columns.join(QStringLiteral(", ")));
}

} // namespace Schema
