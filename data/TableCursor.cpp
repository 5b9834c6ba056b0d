/*
 * Walks the records of one table in key order and edits them, showing the table much as it stood
 * when the cursor was opened. The highest key at that moment bounds the walk, and a snapshot holds
 * where this view departs from the file: rows hidden, old values kept, rows extra. Cursors on the
 * same table meet in a registry, so one that changes or deletes a row warns the others before it
 * writes. Editing fills a buffer, and post writes it in a transaction before the snapshot is
 * updated and listeners are told.
 */
#include "data/TableCursor.h"

#include "data/Database.h"
#include "data/Errors.h"
#include "data/FieldValue.h"

#include <algorithm>
#include <limits>

namespace {

// Means both "no record" and "before the first one": a walk from here asks for keys above 0, so
// the cursor relies on keys being positive.
constexpr qint64 noRowid = 0;
// The start for walking back from the end, and the upper limit for extra rows when the file has no
// more of its own.
constexpr qint64 beyondEveryRowid = std::numeric_limits<qint64>::max();
// Windows mostly walk a table in order, a grid shows a screenful: reads come in blocks.
constexpr int rowsReadBefore = 16;
// Counts the rows before the wanted one too: in a table without gaps, row 100 brings in 84 to 147,
// that is 16 before it, itself and 47 after.
constexpr int rowsReadInBlock = 64;
// Checked before a read, not after, so the map can reach 1024 + 64 = 1088 rows before it is
// emptied.
constexpr size_t rowsKeptRead = 1024;
// Draws at random among the rowids of the range before giving up on a range full of gaps.
constexpr int randomTries = 64;

// Steps a statement for one rowid and resets it, so that no read stays open between calls.
qint64 singleRowid(Statement& statement) {
    const qint64 rowid = statement.step() ? statement.integer(0) : noRowid;
    statement.reset();
    return rowid;
}

// Picks the candidate closer to the starting row: the smaller key going forward, the larger going
// back. The missing one has to be ruled out first, since min(0, 57) would give 0 and end the walk
// although row 57 is there.
qint64 nearer(qint64 a, qint64 b, bool after) {
    if (a == noRowid || b == noRowid) {
        return a == noRowid ? b : a;
    }
    return after ? std::min(a, b) : std::max(a, b);
}

} // namespace

// An empty list of names opens all the table's fields. The snapshot starts with a bound of 0 as a
// placeholder until the highest key has been read below.
TableCursor::TableCursor(Database& db, const QString& tableName, const QStringList& fieldNames)
    : database(db)
    , definition(Schema::table(tableName))
    , table(Sql::quoted(definition.name))
    , key(database.rowKey(definition))
    , snapshot(0) {
    if (fieldNames.isEmpty()) {
        fields = definition.fields;
    } else {
        for (const QString& name : fieldNames) {
            const FieldSpec* field = definition.field(name);
            if (!field) {
                throw DatabaseError(
                    QStringLiteral("В таблице «%1» нет поля «%2».").arg(definition.name, name));
            }
            fields.push_back(*field);
        }
    }
    QStringList names;
    QStringList quotedNames;
    for (const FieldSpec& field : fields) {
        names << field.name;
        quotedNames << Sql::quoted(field.name);
    }
    database.requireFields(definition.name, names);
    // Goes through the whole definition and not just the opened fields, because rows are found by
    // the auto-number even when the caller did not ask for that field.
    for (const FieldSpec& field : definition.fields) {
        if (field.kind == FieldKind::AutoNumber) {
            database.requireRowKey(definition.name, field.name);
        }
    }
    selectList = quotedNames.join(QStringLiteral(", "));
    emptyRecord = Record(fields.size());

    // An aggregate gives one row even for an empty table, with null in it; the bound is then 0 and
    // the file part of the view is empty.
    Statement lastRowid = prepare(QStringLiteral("SELECT max({key}) FROM %1").arg(table));
    lastRowid.step();
    snapshot = Snapshot(lastRowid.isNull(0) ? 0 : lastRowid.integer(0));

    registryKey = database.identity() + QLatin1Char('\n') + definition.name.toLower();
    // Comes last: when a constructor throws, the destructor does not run, so an earlier
    // registration would leave a dead pointer in the registry.
    OpenCursors::add(registryKey, this);
}

TableCursor::~TableCursor() {
    OpenCursors::remove(registryKey, this);
}

