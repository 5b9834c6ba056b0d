#pragma once

#include "core/WorkingDirectoryLayout.h"
#include "data/Sql.h"
#include "data/StoreAccounts.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class Store;
struct TableSpec;

// What a message about a damaged database file tells the user to do.
QString damagedDatabaseAdvice();

// One connection to a working directory's tables: base.mdb, a SQLite file under its historical name, or,
// in a directory without it that holds base.conn, a PostgreSQL server. Opening never creates anything:
// a missing file, an Access/Jet file, anything that is not our database, a server that cannot be
// reached or that lacks the tables is refused with a clear DatabaseError before anything is written.
class Database {
public:
    // The path is taken relative to the current directory at the moment of opening.
    explicit Database(const QString& path);
    // Makes a new, empty database file with the full schema; refuses to replace an existing file.
    static std::unique_ptr<Database> create(const QString& path);
    // The tables on the server the connection text names (see base.conn). Every Database of the process
    // over the same text shares one session with the server unless it asks for its own.
    enum class Session { Shared, Own };
    static std::unique_ptr<Database> onServer(const QString& connection, Session session = Session::Shared);
    // Makes the program's tables in an empty database on the server; refuses one that has any of them.
    static std::unique_ptr<Database> createOnServer(const QString& connection);
    // A session on a server database that need not hold the tables yet, for the setup tool to make them
    // (createTables, createRoles) inside one transaction of its own.
    static std::unique_ptr<Database> emptyOnServer(const QString& connection);
    void createTables();
    ~Database();

    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString path() const { return filePath; }
    // The store as the user knows it: the file, or the server and database.
    QString shownName() const;
    // The same for every connection of the process to the same tables.
    QString identity() const;

    void execute(const QString& sql);
    // Rows changed by the last INSERT, UPDATE or DELETE.
    int changes() const;
    // A number that changes whenever another connection, of this process or another, has committed a
    // change to the tables since; this connection's own changes leave it as it is. On a server, where
    // no such number is kept, it changes at every call, so what is kept on its strength is read again.
    qint64 othersChangeCount() const;
    Statement prepare(const QString& sql) const;
    // Runs the work inside one transaction that writes at once; any exception rolls everything back.
    // Called inside another transaction, the work joins it as a savepoint: an exception undoes only
    // this work (and still reaches the caller), and it is written when the outer transaction commits.
    void transaction(const std::function<void()>& work);
    // Whether a transaction of this connection is open.
    bool inTransaction() const { return transactionDepth > 0; }
    // Inside a transaction: what to put back in memory (a cursor's view of its rows) if the
    // transaction that is open now is rolled back. The newest runs first. Only an owner's first undo
    // within the innermost open transaction is kept: it already puts back what the owner held before
    // that transaction, so a later one, which would only put back a state in between, is dropped. A
    // cursor that posts thousands of records in one transaction thus keeps one copy of its view, not
    // one per record.
    void onRollback(const void* owner, std::function<void()> undo);
    // Whether the owner's undo is kept for the innermost open transaction, so that the owner need not
    // make another one (a copy of its view).
    bool holdsUndoOf(const void* owner) const;
    // How many undos the open transactions keep: one per owner and transaction, however much it writes.
    size_t heldUndoCount() const { return rollbackUndos.size(); }

    // Column names of the table; empty when the table does not exist.
    QStringList columns(const QString& table) const;
    // Throws DatabaseError naming the missing table or field.
    void requireFields(const QString& table, const QStringList& fields) const;
    // The column that orders the table's records and finds one by number.
    QString rowKey(const TableSpec& table) const;
    // Whether the name is a view rather than a table (only a file can tell; a server answers false).
    bool isView(const QString& table) const;
    // What a message about tables the program cannot use tells the user to do, for this store.
    QString repairAdvice() const;
    // The highest record number the table has given out, its record deleted since or not; 0 for none.
    qint64 highestRecordNumber(const TableSpec& table) const;
    // Makes the table number new records after this one (its records copied in with their numbers).
    void numberRecordsAfter(const TableSpec& table, qint64 highest);
    // Throws DatabaseError unless the auto-number field is the key the cursors find records by.
    void requireRowKey(const QString& table, const QString& field) const;

    // Who may do what where the store checks it: a server's accounts and roles (see StoreAccounts);
    // null on a file, which lets everyone in and keeps no accounts of its own.
    StoreAccounts* accounts() const;
    // The statement a cursor writes these fields of one record with, when the store routes that write
    // (values first, then the record's key); empty for the plain UPDATE.
    QString routedUpdate(const TableSpec& table, const QStringList& fields) const;

    // Copies the whole file into a new one with SQLite's online backup: every page is read under one
    // read lock, so the copy is consistent even while other connections write. The path is taken
    // relative to the current directory; an existing file is refused, and a failed copy leaves none.
    // Tables on a server are refused with a DatabaseError: their copy is the server administrator's.
    void backupTo(const QString& path) const;

private:
    Database(QString path, std::shared_ptr<Store> opened);

    QString filePath;
    std::shared_ptr<Store> store;
    int transactionDepth = 0;
    struct Undo {
        const void* owner;
        std::function<void()> run;
    };
    std::vector<Undo> rollbackUndos;
    // Where each open transaction's undos begin, innermost last.
    std::vector<size_t> undosOfTransaction;
};
