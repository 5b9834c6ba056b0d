#pragma once

#include "data/Database.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>

// Where a test's tables live: base.mdb, or a database of its own on the test server that
// scripts/with-postgres.sh starts, named by base.conn.
enum class StoreKind { SQLite, PostgreSQL };
// Whether a test server was given (scripts/with-postgres.sh sets LARVENTA_TEST_POSTGRES).
bool testServerGiven();

// An empty database of its own on the test server, dropped with the course's roles when it goes.
class TestServerDatabase {
public:
    TestServerDatabase();
    ~TestServerDatabase();
    TestServerDatabase(const TestServerDatabase&) = delete;
    TestServerDatabase& operator=(const TestServerDatabase&) = delete;

    QString name() const { return databaseName; }
    // The connection text naming it, as the server's superuser (PGHOST, PGPORT and PGUSER say where).
    QString connection() const { return QStringLiteral("dbname=") + databaseName; }

private:
    QString databaseName;
};

// A fresh working directory for one test: base.mdb with the schema (or, on the server, a new database
// with it and base.conn naming it), lection, usersfile and Skins. It becomes the current directory
// while it lives. Rows are added with plain SQL, so that no cursor of the test is open when the program
// opens its own.
class TestDirectory {
public:
    enum class Contents { Full, Empty };
    // LARVENTA_TEST_STORE=PostgreSQL (under scripts/with-postgres.sh) makes every directory on the
    // server, to try a whole suite there; tests whose own SQL is SQLite's then fail.
    explicit TestDirectory(Contents contents = Contents::Full, StoreKind store = StoreKind::SQLite);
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
    void addUser(const QString& login, const QString& pass, const QString& level);
    void execute(const QString& sql) { db->execute(sql); }
    // Closes the test's own connection, for tests that replace or remove base.mdb.
    void closeDatabase() { db.reset(); }

    void writeFile(const QString& relative, const QByteArray& bytes) const;
    QByteArray readFile(const QString& relative) const;

private:
    QTemporaryDir directory;
    QString previous;
    StoreKind kind;
    std::unique_ptr<TestServerDatabase> server;
    QString connection;
    std::unique_ptr<Database> db;
};