// Puts the table's real key column in place of {key}, so the queries here read the same whether
// the key is an auto-number or a hidden column.
Statement TableCursor::prepare(const QString& sql) const {
    return database.prepare(QString(sql).replace(QStringLiteral("{key}"), key));
}

// Prepares the slot's statement at its first use and reuses it afterwards. The SQL text is ignored
// from then on, so a slot must always be given the same query.
Statement& TableCursor::statement(std::optional<Statement>& slot, const QString& sql) {
    if (!slot) {
        slot.emplace(prepare(sql.arg(table)));
    }
    // Also closes a read that an exception cut short in an earlier call, before new values are
    // bound.
    slot->reset();
    return *slot;
}

// Looks among the opened fields, ignoring case; a field the table has but the cursor did not open
// is refused as well.
int TableCursor::fieldIndex(const QString& field) const {
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].name.compare(field, Qt::CaseInsensitive) == 0) {
            return int(i);
        }
    }
    throw DatabaseError(QStringLiteral("Поле «%1» не открыто в таблице «%2».").arg(field, definition.name));
}

// The first query for a position waits until one is needed. It sets current directly, so listeners
// hear of no move.
void TableCursor::ensureStarted() {
    if (!started) {
        started = true;
        current = neighbour(noRowid, true);
    }
}

// Asks the file itself, whatever the snapshot says about the row.
bool TableCursor::inFile(qint64 rowid) {
    Statement& exists = statement(existsStatement, QStringLiteral("SELECT {key} FROM %1 WHERE {key} = ?1"));
    exists.bindInteger(1, rowid);
    return singleRowid(exists) != noRowid;
}

// Finds the next or previous row this cursor shows, or noRowid at either end. The file's candidate
// and the snapshot's extra one are sought separately and the closer wins: from 5 forward, with 9
// in the file and 7 an extra, the answer is 7.
qint64 TableCursor::neighbour(qint64 rowid, bool after) {
    Statement& step =
        after
            ? statement(nextStatement, QStringLiteral("SELECT {key} FROM %1 WHERE {key} > ?1 AND {key} <= ?2 "
                                                      "ORDER BY {key} LIMIT 1"))
            : statement(priorStatement,
                        QStringLiteral("SELECT {key} FROM %1 WHERE {key} < ?1 AND {key} <= ?2 "
                                       "ORDER BY {key} DESC LIMIT 1"));
    // Serves as both the result and the next starting point, so the loop steps over rows hidden
    // from this cursor one by one.
    qint64 inFileFound = rowid;
    do {
        step.bindInteger(1, inFileFound);
        step.bindInteger(2, snapshot.bound());
        inFileFound = singleRowid(step);
    } while (inFileFound != noRowid && !snapshot.shows(inFileFound));
    const qint64 extra = after ? snapshot.extraAfter(rowid) : snapshot.extraBefore(rowid);
    return nearer(inFileFound, extra, after);
}

// Reads one row straight from the file, past the read-ahead. A row that is not there gives a
// record of nulls, not an error.
Record TableCursor::fetch(qint64 rowid) {
    // The field list goes in through replace because statement() then fills the one marker left,
    // %1, with the table.
    Statement& one = statement(
        fetchStatement,
        QStringLiteral("SELECT %2 FROM %1 WHERE {key} = ?1").replace(QStringLiteral("%2"), selectList));
    one.bindInteger(1, rowid);
    Record values(fields.size());
    if (one.step()) {
        for (size_t i = 0; i < fields.size(); ++i) {
            values[i] = one.value(int(i));
        }
    }
    one.reset();
    return values;
}

