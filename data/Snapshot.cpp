/*
 * Keeps the list of open cursors for each table, and for each cursor the differences between what
 * it shows and what the file holds. Through the registry a cursor reaches the others on its table;
 * a Snapshot then records the rowids hidden, added or deleted and the values kept. Stepping merges
 * the added and deleted sets, with 0 standing for no row. Nothing here locks, so calls must not
 * overlap between threads.
 */
#include "data/Snapshot.h"

#include <algorithm>

namespace {
std::map<QString, std::vector<TableCursor*>>& openCursors() {
    static std::map<QString, std::vector<TableCursor*>> cursors;
    return cursors;
}

qint64 firstAfter(const std::set<qint64>& rowids, qint64 rowid) {
    const auto found = rowids.upper_bound(rowid);
    return found == rowids.end() ? 0 : *found;
}

// The result is strictly smaller than rowid. With {3, 7}, before 7 gives 3 and before 3 gives 0;
// before 9 the search ends at end(), whose predecessor is 7.
qint64 lastBefore(const std::set<qint64>& rowids, qint64 rowid) {
    const auto found = rowids.lower_bound(rowid);
    return found == rowids.begin() ? 0 : *std::prev(found);
}

// Zero must be sorted out before comparing, or std::min would choose it over a real rowid: (0, 9)
// gives 9.
qint64 nearest(qint64 a, qint64 b, bool lowest) {
    if (a == 0 || b == 0) {
        return a == 0 ? b : a;
    }
    return lowest ? std::min(a, b) : std::max(a, b);
}
} // namespace

namespace OpenCursors {

void add(const QString& table, TableCursor* cursor) {
    openCursors()[table].push_back(cursor);
}

void remove(const QString& table, TableCursor* cursor) {
    auto& cursors = openCursors()[table];
    cursors.erase(std::remove(cursors.begin(), cursors.end(), cursor), cursors.end());
    // The reference cursors is dead once its entry is erased, so this has to stay the last step.
    if (cursors.empty()) {
        openCursors().erase(table);
    }
}

void forOthers(const QString& table, const TableCursor* self,
               const std::function<void(TableCursor&)>& action) {
    // A copy: an action may not change the registry, but it must not see it change under it either.
    const std::vector<TableCursor*> cursors = openCursors()[table];
    for (TableCursor* other : cursors) {
        if (other != self) {
            action(*other);
        }
    }
}

} // namespace OpenCursors

const Record* Snapshot::kept(qint64 rowid) const {
    const auto found = keptValues.find(rowid);
    return found == keptValues.end() ? nullptr : &found->second;
}

qint64 Snapshot::extraAfter(qint64 rowid) const {
    return nearest(firstAfter(added, rowid), firstAfter(deleted, rowid), true);
}

qint64 Snapshot::extraBefore(qint64 rowid) const {
    return nearest(lastBefore(added, rowid), lastBefore(deleted, rowid), false);
}

void Snapshot::keep(qint64 rowid, Record values, bool deleting) {
    // try_emplace does not overwrite, so the oldest values win: a row changed by others from A to
    // B and then deleted is still shown as A.
    keptValues.try_emplace(rowid, std::move(values));
    if (deleting) {
        deleted.insert(rowid);
        // A row is in only one of the two sets, so extraCount() does not count it twice.
        added.erase(rowid);
    }
}

void Snapshot::hide(qint64 rowid) {
    if (rowid <= last) {
        hidden.insert(rowid);
    }
}

void Snapshot::addedHere(qint64 rowid) {
    hidden.erase(rowid);
    // A row within the bound is shown again once it is no longer hidden; putting it in added as
    // well would count it twice.
    if (rowid > last) {
        added.insert(rowid);
    }
}

void Snapshot::changedHere(qint64 rowid, const Record& values) {
    // Kept values stand in for the file's row, so the cursor's own change must replace them to be
    // seen. A row without kept values needs nothing here.
    const auto found = keptValues.find(rowid);
    if (found != keptValues.end()) {
        found->second = values;
    }
}

void Snapshot::removedHere(qint64 rowid) {
    added.erase(rowid);
    deleted.erase(rowid);
    keptValues.erase(rowid);
}
