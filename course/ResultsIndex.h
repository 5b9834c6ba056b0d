#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class Database;
class TableCursor;

// The results window's index of usersfile: the n-th scored attempt in directory order is record n of
// the table vremen (id n, its file name, date, group, points, grade, percentage, surname, first name),
// from which the window answers its details and its search. Rebuilt at every activation.
struct ResultsListing {
    // Entry i of each list belongs to record i + 1.
    QStringList names;  // the file names without their extension
    QStringList dates;  // in the short date format
    QStringList points; // as numbers
    // The files that could not be listed, each as «file»: reason.
    QStringList leftOut;
    // Entry i: leftOut[i] as its entry stands now (name, size and modification time of a file), so
    // that a caller tells an entry that changed from one it has named already.
    QStringList leftOutStamps;
    // The attempts not handed in yet: they are counted, not left out.
    qint32 open = 0;
};

namespace ResultsIndex {
// What one window's index learnt at its rebuilds, so that the next rebuild over unchanged files reads
// and writes nothing again: each listed file's summary by its name, size and modification time, the
// lists it gave (given again, shared, while no file changed), and what each record holds. What the records
// hold is forgotten when the table may have changed behind the index: a change written through the cursor
// between rebuilds, or a commit by another connection. The cursor it was used with must outlive it.
class Known {
public:
    Known();
    ~Known();
    Known(const Known&) = delete;
    Known& operator=(const Known&) = delete;

    struct Memory;
    Memory& memory() { return *remembered; }

private:
    std::unique_ptr<Memory> remembered;
};

// Reads every result file of the directory (ResultFile::directory() when empty) and writes records 1
// to n of the table in one transaction, so that a failure leaves the table as it was. A record that
// already holds its attempt is not written again. The lists are filled only when the table holds
// them, so the caller's lists and records always agree. Given what earlier rebuilds learnt, it reads
// only the files that are new or changed and looks only at the records it does not know; the result
// is the same as a full read's.
ResultsListing rebuild(Database& database, TableCursor& records, const QString& directory = {},
                       Known* known = nullptr);
} // namespace ResultsIndex