// Kept values come first, as the file and the read-ahead may already hold what another cursor
// wrote. The reference is good only until the next call, which may empty the map, so copy the
// record to hold it longer.
const Record& TableCursor::record(qint64 rowid) {
    if (const Record* kept = snapshot.kept(rowid)) {
        return *kept;
    }
    if (const auto read = readAhead.find(rowid); read != readAhead.end()) {
        return read->second;
    }
    if (readAhead.size() > rowsKeptRead) {
        readAhead.clear();
    }
    // The block query stops at the bound and would never return such a row, so it is read singly.
    if (rowid > snapshot.bound()) {
        return readAhead.emplace(rowid, fetch(rowid)).first->second;
    }
    // Finds the key 16 rows back by skipping 15. With fewer rows before the wanted one there is no
    // result, and from becomes 0.
    Statement& before = statement(
        beforeStatement, QStringLiteral("SELECT {key} FROM %1 WHERE {key} < ?1 ORDER BY {key} DESC LIMIT 1 "
                                        "OFFSET %2")
                             .replace(QStringLiteral("%2"), QString::number(rowsReadBefore - 1)));
    before.bindInteger(1, rowid);
    const qint64 from = std::min(singleRowid(before), rowid);
    Statement& block =
        statement(blockStatement, QStringLiteral("SELECT {key}, %2 FROM %1 WHERE {key} >= ?1 AND {key} <= ?2 "
                                                 "ORDER BY {key} LIMIT %3")
                                      .replace(QStringLiteral("%2"), selectList)
                                      .replace(QStringLiteral("%3"), QString::number(rowsReadInBlock)));
    // A 0 here means fewer than 16 rows come before, and the block then begins at the wanted row:
    // row 10 reads from 10 onward.
    block.bindInteger(1, from == noRowid ? rowid : from);
    block.bindInteger(2, snapshot.bound());
    while (block.step()) {
        const qint64 read = block.integer(0);
        Record values(fields.size());
        for (size_t i = 0; i < fields.size(); ++i) {
            values[i] = block.value(int(i) + 1);
        }
        readAhead.insert_or_assign(read, std::move(values));
    }
    block.reset();
    // A row another program removed reads as empty.
    return readAhead.try_emplace(rowid, Record(fields.size())).first->second;
}

// While a record is being edited or inserted its values come from the buffer. On an empty table
// the result is an invalid QVariant.
QVariant TableCursor::currentValue(int index) {
    if (state != State::Browse) {
        return buffer[size_t(index)];
    }
    ensureStarted();
    if (current == noRowid) {
        return {};
    }
    if (fieldSpec(index).kind == FieldKind::AutoNumber) {
        // The auto-number is the row's identity, so it needs no read.
        return QVariant(current);
    }
    return record(current)[size_t(index)];
}

// Works on a copy of the list, because a listener may add or remove listeners while it runs. One
// removed during the round is still called in that round.
void TableCursor::tell(Event::Kind kind, qint64 rowid) {
    const auto heard = listeners;
    for (const auto& [id, listener] : heard) {
        listener(Event{kind, rowid});
    }
}

// Tells of a move only when the row really differs. Posting a new record and deleting one pass
// false, since they send their own event once the position is set.
void TableCursor::setCurrent(qint64 rowid, bool announce) {
    const bool moved = rowid != current;
    current = rowid;
    if (moved && announce) {
        tell(Event::Kind::Moved, rowid);
    }
}

// Must run before a write touches the snapshot, because the state saved here is the one put back
// if the surrounding transaction fails.
void TableCursor::restoreOnRollback() {
    // The view as the transaction found it is kept once: a later copy would be put back before it.
    if (!database.inTransaction() || database.holdsUndoOf(this)) {
        return;
    }
    database.onRollback(this, [this, shown = snapshot, shownCurrent = current] {
        snapshot = shown;
        // The rows read may carry values from the transaction that has just been undone.
        readAhead.clear();
        state = State::Browse;
        buffer.clear();
        changed.clear();
        endReached = false;
        const qint64 was = current;
        // Set directly, and Moved is told even when the row is the same, since its values and the
        // rows around it may have changed back.
        current = shownCurrent;
        tell(Event::Kind::Moved, was == shownCurrent ? current : shownCurrent);
    });
}

// Moving away from a record saves it if any field was set, and otherwise drops the edit, so an
// insert with nothing filled in leaves no row. When post throws, the move does not take place and
// the buffer stays.
void TableCursor::leaveEditing() {
    if (state == State::Browse) {
        return;
    }
    if (std::find(changed.begin(), changed.end(), true) != changed.end()) {
        post();
    } else {
        cancel();
    }
}

void TableCursor::first() {
    leaveEditing();
    ensureStarted();
    endReached = false;
    setCurrent(neighbour(noRowid, true));
}

void TableCursor::last() {
    leaveEditing();
    ensureStarted();
    endReached = false;
    setCurrent(neighbour(beyondEveryRowid, false));
}

// Editing is left before the neighbour is sought, because posting a new record makes it the
// current one. At the last row the position stays and only endReached is set: with rows 5 and 9,
// next on 9 remains on 9.
void TableCursor::next() {
    leaveEditing();
    ensureStarted();
    const qint64 following = current == noRowid ? noRowid : neighbour(current, true);
    endReached = following == noRowid;
    if (!endReached) {
        setCurrent(following);
    }
}

