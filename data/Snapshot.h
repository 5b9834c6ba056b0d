#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <map>
#include <set>
#include <vector>

class TableCursor;

// One record's field values, in the order of a cursor's fields.
using Record = std::vector<QVariant>;

// Every open cursor of the process, by database file and table, so that a change made through one
// cursor first lets the others keep what they show. This is the data layer's one registry of
// process-wide mutable state; nothing else in data/ keeps any.
namespace OpenCursors {
void add(const QString& table, TableCursor* cursor);
void remove(const QString& table, TableCursor* cursor);
// Runs the action for every open cursor over the table but the given one.
void forOthers(const QString& table, const TableCursor* self,
               const std::function<void(TableCursor&)>& action);
} // namespace OpenCursors

// What a cursor shows of its table besides the rows as they stand in the file. A cursor shows the rows
// that existed when it opened (rowid up to the bound) and the rows it added itself; a row another
// cursor of the process added is hidden from it, and a row another cursor changed or deleted keeps,
// for it, the values it had.
class Snapshot {
public:
    explicit Snapshot(qint64 lastRowidAtOpen)
        : last(lastRowidAtOpen) {}

    // Rows with a higher rowid were added after the cursor opened.
    qint64 bound() const { return last; }
    // Whether a row of the file with this rowid belongs to the cursor's rows.
    bool shows(qint64 rowid) const { return (rowid <= last && !hidden.count(rowid)) || added.count(rowid); }
    // The kept values of a row another cursor changed or deleted; nullptr for any other row.
    const Record* kept(qint64 rowid) const;
    // Whether the row was deleted by another cursor after this one opened, and is still shown here.
    bool keptAfterDeletion(qint64 rowid) const { return deleted.count(rowid) != 0; }
    // The nearest rowid after (before) the given one that the cursor shows although the file's rows
    // up to the bound do not hold it: rows it added, rows others deleted. 0 when there is none.
    qint64 extraAfter(qint64 rowid) const;
    qint64 extraBefore(qint64 rowid) const;
    // How many such rows there are, for counting.
    int extraCount() const { return int(added.size() + deleted.size()); }
    int hiddenCount() const { return int(hidden.size()); }
    const std::map<qint64, Record>& keptRows() const { return keptValues; }

    // Another cursor is about to change or delete a row this one shows.
    void keep(qint64 rowid, Record values, bool deleting);
    // Another cursor added a row that falls within the bound, or removed one it had added.
    void hide(qint64 rowid);
    void unhide(qint64 rowid) { hidden.erase(rowid); }
    // This cursor added, changed or removed a row itself.
    void addedHere(qint64 rowid);
    void changedHere(qint64 rowid, const Record& values);
    void removedHere(qint64 rowid);

private:
    qint64 last;
    std::set<qint64> hidden;
    std::set<qint64> added;
    std::set<qint64> deleted;
    std::map<qint64, Record> keptValues;
};
