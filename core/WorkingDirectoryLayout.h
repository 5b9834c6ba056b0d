#pragma once

#include <QString>
#include <QStringList>

// The fixed names inside a working directory, relative to it. The program, the setup tool and the
// launcher find the same files by them, and older courses' directories already carry them, so they
// never change.

// The database: a SQLite file under the older program's name.
inline const QString databaseFileName = QStringLiteral("base.mdb");
// Beside an absent base.mdb: one line naming the PostgreSQL server that keeps the tables instead.
inline const QString serverFileName = QStringLiteral("base.conn");
// The lecture pages, one web archive per lecture.
inline const QString lecturesFolderName = QStringLiteral("lection");
// The result files, one per test attempt.
inline const QString resultsFolderName = QStringLiteral("usersfile");
// The skin files.
inline const QString skinsFolderName = QStringLiteral("Skins");
// The user's manual, a web archive.
inline const QString manualFileName = QStringLiteral("rukovodstvo.mht");
// The command the program starts to copy the data.
inline const QString backupScriptName = QStringLiteral("backup_creator.bat");
// Where the setup tool's backup command puts its dated copies.
inline const QString backupsFolderName = QStringLiteral("backup");

// The folders beside the database that a working directory is made with and a copy carries.
inline const QStringList dataFolderNames = {lecturesFolderName, resultsFolderName, skinsFolderName};
