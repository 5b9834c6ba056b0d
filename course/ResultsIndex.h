#pragma once

#include <QString>
#include <QStringList>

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
};

namespace ResultsIndex {
// Reads every result file of the directory (ResultFile::directory() when empty) and writes records 1
// to n of the table in one transaction, so that a failure leaves the table as it was. A record that
// already holds its attempt is not written again. The lists are filled only when the table holds
// them, so the caller's lists and records always agree.
ResultsListing rebuild(Database& database, TableCursor& records, const QString& directory = {});
} // namespace ResultsIndex
