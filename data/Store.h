#pragma once

#include "data/Schema.h"
#include "data/StoreAccounts.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

// What the program needs of the place its tables live: the SQLite file base.mdb, or a PostgreSQL
// server named by base.conn. Database and Statement are the face the rest of the program sees; each
// store speaks its own client library behind this seam and no other file does. Both run statements
// alike: a statement either store refuses fails when it is prepared.
//
// Statements outside the stores are written once, in the SQL both share: parameters as ?N or ?,
// identifiers quoted, every reference to a record's key through the store's rowKey. What only one
// of them has (its catalogue, its sequences, SQLite's sqlite_sequence) is asked through a member
// here and written only in that store. Accounts and roles, which only a server keeps, are a seam of
// their own (StoreAccounts), found through accounts().
class StoreStatement {
public:
    virtual ~StoreStatement() = default;
    virtual void bindNull(int position) = 0;
    virtual void bindInteger(int position, qint64 value) = 0;
    virtual void bindText(int position, const QString& value) = 0;
    virtual bool step() = 0;
    virtual void reset() = 0;
    virtual bool isNull(int column) const = 0;
    virtual qint64 integer(int column) const = 0;
    virtual QString text(int column) const = 0;
    virtual QVariant value(int column) const = 0;
};

class Store {
public:
    virtual ~Store() = default;

    // The store as the user knows it, for messages: the file's path, or the server and database.
    virtual QString shownName() const = 0;
    // The same for every connection of the process to the same tables, so that cursors find each other.
    virtual QString identity() const = 0;

    virtual std::unique_ptr<StoreStatement> prepare(const QString& sql) = 0;
    virtual int changes() const = 0;
    virtual void transaction(const std::function<void()>& work) = 0;
    virtual QStringList columns(const QString& table) = 0;
    // The column that orders a table's records and finds one: its auto-number, or a hidden key.
    virtual QString rowKey(const TableSpec& table) const = 0;
    // Throws DatabaseError unless the auto-number field is the table's one key, as the cursors need.
    virtual void requireRowKey(const QString& table, const QString& field) = 0;
    // The highest record number the table has given out, whether or not the record is still there;
    // 0 when none. A number given out once is never given again.
    virtual qint64 highestRecordNumber(const TableSpec& table) = 0;
    // Makes the table go on numbering new records after this number (its records copied in with
    // their numbers).
    virtual void numberRecordsAfter(const TableSpec& table, qint64 highest) = 0;
    // Whether the name is a view, not a table: the program writes to every table it reads.
    virtual bool isView(const QString& table) = 0;
    // Changes whenever another connection has committed a change since (see Database).
    virtual qint64 othersChangeCount() = 0;
    // What a message about tables the program cannot use tells the user to do.
    virtual QString repairAdvice() const = 0;
    virtual void createTables() = 0;
    virtual void backupTo(const QString& path) = 0;
    // The statement that writes these fields of one record instead of a plain UPDATE, the fields'
    // values bound first and the record's key last; empty for the plain UPDATE. A server routes a write
    // it grants only through a function of its own there.
    virtual QString routedUpdate(const TableSpec&, const QStringList&) const { return {}; }

    // The accounts and roles of the store that checks who may do what (a server); null on a store that
    // checks nothing (a file).
    virtual StoreAccounts* accounts() { return nullptr; }
};
