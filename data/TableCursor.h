#pragma once

#include "data/Schema.h"
#include "data/Snapshot.h"
#include "data/Sql.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class Database;

// A window's open view of one table: an ordered set of records with one current record.
//
// The order is the table's stored (rowid) order. The cursor shows the rows that existed when it was
// opened and the rows it added itself, and does not see what other cursors change: before any cursor
// of this process changes or deletes a row, every other open cursor over the same table keeps the
// row's old values (see Snapshot). The cursor holds no list of its rows: every move asks the file for
// the neighbouring rowid, and fields are read in blocks when first needed, so opening and moving cost
// the same over ten rows as over a million.
class TableCursor {
public:
    // What a listener is told after the cursor changed. The rowid is the record concerned.
    struct Event {
        enum class Kind {
            Moved,     // another record became current
            Editing,   // a change or a new record was started
            Cancelled, // the started change or new record was dropped
            Changed,   // the started change was written
            Added,     // the new record was written; it is current
            Removed,   // the record was deleted; the following or preceding one is current
        };
        Kind kind;
        qint64 rowid;
    };
    using Listener = std::function<void(const Event&)>;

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
    // Fills the started change or new record and writes it; when either fails, the started change is
    // dropped before the error goes on, so that no later move writes it behind the user's back.
    void fillAndPost(const std::function<void()>& fill);
    void cancel();
    // Removes the current record from the table; the following record becomes current, or the
    // preceding one when the last was removed.
    void deleteRecord();
    // Writes many new records in one transaction, each the texts of these fields in this order, and
    // shows them last in its order as posts of its own, while the other cursors of the process do not;
    // returns their numbers. The current record stays, unless there was none. Refused while a change
    // or a new record is started.
    std::vector<qint64> addRecords(const QStringList& fieldNames, const std::vector<QStringList>& records);

    QString fieldText(const QString& field);
    qint32 fieldInteger(const QString& field);
    void setFieldText(const QString& field, const QString& text);
    void setFieldInteger(const QString& field, qint32 value);

    // For views that show many records at once (a data grid) and for drawing at random.
    const std::vector<FieldSpec>& openFields() const { return fields; }
    int fieldIndex(const QString& field) const;
    bool isEditing() const { return state == State::Edit; }
    bool isInserting() const { return state == State::Insert; }
    // The rowid of the current record; 0 on a cursor without records.
    qint64 currentRowid();
    // Makes the record with this rowid current (posting a started change first).
    void moveToRowid(qint64 rowid);
    // Up to limit rowids of the cursor's records that follow the given rowid (0: from the start).
    std::vector<qint64> rowidsAfter(qint64 rowid, int limit);
    // The rowids and display texts of one field in the cursor's first records, up to limit, in order:
    // what a walk from First with Next would read, in one statement instead of a lookup per step.
    std::vector<std::pair<qint64, QString>> leadingFieldTexts(int index, int limit);
    // A field's display text in any record, without moving; the started change for the current one,
    // and rowid 0 for the started new record.
    QString fieldTextAt(qint64 rowid, int index);
    // The number of the cursor's records. Reads through the table: for small tables and tests.
    int recordCount();
    // The rowid of one of the cursor's records, every one equally likely, with uniform(lo, hi)
    // giving a number from lo to hi; 0 on a cursor without records. Costs a few lookups, not a read
    // of the table, unless most rowids in the cursor's range were deleted.
    qint64 randomRowid(const std::function<qint64(qint64, qint64)>& uniform);

    // Listeners hear of every move and change, in the order they were added.
    int addListener(Listener listener);
    void removeListener(int id);

    // From the other cursors over the same table (see OpenCursors).
    void otherWillChange(qint64 rowid, bool deleting);
    void otherAdded(qint64 rowid);

private:
    enum class State { Browse, Edit, Insert };

    const FieldSpec& fieldSpec(int index) const { return fields[size_t(index)]; }
    void ensureStarted();
    bool inFile(qint64 rowid);
    qint64 neighbour(qint64 rowid, bool after);
    Record fetch(qint64 rowid);
    const Record& record(qint64 rowid);
    QVariant currentValue(int index);
    void leaveEditing();
    void setCurrent(qint64 rowid, bool tell = true);
    // Inside a transaction of the caller: has the database put back what this cursor shows now if
    // that transaction is rolled back, so that a row it took back is not shown, or counted, as written.
    void restoreOnRollback();
    void tell(Event::Kind kind, qint64 rowid);
    std::optional<qint64> locateWhere(const QString& condition, const QVariant& parameter,
                                      const std::function<bool(const QVariant&)>& matches, int index);
    bool moveToFound(std::optional<qint64> found);
    void checkLengths() const;
    void postChange();
    void postNewRecord();
    // Prepares a statement in which {key} stands for the column that numbers the records.
    Statement prepare(const QString& sql) const;
    Statement& statement(std::optional<Statement>& slot, const QString& sql);

    Database& database;
    const TableSpec& definition;
    std::vector<FieldSpec> fields;
    QString table;
    QString key;
    QString selectList;
    QString registryKey;
    Snapshot snapshot;

    bool started = false;
    qint64 current = 0;
    bool endReached = false;

    std::optional<Statement> nextStatement;
    std::optional<Statement> priorStatement;
    std::optional<Statement> existsStatement;
    std::optional<Statement> blockStatement;
    std::optional<Statement> beforeStatement;
    std::optional<Statement> fetchStatement;
    // Records read in blocks around the one asked for; cleared when it grows large.
    std::map<qint64, Record> readAhead;
    Record emptyRecord;

    State state = State::Browse;
    Record buffer;
    std::vector<bool> changed;

    std::vector<std::pair<int, Listener>> listeners;
    int lastListener = 0;
};
