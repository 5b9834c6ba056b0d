#pragma once

#include <QDateTime>
#include <QString>

// Copies the data of a working directory into <directory>/backup/<yyyy-MM-dd_HH-mm-ss>/: base.mdb
// through SQLite's online backup, so the copy is consistent while the program writes, and the
// lection, usersfile and Skins folders. The copy is made beside its place and renamed into it, so it
// appears whole or not at all; a copy made within the same second as another takes the next free
// name (<time>_2, <time>_3, ...) and never replaces one. Returns the copy's absolute path; throws
// Error (a DatabaseError when base.mdb is missing or not the program's).
// On a directory whose tables are on a PostgreSQL server (base.conn), the tables are copied by pg_dump in
// its custom format into base.dump instead, through serverConnection when given, else base.conn's.
QString backupWorkingDirectory(const QString& directory, const QDateTime& at = QDateTime::currentDateTime(),
                               const QString& serverConnection = QString());

inline const QString serverDumpFileName = QStringLiteral("base.dump");

// Puts a copy made by backupWorkingDirectory on a server course into the database the connection
// names, with pg_restore in one transaction; refuses a database that already holds tables.
void restoreServerBackup(const QString& backupFolder, const QString& connection);
