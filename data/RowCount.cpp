#include "RowCount.h"

#include "TableCursor.h"

int countRecords(TableCursor& cursor, const std::function<void(TableCursor&)>& visit) {
    const QString id = QStringLiteral("id");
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
