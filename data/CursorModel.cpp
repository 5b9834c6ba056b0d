/*
 * Shows the records of a TableCursor as rows of a Qt table, keeping only their rowids and asking
 * the cursor for texts when a cell is needed. Editing makes a round trip: setData, insertRows and
 * removeRows act on the cursor, and a record's row appears or goes when the cursor's event arrives
 * in cursorChanged. Changes made through the same cursor elsewhere therefore reach the view by the
 * same path. Lookups are binary searches, so rows must stay in ascending order. Through attempt,
 * an error in the work becomes the signal failed().
 */
#include "data/CursorModel.h"

#include "core/Error.h"
#include "core/HandlerGuard.h"

#include <QScopedValueRollback>
#include <algorithm>

namespace {
constexpr int rowsPerBlock = 256;
} // namespace

CursorModel::CursorModel(TableCursor& source, std::vector<Column> shown, QObject* parent)
    : QAbstractTableModel(parent)
    , cursor(source)
    , columns(std::move(shown)) {
    // fieldIndexes runs parallel to columns: the place of a column in the view gives the place of
    // its field in the cursor.
    for (const Column& column : columns) {
        fieldIndexes.push_back(cursor.fieldIndex(column.field));
    }
    listener = cursor.addListener([this](const TableCursor::Event& event) { cursorChanged(event); });
}

CursorModel::~CursorModel() {
    // The listener captured this object, so it must not outlive it. The cursor is held by
    // reference and has to live longer than the model.
    cursor.removeListener(listener);
}

// Qt calls the model from its own event handling, which exceptions must not cross. Callers take
// the result as whether the work was carried through.
bool CursorModel::attempt(const std::function<void()>& work) {
    return runGuarded(work, [this](const QString& message) { Q_EMIT failed(message); });
}

int CursorModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows.size()) + (pendingRow ? 1 : 0);
}

int CursorModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns.size());
}

// The answer 0 means no loaded record: the row is out of range or is the started new one.
qint64 CursorModel::rowidAt(int row) const {
    return row >= 0 && row < int(rows.size()) ? rows[size_t(row)] : 0;
}

QVariant CursorModel::data(const QModelIndex& index, int role) const {
    // A cell too narrow for its text shows the whole of it as a tooltip.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ToolTipRole)) {
        return {};
    }
    QString text;
    // Reading a field may read the file; a failure shows as an empty cell.
    const_cast<CursorModel*>(this)->attempt([&] {
        // A new record has no rowid yet, so its fields are asked for under 0.
        text = cursor.fieldTextAt(isNewRow(index.row()) ? 0 : rowidAt(index.row()),
                                  fieldIndexes[size_t(index.column())]);
    });
    return text;
}

QVariant CursorModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < int(columns.size())) {
        return columns[size_t(section)].title;
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags CursorModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (cursor.openFields()[size_t(fieldIndexes[size_t(index.column())])].kind != FieldKind::AutoNumber) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

bool CursorModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) {
        return false;
    }
    // A cell's editor gives its text back whenever it closes: a text left as it was changes nothing.
    if (value.toString() == data(index, Qt::EditRole).toString()) {
        return true;
    }
    const QString& field = cursor.openFields()[size_t(fieldIndexes[size_t(index.column())])].name;
    if (textCheck) {
        if (const QString refusal = textCheck(field, value.toString()); !refusal.isEmpty()) {
            Q_EMIT refused(refusal);
            return false;
        }
    }
    const bool done = attempt([&] {
        // The new row is already the cursor's record and open for writing. For any other row its
        // record has to be made current first, and then opened for a change.
        if (!isNewRow(index.row())) {
            const qint64 rowid = rowidAt(index.row());
            if (rowid != cursor.currentRowid()) {
                cursor.moveToRowid(rowid);
            }
            cursor.edit();
        }
        cursor.setFieldText(field, value.toString());
    });
    // Sent even after a failure, and for the whole row, so that the view reads again what the
    // cursor really holds.
    Q_EMIT dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(columnCount() - 1));
    return done;
}

bool CursorModel::insertRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || count != 1 || pendingRow) {
        return false;
    }
    // Settled before loadAll, which changes the count. With 256 of 1000 rows loaded, the view
    // appends at row 256; afterwards that number would look like the middle of the table.
    const bool atTheEnd = row == rowCount();
    return attempt([&] {
        loadAll();
        if (!atTheEnd) {
            throw Error(QStringLiteral("Новая запись добавляется только в конец таблицы."));
        }
        cursor.insert();
    });
}

bool CursorModel::removeRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || count != 1) {
        return false;
    }
    return attempt([&] {
        // Nothing has been stored for a started record, so it is cancelled rather than deleted;
        // its row goes with the Cancelled event.
        if (isNewRow(row)) {
            cursor.cancel();
            return;
        }
        const qint64 rowid = rowidAt(row);
        if (rowid != 0 && rowid != cursor.currentRowid()) {
            cursor.moveToRowid(rowid);
        }
        cursor.deleteRecord();
    });
}

bool CursorModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !allLoaded;
}

void CursorModel::fetchMore(const QModelIndex& parent) {
    if (!parent.isValid()) {
        attempt([this] { loadBlock(); });
    }
}

bool CursorModel::submit() {
    // A change is posted when the current row moves, as the cursor does it, not when a cell's
    // editor closes.
    return true;
}

void CursorModel::revert() {
    cursor.cancel();
}

void CursorModel::loadBlock() {
    // The condition is asked only after a block has been read, so a constant false still brings
    // one block.
    loadWhile([](qint64) { return false; });
}

