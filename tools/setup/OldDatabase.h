#pragma once

#include "JetFile.h"
#include "data/Schema.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

// One of the program's six tables as an old database holds it, in the program's field kinds: integers
// as qint64, texts as QString (an empty text stays apart from NULL, a null QVariant), dates as the
// program stores them ("yyyy-MM-dd", with " HH:mm:ss" when the time is not midnight).
struct OldTable {
    const TableSpec* schema = nullptr;
    std::vector<std::vector<QVariant>> rows; // in stored order, one value per field of schema
};

struct OldDatabase {
    std::vector<OldTable> tables; // in the order of Schema::tables()
    // What the reader left out or what the program will treat differently, in Russian.
    QStringList notes;

    const OldTable& table(const QString& name) const;
};

// Reads the six tables and checks them against the program's schema. Passwords stay as stored.
// Throws ImportError naming a missing table or field, a field of another kind, or a value that does
// not fit its field.
OldDatabase readOldDatabase(const JetFile& file);
// The same for the bytes of a base.mdb, the entry a fuzz target calls.
OldDatabase readOldDatabase(const QByteArray& bytes);
// Reads the base.mdb at the path in a child process whose memory and processor time are bounded: a
// damaged catalog can send the Access reader into a loop that eats all memory. Throws ImportError as
// readOldDatabase does, and when the child had to be stopped.
OldDatabase readOldDatabaseApart(const QString& path);
