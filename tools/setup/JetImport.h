#pragma once

#include "data/PasswordVerifier.h"
#include "tools/setup/OldDatabase.h"

#include <QString>
#include <QStringList>
#include <functional>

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