void CursorModel::loadAll() {
    loadWhile([](qint64) { return true; });
}

void CursorModel::loadWhile(const std::function<bool(qint64)>& beyondLastRead) {
    // A view asked about the rows to come may ask for more of them: those are the same rows.
    if (loading) {
        return;
    }
    // The flag is reset on leaving in any way, also when the cursor throws; otherwise no rows
    // could be loaded again.
    const QScopedValueRollback<bool> busy(loading, true);
    // Rows are gathered first and given to the view in one step: a view told of every block would
    // lay itself out thousands of times on the way to the last record.
    std::vector<qint64> gathered;
    do {
        // Each block continues after the last rowid known. For 600 records loadAll gets 256, 256
        // and 88 rowids, and only the empty fourth block sets allLoaded. If a read throws, what
        // was gathered is dropped and rows still matches what the view was told.
        const qint64 after = !gathered.empty() ? gathered.back() : rows.empty() ? 0 : rows.back();
        const std::vector<qint64> block = cursor.rowidsAfter(after, rowsPerBlock);
        if (block.empty()) {
            allLoaded = true;
            break;
        }
        gathered.insert(gathered.end(), block.begin(), block.end());
    } while (beyondLastRead(gathered.back()));
    if (gathered.empty()) {
        return;
    }
    // A started new record stays the last row.
    const int first = int(rows.size());
    beginInsertRows({}, first, first + int(gathered.size()) - 1);
    rows.insert(rows.end(), gathered.begin(), gathered.end());
    endInsertRows();
}

int CursorModel::rowOf(qint64 rowid) {
    if (rowid == 0) {
        return pendingRow ? int(rows.size()) : -1;
    }
    // A rowid beyond the last loaded one may just not have been read yet, so blocks are read until
    // they reach it. One within the loaded range that is not found has no row, and the answer is
    // -1.
    if (!allLoaded && (rows.empty() || rows.back() < rowid)) {
        loadWhile([rowid](qint64 lastRead) { return lastRead < rowid; });
    }
    const auto found = std::lower_bound(rows.begin(), rows.end(), rowid);
    return found != rows.end() && *found == rowid ? int(found - rows.begin()) : -1;
}

int CursorModel::currentRow() {
    int row = -1;
    attempt([&] { row = cursor.isInserting() ? rowOf(0) : rowOf(cursor.currentRowid()); });
    return row;
}

void CursorModel::tellCurrentRow() {
    Q_EMIT currentRowChanged(currentRow());
}

void CursorModel::setCurrentRow(int row) {
    // Ends the circle of a cursor move: the view, told by currentRowChanged, may call back here
    // with the row that is already current.
    if (row == currentRow()) {
        return;
    }
    const bool moved = attempt([&] {
        if (isNewRow(row)) {
            return;
        }
        const qint64 rowid = rowidAt(row);
        if (rowid != 0) {
            cursor.moveToRowid(rowid);
        }
    });
    if (!moved) {
        // The view goes back to the record the cursor stayed on.
        tellCurrentRow();
    }
}

void CursorModel::appendNewRow() {
    // The new row's number is taken after loading, so that it stands below the last record. This
    // is needed here as well as in insertRows, because a new record may be started directly on the
    // cursor.
    loadAll();
    const int row = int(rows.size());
    beginInsertRows({}, row, row);
    // rowCount counts this flag, so it must change between the begin and end calls, as Qt requires
    // of the row count.
    pendingRow = true;
    endInsertRows();
}

void CursorModel::dropNewRow() {
    // Cancelling a change to an existing record comes here too, and then there is no extra row to
    // remove.
    if (!pendingRow) {
        return;
    }
    const int row = int(rows.size());
    beginRemoveRows({}, row, row);
    pendingRow = false;
    endRemoveRows();
}

void CursorModel::cursorChanged(const TableCursor::Event& event) {
    using Kind = TableCursor::Event::Kind;
    attempt([&] {
        switch (event.kind) {
        case Kind::Moved:
            break;
        case Kind::Editing:
            // Rowid 0 marks a new record; a change to an existing one already has its row.
            if (event.rowid == 0) {
                appendNewRow();
            }
            break;
        case Kind::Cancelled:
            dropNewRow();
            break;
        case Kind::Changed:
            if (const int row = rowOf(event.rowid); row >= 0) {
                Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
            }
            break;
        case Kind::Added:
            if (pendingRow) {
                // The new row keeps its place and becomes the record's.
                pendingRow = false;
                // The count stays as it was, 10 + 1 before and 11 + 0 after, so the view is told
                // of changed data and not of an inserted row.
                rows.push_back(event.rowid);
                const int row = int(rows.size()) - 1;
                Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
            } else if (allLoaded) {
                // While rows are still unread, the record is left for a later block. If 256 of
                // 1000 were loaded and 1001 were appended now, loading would go on after 1001 and
                // miss 257 to 1000.
                const int row = int(rows.size());
                beginInsertRows({}, row, row);
                rows.push_back(event.rowid);
                endInsertRows();
            }
            break;
        case Kind::Removed: {
            // Searched directly and not through rowOf, which might load many blocks looking for a
            // record that is gone.
            const auto found = std::lower_bound(rows.begin(), rows.end(), event.rowid);
            if (found != rows.end() && *found == event.rowid) {
                const int row = int(found - rows.begin());
                beginRemoveRows({}, row, row);
                rows.erase(found);
                endRemoveRows();
            }
            break;
        }
        }
    });
    // Told last, once the rows are settled, because the event may have shifted the current row's
    // number.
    tellCurrentRow();
}