// At the first row the position simply stays; nothing marks the beginning the way endReached marks
// the end.
void TableCursor::prior() {
    leaveEditing();
    ensureStarted();
    endReached = false;
    const qint64 preceding = current == noRowid ? noRowid : neighbour(current, false);
    if (preceding != noRowid) {
        setCurrent(preceding);
    }
}

// Neither moves the cursor nor leaves editing; a record still being inserted does not count.
bool TableCursor::isEmpty() {
    return neighbour(noRowid, true) == noRowid;
}

qint64 TableCursor::currentRowid() {
    ensureStarted();
    return current;
}

// Takes the rowid as given, without looking it up; if it names no row, the fields other than the
// auto-number read as empty.
void TableCursor::moveToRowid(qint64 rowid) {
    leaveEditing();
    ensureStarted();
    endReached = false;
    setCurrent(rowid);
}

// Reads the keys that follow a row without moving the cursor. Callers go through the table by
// passing the last key of one block to the next call.
std::vector<qint64> TableCursor::rowidsAfter(qint64 rowid, int limit) {
    std::vector<qint64> rowids;
    Statement block = prepare(
        QStringLiteral("SELECT {key} FROM %1 WHERE {key} > ?1 AND {key} <= ?2 ORDER BY {key} LIMIT ?3")
            .arg(table));
    block.bindInteger(1, rowid);
    block.bindInteger(2, snapshot.bound());
    block.bindInteger(3, limit);
    while (block.step()) {
        rowids.push_back(block.integer(0));
    }
    block.reset();
    // The rows this cursor shows beyond the file's: up to the end of the block read, or all when the
    // file had no more.
    const bool blockFull = int(rowids.size()) == limit;
    // Extras past a full block wait for a later call. With a limit of 3, file rows 1, 2, 3 and 8,
    // row 2 hidden and an extra 20, the result would otherwise be 1, 3, 20, and a caller going on
    // from 20 would miss 8.
    const qint64 upTo = blockFull ? rowids.back() : beyondEveryRowid;
    for (qint64 extra = snapshot.extraAfter(rowid); extra != noRowid && extra <= upTo;
         extra = snapshot.extraAfter(extra)) {
        rowids.push_back(extra);
    }
    std::sort(rowids.begin(), rowids.end());
    rowids.erase(
        std::remove_if(rowids.begin(), rowids.end(),
                       [this](qint64 id) { return !snapshot.shows(id) && !snapshot.keptAfterDeletion(id); }),
        rowids.end());
    if (int(rowids.size()) > limit) {
        rowids.resize(size_t(limit));
    }
    return rowids;
}

