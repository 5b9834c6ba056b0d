#pragma once

#include "JetFile.h"
#include "data/PasswordVerifier.h"
#include "data/Schema.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

// One of the program's six tables as an old database holds it, in the program's field kinds: integers
// as qint64, texts as QString (an empty text stays apart from NULL, a null QVariant), dates as the
// program stores them ("yyyy-MM-dd", with " HH:mm:ss" when the time is not midnight).
struct OldTable {
    const TableSpec* spec = nullptr;
    std::vector<std::vector<QVariant>> rows; // in stored order, one value per field of spec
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

// Writes the program's skin for every skin the table names, under the table's spelling, matched by
// name with letter case ignored. When a name has no counterpart, or the table is empty, the program's
// skins are added after the stored rows, so that the skins window offers something to choose.
// Returns the notes for the names without counterpart and the rows added.
QStringList carrySkins(OldTable& skins, const QString& skinsDirectory);

struct ImportRequest {
    QString oldDirectory;
    QString newDirectory;
    PasswordVerifier::Cost passwordCost = PasswordVerifier::Cost::Interactive;
};

// Makes a new working directory from an old one whose base.mdb is an Access database: the six tables
// with every row and id, every plain password replaced by its verifier, lection/*.mht and
// usersfile/*.dat copied byte for byte, and the skins the table names mapped to the program's own by
// name. The directory is built beside the target and renamed into place, so a failure leaves nothing;
// the old directory is only read. Progress lines go to the callback; the notes are returned.
// Throws ImportError (or another Error) with a Russian message.
QStringList importWorkingDirectory(const ImportRequest& request,
                                   const std::function<void(const QString&)>& progress = {});
