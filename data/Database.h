#pragma once

#include "Sql.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

struct sqlite3;

// The database of a working directory, found in the current directory.
inline const QString databaseFileName = QStringLiteral("base.mdb");

// What a message about a damaged database tells the user to do.
QString damagedDatabaseAdvice();

// One connection to base.mdb, a SQLite file under its historical name. Opening never creates the file:
// a missing file, an Access/Jet file or anything that is not our database is refused with a clear
// DatabaseError before anything is written.
class Database {
public:
    // The path is taken relative to the current directory at the moment of opening.
    explicit Database(const QString& path);
    // Makes a new, empty database file with the full schema; refuses to replace an existing file.
    static std::unique_ptr<Database> create(const QString& path);

    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString path() const { return filePath; }

    void execute(const QString& sql);
    // Rows changed by the last INSERT, UPDATE or DELETE, and the rowid the last INSERT gave.
    int changes() const;
    qint64 lastInsertRowid() const;
    // A number that changes whenever another connection, of this process or another, has committed a
    // change to the file since; this connection's own changes leave it as it is.
    qint64 othersChangeCount() const;
    Statement prepare(const QString& sql) const { return Statement(connection.get(), sql); }
    // Runs the work inside one immediate transaction; any exception rolls everything back. Called
    // inside another transaction, the work joins it as a savepoint: an exception undoes only this work
    // (and still reaches the caller), and it is written when the outer transaction commits.
    void transaction(const std::function<void()>& work);

    // Column names of the table; empty when the table does not exist.
    QStringList columns(const QString& table) const;
    // Throws DatabaseError naming the missing table or field.
    void requireFields(const QString& table, const QStringList& fields) const;
    // Throws DatabaseError unless the field is the table's INTEGER PRIMARY KEY, SQLite's other name for
    // the rowid.
    void requireRowidKey(const QString& table, const QString& field) const;

    // Copies the whole database into a new file with SQLite's online backup: every page is read under
    // one read lock, so the copy is consistent even while other connections write. The path is taken
    // relative to the current directory; an existing file is refused, and a failed copy leaves none.
    void backupTo(const QString& path) const;

private:
    struct Opened {};
    Database(const QString& path, Opened);
    void openConnection(int flags);

    struct Closer {
        void operator()(sqlite3* db) const;
    };
    QString filePath;
    std::unique_ptr<sqlite3, Closer> connection;
};