// Gives the first rows with the text of one field in a single query, sparing a record read for
// each row; rows with kept values and extras are looked up separately.
std::vector<std::pair<qint64, QString>> TableCursor::leadingFieldTexts(int index, int limit) {
    std::vector<std::pair<qint64, QString>> read;
    if (limit <= 0) {
        return read;
    }
    const FieldKind kind = fieldSpec(index).kind;
    // Rows hidden from this cursor are skipped after the read, so the read takes that many more.
    Statement block =
        prepare(QStringLiteral("SELECT {key}, %2 FROM %1 WHERE {key} <= ?1 ORDER BY {key} LIMIT ?2")
                    .arg(table, Sql::quoted(fieldSpec(index).name)));
    block.bindInteger(1, snapshot.bound());
    block.bindInteger(2, qint64(limit) + snapshot.hiddenCount());
    while (block.step()) {
        const qint64 rowid = block.integer(0);
        if (!snapshot.shows(rowid)) {
            continue;
        }
        // A row another cursor changed keeps, here, the values it had.
        read.emplace_back(rowid, snapshot.kept(rowid) ? fieldTextAt(rowid, index)
                                 : kind == FieldKind::AutoNumber
                                     ? QString::number(rowid)
                                     : FieldValue::displayText(kind, block.value(1)));
    }
    block.reset();
    const bool blockFull = int(read.size()) >= limit;
    // The read may yield more than the limit when hidden rows lie further on, so the cut-off is
    // the row at the limit, not the last one read.
    const qint64 upTo = blockFull ? read[size_t(limit) - 1].first : beyondEveryRowid;
    for (qint64 extra = snapshot.extraAfter(noRowid); extra != noRowid && extra <= upTo;
         extra = snapshot.extraAfter(extra)) {
        read.emplace_back(extra, fieldTextAt(extra, index));
    }
    std::sort(read.begin(), read.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (int(read.size()) > limit) {
        read.resize(size_t(limit));
    }
    return read;
}

// Here noRowid stands for the record being inserted. The row being edited shows its buffer, so a
// grid displays text that is not yet posted.
QString TableCursor::fieldTextAt(qint64 rowid, int index) {
    if ((state == State::Edit && rowid == current) || (state == State::Insert && rowid == noRowid)) {
        return FieldValue::displayText(fieldSpec(index).kind, buffer[size_t(index)]);
    }
    if (rowid == noRowid) {
        return {};
    }
    if (fieldSpec(index).kind == FieldKind::AutoNumber) {
        return QString::number(rowid);
    }
    return FieldValue::displayText(fieldSpec(index).kind, record(rowid)[size_t(index)]);
}

// Counts without walking the rows: 10 in the file up to the bound, 2 hidden and 3 extra make 11. A
// record not yet posted is left out.
int TableCursor::recordCount() {
    Statement count = prepare(QStringLiteral("SELECT count(*) FROM %1 WHERE {key} <= ?1").arg(table));
    count.bindInteger(1, snapshot.bound());
    count.step();
    const qint64 inFile = count.integer(0);
    count.reset();
    return int(inFile) - snapshot.hiddenCount() + snapshot.extraCount();
}

// The function passed in must draw evenly from a range that includes both its ends, as the last
// call, from 0 to size - 1, shows.
qint64 TableCursor::randomRowid(const std::function<qint64(qint64, qint64)>& uniform) {
    const qint64 lowest = neighbour(noRowid, true);
    if (lowest == noRowid) {
        return noRowid;
    }
    const qint64 highest = neighbour(beyondEveryRowid, false);
    // Rows kept after deletion are tested first because the file no longer has them; any other row
    // must be both shown here and still in the file.
    const auto shown = [this](qint64 rowid) {
        return snapshot.keptAfterDeletion(rowid) || (snapshot.shows(rowid) && inFile(rowid));
    };
    // Drawing a number of the range until it names a record is uniform among the records.
    for (int attempt = 0; attempt < randomTries; ++attempt) {
        const qint64 candidate = uniform(lowest, highest);
        if (shown(candidate)) {
            return candidate;
        }
    }
    // Lists the keys in blocks and draws among their positions, which is also even but costs a
    // pass over the table. With one key in ten in use, 64 draws all miss about once in 850 times.
    std::vector<qint64> all;
    for (std::vector<qint64> block = rowidsAfter(noRowid, 4096); !block.empty();
         block = rowidsAfter(block.back(), 4096)) {
        all.insert(all.end(), block.begin(), block.end());
    }
    return all[size_t(uniform(0, qint64(all.size()) - 1))];
}

// Ids only count up, so a late removal cannot hit a listener added since.
int TableCursor::addListener(Listener listener) {
    listeners.emplace_back(++lastListener, std::move(listener));
    return lastListener;
}

void TableCursor::removeListener(int id) {
    listeners.erase(std::remove_if(listeners.begin(), listeners.end(),
                                   [id](const auto& entry) { return entry.first == id; }),
                    listeners.end());
}

// Returns the lowest matching key, searching the file by the condition and the kept rows by
// matches. The two must express the same test, or a row would stop being found once another cursor
// changed it.
std::optional<qint64> TableCursor::locateWhere(const QString& condition, const QVariant& parameter,
                                               const std::function<bool(const QVariant&)>& matches,
                                               int index) {
    Statement candidates =
        prepare(QStringLiteral("SELECT {key} FROM %1 WHERE %2 ORDER BY {key}").arg(table, condition));
    // An invalid parameter means that the condition has no placeholder to bind.
    if (parameter.isValid()) {
        candidates.bind(1, parameter);
    }
    std::optional<qint64> found;
    while (candidates.step()) {
        const qint64 rowid = candidates.integer(0);
        // Kept rows are passed over because the file may hold newer values than this cursor shows.
        // The query has no upper bound, so shows alone decides which newer rows count.
        if (!snapshot.kept(rowid) && snapshot.shows(rowid)) {
            found = rowid;
            break;
        }
    }
    candidates.reset();
    // Rows that other cursors changed are matched on the values this cursor still shows.
    for (const auto& [rowid, values] : snapshot.keptRows()) {
        // Relies on the kept rows coming in key order: with 12 found in the file, a match at 7
        // replaces it, while reaching 12 or beyond ends the search.
        if (found && rowid >= *found) {
            break;
        }
        if (matches(values[size_t(index)])) {
            found = rowid;
            break;
        }
    }
    return found;
}

// A failed search leaves the position and endReached alone, though the caller has by then already
// posted or dropped any edit.
bool TableCursor::moveToFound(std::optional<qint64> found) {
    if (!found) {
        return false;
    }
    endReached = false;
    setCurrent(*found);
    return true;
}

// Finds the first record whose field equals the text, reading the text according to the field's
// kind. Text that gives no valid lookup value matches nothing, and no query is run.
bool TableCursor::locate(const QString& field, const QString& value) {
    leaveEditing();
    ensureStarted();
    const int index = fieldIndex(field);
    const FieldKind kind = fieldSpec(index).kind;
    const QString column = Sql::quoted(fieldSpec(index).name);
    const QVariant looked = FieldValue::lookupValue(kind, value);
    if (!looked.isValid()) {
        return false;
    }
    const auto matches = [kind, looked](const QVariant& stored) {
        return FieldValue::equals(kind, stored, looked);
    };
    // Null and empty text count as the same here. The cast lets a numeric column be compared with
    // '' on a server that would refuse the mixed types.
    if (value.isEmpty()) {
        return moveToFound(locateWhere(QStringLiteral("(%1 IS NULL OR CAST(%1 AS TEXT) = '')").arg(column),
                                       {}, matches, index));
    }
    // Dates are compared on their first ten characters, so anything stored after those does not
    // affect the match.
    const QString condition =
        kind == FieldKind::DateTime ? QStringLiteral("substr(%1, 1, 10) = ?1") : QStringLiteral("%1 = ?1");
    return moveToFound(locateWhere(condition.arg(column), looked, matches, index));
}

// Empty text goes to locate for the empty fields, since every text begins with an empty one and
// the first non-null field would match.
bool TableCursor::locateByBeginning(const QString& field, const QString& text) {
    if (text.isEmpty()) {
        return locate(field, text);
    }
    leaveEditing();
    ensureStarted();
    const int index = fieldIndex(field);
    const FieldKind kind = fieldSpec(index).kind;
    const QString column = Sql::quoted(fieldSpec(index).name);
    // substr compares characters exactly, where LIKE would ignore case and treat % and _ as wildcards.
    return moveToFound(locateWhere(
        QStringLiteral("substr(CAST(%1 AS TEXT), 1, length(?1)) = ?1").arg(column), QVariant(text),
        [kind, text](const QVariant& stored) {
            return FieldValue::displayText(kind, stored).startsWith(text);
        },
        index));
}

// A second call during editing keeps the buffer as it is, and on an empty table editing turns into
// inserting.
void TableCursor::edit() {
    if (state != State::Browse) {
        return;
    }
    ensureStarted();
    if (current == noRowid) {
        insert();
        return;
    }
    // A copy, so the stored values stay readable until post. The auto-number is then filled in
    // from the rowid, as currentValue does while browsing.
    buffer = record(current);
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].kind == FieldKind::AutoNumber) {
            buffer[i] = QVariant(current);
        }
    }
    changed.assign(fields.size(), false);
    state = State::Edit;
    tell(Event::Kind::Editing, current);
}

