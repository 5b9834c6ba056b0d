/*
 * Walks the known tables in order and stops with an exception at the first one the program could
 * not work with. A view is ruled out first, then the fields are checked, then the record key, and
 * last that an auto-number field is that key.
 */
#include "data/Database.h"
#include "data/Errors.h"
#include "data/Schema.h"
#include "data/Sql.h"

namespace Schema {

void check(const Database& database) {
    const QString shown = database.shownName();
    for (const TableSpec& table : tables()) {
        if (database.isView(table.name)) {
            throw DatabaseError(QStringLiteral("В базе данных «%1» «%2» — не таблица, а представление "
                                               "(VIEW): программа записывает в эту таблицу. %3")
                                    .arg(shown, table.name, database.repairAdvice()));
        }
        database.requireFields(table.name, table.fieldNames());
        // Every record is found by its key: a table without one (on a file WITHOUT ROWID, a virtual
        // table) cannot be read.
        try {
            // The statement is dropped without being stepped: preparing it is enough for SQLite to
            // resolve the key's name, and no record is read.
            database.prepare(
                QStringLiteral("SELECT %2 FROM %1").arg(Sql::quoted(table.name), database.rowKey(table)));
        } catch (const DatabaseError&) {
            throw DatabaseError(QStringLiteral("В таблице «%2» базы данных «%1» нет номеров записей (rowid), "
                                               "а программа находит записи по ним. %3")
                                    .arg(shown, table.name, database.repairAdvice()));
        }
        // vremen and present have no auto-number, so for them the key only has to exist.
        for (const FieldSpec& field : table.fields) {
            if (field.kind == FieldKind::AutoNumber) {
                database.requireRowKey(table.name, field.name);
            }
        }
    }
}

} // namespace Schema
