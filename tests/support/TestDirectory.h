#pragma once

#include "data/Database.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// Where a test's tables live: base.mdb, or a database of its own on the test server that
// scripts/with-postgres.sh starts, named by base.conn.
enum class StoreKind { SQLite, PostgreSQL };
// Whether a test server was given (scripts/with-postgres.sh sets LARVENTA_TEST_POSTGRES).
bool testServerGiven();
// Whether the test server may be stopped and started (scripts/with-postgres.sh says how).
bool testServerControllable();
// Stops ("stop") or starts ("start") the test server, waiting until it is done. A stop is "fast" (the
// sessions are ended cleanly) or "immediate" (as a crash: the server recovers from its log at start).
void controlTestServer(const char* action, const char* stopMode = "fast");
// Makes the test server read its configuration files (pg_hba.conf too) again, and waits until new
// sessions have what they say.
void reloadTestServer();
// A setting of the test server changed (ALTER SYSTEM, then a reload) while it lives, put back after.
class TestServerSetting {
public:
    TestServerSetting(const QString& name, const QString& value);
    ~TestServerSetting();
    TestServerSetting(const TestServerSetting&) = delete;
    TestServerSetting& operator=(const TestServerSetting&) = delete;

private:
    QString name;
};
// Lines put before the test server's own in its pg_hba.conf while it lives (the first line that
// matches a connection decides how it logs in), the server reloaded.
class TestServerHbaLines {
public:
    explicit TestServerHbaLines(const QString& lines);
    ~TestServerHbaLines();
    TestServerHbaLines(const TestServerHbaLines&) = delete;
    TestServerHbaLines& operator=(const TestServerHbaLines&) = delete;

private:
    void write(const QByteArray& contents);
    QString path;
    QByteArray original;
};
// The store of this run's working directories: PostgreSQL when LARVENTA_TEST_STORE=PostgreSQL (ctest's
// PostgreSQL.* tests), base.mdb otherwise.
StoreKind suiteStore();

// For a test of what only base.mdb has (its file, its journal, its locks, a scratch table kept
// between sessions): in the PostgreSQL run it is skipped, saying why.
#define LARVENTA_ONLY_ON_BASE_MDB(why)                                                                       \
    do {                                                                                                     \
        if (suiteStore() == StoreKind::PostgreSQL) {                                                         \
            GTEST_SKIP() << why << "; it runs on base.mdb";                                                  \
        }                                                                                                    \
    } while (false)

// An empty database of its own on the test server, dropped with the course's roles when it goes.
class TestServerDatabase {
public:
    // A name of nameBytes bytes when given (for the limits of role names made from it).
    explicit TestServerDatabase(int nameBytes = 0);
    ~TestServerDatabase();
    TestServerDatabase(const TestServerDatabase&) = delete;
    TestServerDatabase& operator=(const TestServerDatabase&) = delete;

    QString name() const { return databaseName; }
    // The connection text naming it, as the server's superuser (PGHOST, PGPORT and PGUSER say where).
    QString connection() const { return QStringLiteral("dbname=") + databaseName; }

private:
    QString databaseName;
};

// A session of its own with the test server as a role that gives its password, to try what the server
// lets that role do. Statements run outside the program's store, as psql would send them.
class RoleSession {
public:
    RoleSession(const QString& database, const QString& role, const QString& password);
    ~RoleSession();
    RoleSession(const RoleSession&) = delete;
    RoleSession& operator=(const RoleSession&) = delete;

    bool connected() const;
    // The rows the statement changed or returned, or -1 when the server refused it; state() then holds
    // its SQLSTATE (never the message, whose language is the server's).
    int run(const QString& sql);
    QString state() const { return lastState; }
    // The first column of every row the query returns; empty when it was refused.
    QStringList rows(const QString& sql);

private:
    struct pg_conn* connection;
    QString lastState;
};

// A fresh working directory for one test: base.mdb with the schema (or, on the server, a new database
// with it and base.conn naming it), lection, usersfile and Skins. It becomes the current directory
// while it lives. Rows are added with plain SQL, so that no cursor of the test is open when the program
// opens its own.
class TestDirectory {
public:
    enum class Contents { Full, Empty };
    explicit TestDirectory(Contents contents = Contents::Full, StoreKind store = suiteStore());
    explicit TestDirectory(StoreKind store)
        : TestDirectory(Contents::Full, store) {}
    ~TestDirectory();

    StoreKind store() const { return kind; }
    // The connection text base.conn holds; empty for base.mdb.
    QString serverConnection() const { return connection; }
    // A connection of its own, not shared with the program's: it sees only what others committed.
    std::unique_ptr<Database> separateConnection() const;

    QString path() const { return directory.path(); }
    QString file(const QString& relative) const { return QDir(directory.path()).filePath(relative); }
    Database& database() { return *db; }

    void addLecture(const QString& title);
    void addLectures(const QStringList& titles);
    // Returns the new question's id.
    int addQuestion(const QString& text, const QString& right = QStringLiteral("A"));
    void addQuestions(int count);
    void addSkin(const QString& name, const QString& mark = {}, const QByteArray& styleSheet = {});
    // On the server the account also gets its role, whose password is `serverPassword` or else `pass`
    // (a stored verifier cannot be a role's password).
    void addUser(const QString& login, const QString& pass, const QString& level,
                 const QString& serverPassword = {});
    void execute(const QString& sql) { db->execute(sql); }
    // Deletes every row and starts the numbering of ids again at 1.
    void emptyTable(const QString& table);
    // A trigger on either store that refuses a write with `message`: `event` is "BEFORE INSERT",
    // "BEFORE UPDATE" or "BEFORE DELETE"; `when` (NEW.id = 3) limits it to some rows.
    void refuseWrites(const QString& event, const QString& table, const QString& message,
                      const QString& when = {});
    // Makes the table `log` (seq, id) and logs into it, in order of seq, the id of every row that is
    // inserted into or updated in `table`.
    void logWrites(const QString& table, const QString& log);
    // Drops every refusal made by refuseWrites.
    void stopRefusing();
    // On the server: makes the working directory a lab PC's. The lab role gets a password, kept in a
    // private password file PGPASSFILE names while the directory lives, and base.conn names that role.
    void connectAsLabPc();
    // A further line of that password file (host:port:database:role:password).
    void addPasswordFileLine(const QString& line);
    // Closes the test's own connection, for tests that replace or remove base.mdb.
    void closeDatabase() { db.reset(); }

    void writeFile(const QString& relative, const QByteArray& bytes) const;
    // backup_creator.bat as the setup tool beside the test program writes it.
    void addBackupScript() const;
    QByteArray readFile(const QString& relative) const;

private:
    QTemporaryDir directory;
    QString previous;
    StoreKind kind;
    std::unique_ptr<TestServerDatabase> server;
    QString connection;
    std::unique_ptr<Database> db;
    std::vector<std::pair<QString, QString>> refusals; // trigger, table
    std::unique_ptr<QTemporaryFile> labPasswords;
};