// The position is left where it was, so cancelling returns to the same record.
void TableCursor::insert() {
    leaveEditing();
    ensureStarted();
    buffer = Record(fields.size());
    changed.assign(fields.size(), false);
    state = State::Insert;
    tell(Event::Kind::Editing, noRowid);
}

// The state changes before the event goes out, so listeners already read the stored values. While
// browsing it does nothing visible.
void TableCursor::cancel() {
    const bool wasEditing = state != State::Browse;
    state = State::Browse;
    buffer.clear();
    changed.clear();
    if (wasEditing) {
        tell(Event::Kind::Cancelled, current);
    }
}

// Checks every opened text field, not just the changed ones, counting in QString's UTF-16 units.
// An overlong text already stored therefore blocks any change to its record.
void TableCursor::checkLengths() const {
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].kind == FieldKind::Text && buffer[i].toString().size() > Schema::maxTextLength) {
            throw DatabaseError(QStringLiteral("Текст поля «%1» длиннее %2 знаков.")
                                    .arg(fields[i].name)
                                    .arg(Schema::maxTextLength));
        }
    }
}

// When the write fails, state and buffer are left as they were, so the text can be corrected and
// posted again. An undone outer transaction is different: its rollback step returns the cursor to
// browsing.
void TableCursor::post() {
    if (state == State::Browse) {
        throw DatabaseError(
            QStringLiteral("Таблица «%1» не находится в режиме изменения или вставки.").arg(definition.name));
    }
    checkLengths();
    if (state == State::Edit) {
        postChange();
    } else {
        postNewRecord();
    }
}

