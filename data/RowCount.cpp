#include "data/RowCount.h"

#include "data/TableCursor.h"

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

QStringList walkFieldTexts(TableCursor& cursor, const QString& field, int count) {
    const int index = cursor.fieldIndex(field);
    cursor.first();
    QStringList texts;
    if (count <= 0) {
        return texts;
    }
    const std::vector<std::pair<qint64, QString>> read = cursor.leadingFieldTexts(index, count);
    if (read.empty()) {
        // Every step reads the empty current record, and the first Next finds no record after it.
        for (int i = 0; i < count; ++i) {
            texts << cursor.fieldText(field);
        }
        cursor.next();
        return texts;
    }
    texts.reserve(count);
    for (const auto& [rowid, text] : read) {
        texts << text;
    }
    // Steps past the last record stay on it and read it again.
    while (texts.size() < count) {
        texts << read.back().second;
    }
    // The walk's last Next went from the last record read to the one after it, or found none.
    cursor.moveToRowid(read.back().first);
    cursor.next();
    return texts;
}
