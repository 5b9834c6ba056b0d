#pragma once

#include "data/ServerStore.h"
#include "data/postgres/PostgresResult.h"

#include <QByteArray>
#include <atomic>
#include <map>
#include <memory>

struct pg_conn;
struct pg_result;

// The six tables on a PostgreSQL server, through libpq, built into liblarventa_postgres; the program
// reaches it through ServerStores. One connection serves every Database of the process that names the
// same server, so that the windows share one session: its role, its transaction, its scratch tables.
class PostgresStore : public ServerStore {
public:
    // The process's connection to the server the text names, opened on first use. Throws DatabaseError
    // when the server cannot be reached or lacks the program's tables (unless they are to be made).
    static std::shared_ptr<PostgresStore> open(const QString& connection, Tables tables = Tables::Required,
                                               Sharing sharing = Sharing::Shared);

    explicit PostgresStore(const QString& connection);
    ~PostgresStore() override;

    QString shownName() const override;
    QString identity() const override;
    std::unique_ptr<StoreStatement> prepare(const QString& sql) override;
    int changes() const override { return lastChanges; }
    void transaction(const std::function<void()>& work) override;
    QStringList columns(const QString& table) override;
    QString rowKey(const TableSpec& table) const override;
    void requireRowKey(const QString& table, const QString& field) override;
    qint64 highestRecordNumber(const TableSpec& table) override;
    void numberRecordsAfter(const TableSpec& table, qint64 highest) override;
    bool isView(const QString& table) override;
    // The server keeps no count of the others' commits: a new number at every call.
    qint64 othersChangeCount() override;
    QString repairAdvice() const override;
    // Refuses a database that already holds any of the tables: they are made only in an empty one.
    void createTables() override;
    void backupTo(const QString& path) override;
    bool signIn(const QString& login, const QString& password) override;
    void setAccount(const QString& login, const QString& password, bool administrator) override;
    void dropAccount(const QString& login) override;
    void signOut() override;

    QString routedUpdate(const TableSpec& table, const QStringList& fields) const override;

    void createRoles() override;
    QString labRole() const override;
    QString labConnection(const QString& labHost) const override;
    QString networkAdvice() override;
    QString teacherRole(const QString& login) const override;
    // The groups of the course's teachers and of its administrators among them, and the owners of the
    // functions that make the teachers' roles and that move the skins mark (see PostgresRoles.cpp).
    QString teachersRole() const;
    QString adminsRole() const;
    QString accountsRole() const;
    QString marksRole() const;

    // For the statements: the server-side name of the statement prepared for this text and these
    // parameter types, preparing it on first use; the connection, re-opened once when it was lost.
    QByteArray preparedName(const QByteArray& sql, const std::vector<unsigned int>& types);
    // Has the server prepare the text before anything is bound, so that a statement it refuses (its
    // syntax, a table or field it names) fails when it is prepared, as on a file. Throws DatabaseError.
    void checkStatement(const QByteArray& sql, int parameterCount);
    pg_conn* liveConnection();
    void noteChanges(int rows) { lastChanges = rows; }
    // The Russian message for the server's failure (the result may be null).
    QString failureMessage(const pg_result* result) const;
    // Runs a fixed command without parameters; throws DatabaseError on failure.
    void command(const char* sql);

private:
    // The column that numbers the table's records: its auto-number, or the hidden rowid.
    static QString keyField(const TableSpec& table);
    static QByteArray signatureOf(const QByteArray& sql, const std::vector<unsigned int>& types);
    // Prepares the text for these types under a name of the session's, or finds it prepared; returns
    // the server's refusal, or null. Throws DatabaseError when the server cannot be asked.
    Result prepareOnServer(const QByteArray& sql, const std::vector<unsigned int>& types, QByteArray& name);
    QString databaseName() const;
    void requireTables();
    // Throws DatabaseError when the course's roles and rights were made by an earlier version.
    void requireCurrentRoles();
    // Throws DatabaseError when a role name made from the database's name would not fit the server's limit.
    void requireShortDatabaseName() const;
    void bringTeacherRolesUpToDate();
    void prepareSession();
    QString literal(const QString& text) const;
    bool roleExists(const QString& role);
    // Whether the role is a member of this course's teachers' group.
    bool isTeacher(const QString& role);
    void execute(const QString& sql);

    struct Closer {
        void operator()(pg_conn* connection) const;
    };
    QString connectionText;
    std::unique_ptr<pg_conn, Closer> connection;
    std::map<QByteArray, QByteArray> prepared;
    int lastChanges = 0;
    bool signedIn = false;
    int preparedCount = 0;
    std::atomic<qint64> changeCountCalls = 0;
};