// Expects edit or insert to have been called. Any exception drops the pending record before it
// goes on, so the cursor is not left half edited.
void TableCursor::fillAndPost(const std::function<void()>& fill) {
    try {
        fill();
        post();
    } catch (...) {
        cancel();
        throw;
    }
}

// Writes only the fields that were set, so the row's other columns keep whatever the file holds
// now.
void TableCursor::postChange() {
    QStringList assignments;
    QStringList changedFields;
    std::vector<QVariant> values;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (changed[i]) {
            assignments << Sql::quoted(fields[i].name) + QStringLiteral(" = ?");
            changedFields << fields[i].name;
            values.push_back(buffer[i]);
        }
    }
    if (assignments.isEmpty()) {
        cancel();
        return;
    }
    restoreOnRollback();
    const qint64 rowid = current;
    // Must come before the update: the others may have to fetch the old values from the file,
    // where they are lost once it runs.
    OpenCursors::forOthers(registryKey, this,
                           [rowid](TableCursor& other) { other.otherWillChange(rowid, false); });
    database.transaction([&] {
        const QString routed = database.routedUpdate(definition, changedFields);
        // Both forms take the changed values first and the key last, so the same binding serves
        // either.
        Statement update = prepare(routed.isEmpty() ? QStringLiteral("UPDATE %1 SET %2 WHERE {key} = ?")
                                                          .arg(table, assignments.join(QStringLiteral(", ")))
                                                    : routed);
        int parameter = 1;
        for (const QVariant& value : values) {
            update.bind(parameter++, value);
        }
        update.bindInteger(parameter, rowid);
        update.step();
        // No row touched means that the record has gone from the file; throwing inside the
        // transaction keeps this from passing as a successful save.
        if (database.changes() == 0) {
            throw DatabaseError(
                QStringLiteral("Запись не найдена в таблице «%1»: её удалили после открытия таблицы.")
                    .arg(definition.name));
        }
    });
    snapshot.changedHere(rowid, buffer);
    // This copy holds the values from before the update, and record would go on returning it.
    readAhead.erase(rowid);
    state = State::Browse;
    buffer.clear();
    changed.clear();
    tell(Event::Kind::Changed, rowid);
}

// Leaves the auto-number for the store to give and writes the other opened fields, nulls included.
// If the auto-number is all that is open, the row is made from the column defaults.
void TableCursor::postNewRecord() {
    QStringList columns;
    QStringList marks;
    std::vector<QVariant> values;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].kind != FieldKind::AutoNumber) {
            columns << Sql::quoted(fields[i].name);
            marks << QStringLiteral("?");
            values.push_back(buffer[i]);
        }
    }
    restoreOnRollback();
    qint64 rowid = noRowid;
    database.transaction([&] {
        Statement add = prepare(
            columns.isEmpty()
                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING {key}").arg(table)
                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING {key}")
                      .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
        int parameter = 1;
        for (const QVariant& value : values) {
            add.bind(parameter++, value);
        }
        if (add.step()) {
            rowid = add.integer(0);
        }
        // RETURNING hands the key back as a row, so the statement is stepped to its end before the
        // transaction closes.
        while (add.step()) {
        }
    });
    // Comes after the insert, unlike the warning before a change, because the key is not known
    // until the store has given it.
    OpenCursors::forOthers(registryKey, this, [rowid](TableCursor& other) { other.otherAdded(rowid); });
    snapshot.addedHere(rowid);
    state = State::Browse;
    buffer.clear();
    changed.clear();
    endReached = false;
    setCurrent(rowid, false);
    tell(Event::Kind::Added, rowid);
}

