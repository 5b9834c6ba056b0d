#include "RowCount.h"

#include "TableCursor.h"

int countRecords(TableCursor& cursor, const std::function<void(TableCursor&)>& visit) {
    const QString id = QStringLiteral("id");
    const int idIndex = cursor.fieldIndex(id);
    if (!visit && cursor.openFields()[size_t(idIndex)].kind == FieldKind::AutoNumber) {
        // With id the rowid, ids are unique and ascend in cursor order, so the walk from First to the
        // record with the last id counts every record once: the count is the number of records.
        cursor.last();
        return std::max(1, cursor.recordCount());
    }
    cursor.last();
    const qint32 lastId = cursor.fieldInteger(id);
    cursor.first();
    int count = 1;
    if (visit) {
        visit(cursor);
    }
    while (cursor.fieldInteger(id) != lastId) {
        cursor.next();
        // A last record whose id reads differently now (another program removed it) must not make
        // the walk run forever.
        if (cursor.atEnd()) {
            break;
        }
        ++count;
        if (visit) {
            visit(cursor);
        }
    }
    return count;
}
