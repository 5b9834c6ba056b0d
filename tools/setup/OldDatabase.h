#pragma once

#include "data/Schema.h"
#include "tools/setup/ApartProcess.h"
#include "tools/setup/JetFile.h"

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
// Progress lines go to the callback, one as each table is read.
OldDatabase readOldDatabase(const JetFile& file, const ApartProgress& progress = {});
// The same for the bytes of a base.mdb, the entry a fuzz target calls.
OldDatabase readOldDatabase(const QByteArray& bytes);
// The largest base.mdb the import reads. A real course (a thousand lectures, a few thousand questions,
// years of results) stays under a few megabytes; a file this large would hold some 70,000 questions
// with every field at its full 255 letters.
constexpr qint64 largestOldDatabase = 256LL * 1024 * 1024;
// The child that reads an old database. Reading the largest file above takes some 600 MB; even 100,000
// such questions and 100,000 results take 800 MB (against 60 MB for a course of a few dozen rows) and a
// few seconds of processor time.
constexpr ApartLimits oldDatabaseReading{1024LL * 1024 * 1024, 120};

// Reads the base.mdb at the path in a child process bounded by oldDatabaseReading: a damaged catalog
// can send the Access reader into a loop that eats all memory, or through a null pointer. Throws
// ImportError as readOldDatabase does, for a file larger than largestOldDatabase, and when the child
// had to be stopped or died.
OldDatabase readOldDatabaseApart(const QString& path, const ApartProgress& progress = {});