// Adds many records in one transaction with one prepared statement. Values are bound as text
// without the conversion and length check of an ordinary post, so they must come ready for
// storage, one for each field name in the same order.
std::vector<qint64> TableCursor::addRecords(const QStringList& fieldNames,
                                            const std::vector<QStringList>& records) {
    if (state != State::Browse) {
        throw DatabaseError(
            QStringLiteral("Нельзя добавить записи в таблицу «%1», пока в ней начато изменение.")
                .arg(definition.name));
    }
    QStringList columns;
    QStringList marks;
    for (const QString& name : fieldNames) {
        columns << Sql::quoted(name);
        marks << QStringLiteral("?%1").arg(columns.size());
    }
    std::vector<qint64> rowids;
    rowids.reserve(records.size());
    restoreOnRollback();
    database.transaction([&] {
        Statement add =
            prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING {key}")
                        .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
        for (const QStringList& record : records) {
            add.reset();
            for (qsizetype i = 0; i < record.size(); ++i) {
                add.bindText(int(i + 1), record[i]);
            }
            add.step();
            rowids.push_back(add.integer(0));
        }
    });
    ensureStarted();
    for (const qint64 rowid : rowids) {
        OpenCursors::forOthers(registryKey, this, [rowid](TableCursor& other) { other.otherAdded(rowid); });
        snapshot.addedHere(rowid);
        endReached = false;
        tell(Event::Kind::Added, rowid);
    }
    // A cursor that had no record moves to the first of the new ones; otherwise the position
    // stays, unlike after post.
    if (current == noRowid && !rowids.empty()) {
        setCurrent(rowids.front());
    }
    return rowids;
}

// During an insert this just drops the new record, and during an edit the changes are discarded
// before the row is deleted. A row already gone from the file is no error.
void TableCursor::deleteRecord() {
    if (state == State::Insert) {
        cancel();
        return;
    }
    cancel();
    ensureStarted();
    if (current == noRowid) {
        throw DatabaseError(
            QStringLiteral("Нельзя удалить запись: в таблице «%1» нет записей.").arg(definition.name));
    }
    restoreOnRollback();
    const qint64 rowid = current;
    OpenCursors::forOthers(registryKey, this,
                           [rowid](TableCursor& other) { other.otherWillChange(rowid, true); });
    database.transaction([&] {
        Statement remove = prepare(QStringLiteral("DELETE FROM %1 WHERE {key} = ?1").arg(table));
        remove.bindInteger(1, rowid);
        remove.step();
    });
    snapshot.removedHere(rowid);
    readAhead.erase(rowid);
    // Goes to the following row, or to the one before when the last was deleted: of 5, 7 and 9,
    // deleting 7 leads to 9 and deleting 9 to 7. With none left the position is noRowid.
    const qint64 following = neighbour(rowid, true);
    setCurrent(following != noRowid ? following : neighbour(rowid, false), false);
    endReached = false;
    tell(Event::Kind::Removed, rowid);
}

// Called while the file still has the old row, so that this cursor can go on showing it. The
// values kept at the first change stand, and later changes do not replace them.
void TableCursor::otherWillChange(qint64 rowid, bool deleting) {
    if (!snapshot.shows(rowid)) {
        // A row the other cursor added itself: once it is gone, the rowid may name another row again.
        if (deleting) {
            snapshot.unhide(rowid);
        }
        return;
    }
    if (!snapshot.kept(rowid)) {
        const auto read = readAhead.find(rowid);
        // Values already read ahead are preferred, as they are what this cursor has been showing;
        // the file is asked only without them.
        snapshot.keep(rowid, read != readAhead.end() ? read->second : fetch(rowid), deleting);
    } else if (deleting) {
        snapshot.keep(rowid, {}, true);
    }
}

void TableCursor::otherAdded(qint64 rowid) {
    snapshot.hide(rowid);
}

QString TableCursor::fieldText(const QString& field) {
    const int index = fieldIndex(field);
    return FieldValue::displayText(fieldSpec(index).kind, currentValue(index));
}

qint32 TableCursor::fieldInteger(const QString& field) {
    const int index = fieldIndex(field);
    return FieldValue::toInteger(fieldSpec(index), currentValue(index));
}

// Converts the text before touching the buffer, so a failed conversion leaves the field as it was.
// The field counts as changed even when the new value equals the old.
void TableCursor::setFieldText(const QString& field, const QString& text) {
    const int index = fieldIndex(field);
    if (state == State::Browse) {
        throw DatabaseError(
            QStringLiteral("Таблица «%1» не находится в режиме изменения или вставки.").arg(definition.name));
    }
    buffer[size_t(index)] = FieldValue::fromText(fieldSpec(index), text);
    changed[size_t(index)] = true;
}

// Goes through the text form so that a number gets the same conversion as typed input; date fields
// are refused first.
void TableCursor::setFieldInteger(const QString& field, qint32 value) {
    const int index = fieldIndex(field);
    if (fieldSpec(index).kind == FieldKind::DateTime) {
        throw ConversionError(
            QStringLiteral("Поле «%1» содержит дату, а не число.").arg(fieldSpec(index).name));
    }
    setFieldText(field, QString::number(value));
}
