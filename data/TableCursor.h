#pragma once

#include "Schema.h"
#include "Sql.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

class Database;

// A window's open view of one table: an ordered set of records with one current record.
//
// The order is the table's stored (rowid) order as it was when the cursor was opened, followed by the
// records this cursor inserted. The cursor does not see what other cursors change: before any cursor
// of this process changes or deletes a row, every other open cursor over the same table that has the
// row in its order keeps the row's old values. Rows are fetched when first read, so opening a cursor
// over a large table costs nothing.
class TableCursor {
public:
    // Opens the cursor over the given fields, or every field of the table when none are named.
    // Throws DatabaseError when the table or one of the fields is missing.
    TableCursor(Database& database, const QString& table, const QStringList& fields = {});
    ~TableCursor();
    TableCursor(const TableCursor&) = delete;
    TableCursor& operator=(const TableCursor&) = delete;

    void first();
    void last();
    void next();
    void prior();
    bool isEmpty();
    // True when the last Next could not move because the current record is the last one.
    bool atEnd() const { return endReached; }

    // Makes current the first record whose field equals the value as a whole; letter case counts.
    bool locate(const QString& field, const QString& value);
    // As locate, but the field need only begin with the text; an empty text matches only an empty field.
    bool locateByBeginning(const QString& field, const QString& text);

    // Starts changing the current record; on a cursor without records it starts a new one instead.
    void edit();
    // Starts a new record, which will come last in the order.
    void insert();
    // Writes the started change or new record; a new record gets its auto-number here.
    void post();
    void cancel();
    // Removes the current record from the table; the following record becomes current, or the
    // preceding one when the last was removed.
    void deleteRecord();

    QString fieldText(const QString& field);
    qint32 fieldInteger(const QString& field);
    void setFieldText(const QString& field, const QString& text);
    void setFieldInteger(const QString& field, qint32 value);

    // Called by the registry of open cursors when another cursor is about to change a row.
    void keepRowBeforeChange(qint64 rowid, bool deleting);

private:
    using Record = std::vector<QVariant>;
    enum class State { Browse, Edit, Insert };

    int fieldIndex(const QString& field) const;
    const FieldSpec& fieldSpec(int index) const { return fields[size_t(index)]; }
    void ensureOrder();
    bool inOrder(qint64 rowid) const;
    qint64 currentRowid() const { return position < 0 ? 0 : order[size_t(position)]; }
    Record fetch(qint64 rowid) const;
    void readAround(int around);
    const Record& currentRecord();
    QVariant currentValue(int index);
    void leaveEditing();
    void moveTo(int newPosition);
    bool locateWhere(const QString& condition, const QVariant& parameter,
                     const std::function<bool(const QVariant&)>& matches, int index);
    QString displayText(int index, const QVariant& value) const;
    void checkLengths() const;

    Database& database;
    const TableSpec& definition;
    std::vector<FieldSpec> fields;
    QString selectList;
    QString registryKey;
    qint64 maxRowidAtOpen = 0;
    mutable std::optional<Statement> fetchStatement;

    bool orderLoaded = false;
    std::vector<qint64> order; // always ascending
    int position = -1;
    bool endReached = false;

    // Rows changed or deleted by other cursors since this one opened, with the values it still shows.
    std::map<qint64, Record> keptRows;
    std::set<qint64> keptBeforeOrder;

    Record emptyRecord;
    // Rows read around the current one in one statement, since windows mostly walk a table in order.
    std::map<qint64, Record> readAhead;
    mutable std::optional<Statement> blockStatement;
    State state = State::Browse;
    Record buffer;
    std::vector<bool> changed;
};
