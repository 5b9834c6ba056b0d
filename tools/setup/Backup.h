#pragma once

#include <QDateTime>
#include <QString>

// Copies the data of a working directory into <directory>/backup/<yyyy-MM-dd_HH-mm-ss>/: base.mdb
// through SQLite's online backup, so the copy is consistent while the program writes, and the
// lection, usersfile and Skins folders. The copy is made beside its place and renamed into it, so it
// appears whole or not at all; a copy made within the same second as another takes the next free
// name (<time>_2, <time>_3, ...) and never replaces one. Returns the copy's absolute path; throws
// Error (a DatabaseError when base.mdb is missing or not the program's).
QString backupWorkingDirectory(const QString& directory, const QDateTime& at = QDateTime::currentDateTime());
