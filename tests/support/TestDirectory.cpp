/*
 * Gives a test its own working directory and its own store, either a SQLite file or a freshly
 * created database on a PostgreSQL server, and removes them afterwards. TestDirectory makes the
 * temporary directory current, opens the store and offers helpers that fill tables or make writes
 * fail. The server helpers work through short superuser sessions of libpq, separate from the
 * connection under test. Setup errors are thrown, while the destructors that talk to the server
 * turn errors into test failures. RoleSession logs in as a given role to see what the server lets
 * it do.
 */
#include "TestDirectory.h"

#include "Files.h"
#include "core/WorkingDirectoryLayout.h"
#include "course/BackupScript.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <stdexcept>

namespace {

// A command of the test server's superuser on its maintenance database, outside any transaction.
void onTestServer(const QByteArray& sql) {
    // Host, port and user are not named here, so libpq takes them from the PG* environment
    // variables or its defaults.
    PGconn* admin = PQconnectdb("dbname=postgres");
    // Drops the server's notices, such as those of DROP ... IF EXISTS for something that is not
    // there, which libpq would otherwise print to standard error.
    PQsetNoticeProcessor(
        admin, [](void*, const char*) {}, nullptr);
    const bool connected = PQstatus(admin) == CONNECTION_OK;
    PGresult* result = connected ? PQexec(admin, sql.constData()) : nullptr;
    const bool done = result && PQresultStatus(result) == PGRES_COMMAND_OK;
    // The message belongs to the connection, so it is copied before PQfinish frees it.
    const std::string error = PQerrorMessage(admin);
    PQclear(result);
    PQfinish(admin);
    if (!done) {
        throw std::runtime_error("test server: " + sql.toStdString() + ": " + error);
    }
}

// A value the test server's superuser reads in a session of its own.
QByteArray testServerValue(const char* sql) {
    // The query must give exactly one row, of which the first column is returned; no row or
    // several count as a failure. The value is copied out before PQclear frees the result.
    PGconn* admin = PQconnectdb("dbname=postgres");
    PGresult* result = PQstatus(admin) == CONNECTION_OK ? PQexec(admin, sql) : nullptr;
    const bool read = result && PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) == 1;
    const QByteArray value = read ? QByteArray(PQgetvalue(result, 0, 0)) : QByteArray();
    const std::string error = PQerrorMessage(admin);
    PQclear(result);
    PQfinish(admin);
    if (!read) {
        throw std::runtime_error(std::string("test server: ") + sql + ": " + error);
    }
    return value;
}

} // namespace

// pg_reload_conf() only signals the server, so its return does not mean that the new settings are
// in force. The load time is therefore read before the signal and polled until it differs; read
// afterwards, it might already be the new one, and the loop would run until it gave up.
void reloadTestServer() {
    // Each new session starts with the settings the server last loaded, and says when that was.
    const QByteArray before = testServerValue("SELECT pg_conf_load_time()");
    testServerValue("SELECT pg_reload_conf()");
    for (int tries = 0; testServerValue("SELECT pg_conf_load_time()") == before; ++tries) {
        if (tries == 5000) {
            throw std::runtime_error("the test server did not reload its settings");
        }
    }
}

// Returns once the server has loaded the value, so sessions opened after this start with it. The
// value is placed between single quotes as it stands.
TestServerSetting::TestServerSetting(const QString& setting, const QString& value)
    : name(setting) {
    onTestServer("ALTER SYSTEM SET " + name.toUtf8() + " = '" + value.toUtf8() + "'");
    reloadTestServer();
}

// RESET takes the setting out of what ALTER SYSTEM stored, so the server goes back to its
// configuration file or default. The exception is caught here because one that leaves a destructor
// ends the whole test program.
TestServerSetting::~TestServerSetting() {
    try {
        onTestServer("ALTER SYSTEM RESET " + name.toUtf8());
        reloadTestServer();
    } catch (const std::exception& error) {
        ADD_FAILURE() << error.what();
    }
}

// The server uses the first line of pg_hba.conf that matches a connection, so the test's lines go
// before the original ones in order to win over them.
TestServerHbaLines::TestServerHbaLines(const QString& lines)
    : path(qEnvironmentVariable("LARVENTA_PG_DATA") + QStringLiteral("/pg_hba.conf"))
    , original(fileContents(path)) {
    write(lines.toUtf8() + '\n' + original);
}

TestServerHbaLines::~TestServerHbaLines() {
    try {
        write(original);
    } catch (const std::exception& error) {
        ADD_FAILURE() << error.what();
    }
}

void TestServerHbaLines::write(const QByteArray& contents) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(contents) != contents.size()) {
        throw std::runtime_error("cannot write the test server's pg_hba.conf");
    }
    // Closing flushes the buffered bytes, so the reload reads the complete file.
    file.close();
    reloadTestServer();
}

bool testServerGiven() {
    return qEnvironmentVariableIsSet("LARVENTA_TEST_POSTGRES");
}

// A server may be given without the means to stop and start it, so tests that restart it need this
// check rather than testServerGiven().
bool testServerControllable() {
    return testServerGiven() && !qEnvironmentVariableIsEmpty("LARVENTA_PG_CTL");
}

// LARVENTA_PG_CTL goes into the shell command unquoted, so it may hold several words, while the
// two paths are quoted. With -w pg_ctl returns only when the server has finished starting or
// stopping, so the caller can rely on the new state.
void controlTestServer(const char* action, const char* stopMode) {
    const QString command =
        QStringLiteral("%1 -D '%2' -l '%3' -w -m %4 %5")
            .arg(qEnvironmentVariable("LARVENTA_PG_CTL"), qEnvironmentVariable("LARVENTA_PG_DATA"),
                 qEnvironmentVariable("LARVENTA_PG_LOG"), QLatin1String(stopMode), QLatin1String(action));
    QProcess control;
    control.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    if (!control.waitForFinished(60000) || control.exitCode() != 0) {
        throw std::runtime_error("pg_ctl " + std::string(action) + ": " +
                                 control.readAllStandardError().toStdString());
    }
}

// An unset variable, or any value other than "PostgreSQL", means SQLite.
StoreKind suiteStore() {
    return qEnvironmentVariable("LARVENTA_TEST_STORE") == QLatin1String("PostgreSQL") ? StoreKind::PostgreSQL
                                                                                      : StoreKind::SQLite;
}

// With Contents::Empty there are no folders and db stays null, so the helpers that run SQL cannot
// be used on such a directory.
TestDirectory::TestDirectory(Contents contents, StoreKind store)
    : previous(QDir::currentPath())
    , kind(store) {
    if (!directory.isValid()) {
        throw std::runtime_error("no temporary directory");
    }
    // Comes before the store is made, because the database is created by its bare file name, which
    // is resolved against the current directory.
    QDir::setCurrent(directory.path());
    if (contents == Contents::Empty) {
        return;
    }
    QDir root(directory.path());
    for (const QString& folder : dataFolderNames) {
        root.mkpath(folder);
    }
    if (kind == StoreKind::SQLite) {
        db = Database::create(databaseFileName);
        return;
    }
    if (!testServerGiven()) {
        throw std::runtime_error("no test server: run the test under scripts/with-postgres.sh");
    }
    // The database has to exist before anything can connect to it; the connection text is then
    // also written to the server file in the working directory.
    server = std::make_unique<TestServerDatabase>();
    connection = server->connection();
    writeFile(serverFileName, connection.toUtf8() + '\n');
    db = Database::createOnServer(connection);
    // The program comes in as the server's superuser, as on the teacher's own PC; the course's roles
    // are there so that a teacher's login is checked by the server.
    db->accounts()->createRoles();
}

// The members are destroyed after this body, so the store is closed before the server's database
// is dropped, and the process has left the temporary directory before it is deleted.
TestDirectory::~TestDirectory() {
    if (labPasswords) {
        qunsetenv("PGPASSFILE");
    }
    db.reset();
    QDir::setCurrent(previous);
}

// The process id keeps test programs running at the same time apart, and the counter does so for
// several databases in one program. A larger nameBytes pads the name to exactly that length:
// "larventa_test_4242_1" has 20 characters, so 63 adds "_" and 42 times "x". The name is ASCII, so
// characters and bytes are the same number.
TestServerDatabase::TestServerDatabase(int nameBytes) {
    if (!testServerGiven()) {
        throw std::runtime_error("no test server: run the test under scripts/with-postgres.sh");
    }
    static int made = 0;
    databaseName = QStringLiteral("larventa_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++made);
    if (nameBytes > databaseName.size()) {
        databaseName += QLatin1Char('_') + QString(nameBytes - databaseName.size() - 1, QLatin1Char('x'));
    }
    // template0 can be copied with any encoding, whereas template1 would refuse one that differs
    // from its own.
    onTestServer("CREATE DATABASE " + databaseName.toUtf8() + " ENCODING 'UTF8' TEMPLATE template0");
}

TestServerDatabase::~TestServerDatabase() {
    try {
        const QByteArray name = databaseName.toUtf8();
        // The database goes first, since a role cannot be dropped while objects or rights in a
        // database depend on it. FORCE ends sessions that are still open, which would otherwise
        // block the drop.
        onTestServer("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
        // The course's roles live in the whole cluster: the teachers' roles, the group, the lab role.
        onTestServer(
            "DO $$ DECLARE r text; BEGIN FOR r IN SELECT m.rolname FROM pg_auth_members a JOIN "
            "pg_roles g ON g.oid = a.roleid JOIN pg_roles m ON m.oid = a.member WHERE g.rolname = '" +
            name + "_teachers' LOOP EXECUTE format('DROP ROLE %I', r); END LOOP; END $$");
        // The teachers' group goes only now, as the block above finds the teachers' roles through
        // their membership in it. IF EXISTS covers a database on which createRoles() was never
        // called.
        onTestServer("DROP ROLE IF EXISTS " + name + "_lab, " + name + "_teachers, " + name + "_admins, " +
                     name + "_accounts, " + name + "_marks");
    } catch (const std::exception& error) {
        ADD_FAILURE() << error.what();
    }
}

std::unique_ptr<Database> TestDirectory::separateConnection() const {
    if (kind == StoreKind::SQLite) {
        return std::make_unique<Database>(file(databaseFileName));
    }
    return Database::onServer(connection, Database::Session::Own);
}

void TestDirectory::addLecture(const QString& title) {
    Statement insert = db->prepare(QStringLiteral("INSERT INTO lection (lection) VALUES (?1)"));
    insert.bindText(1, title);
    insert.step();
}

void TestDirectory::addLectures(const QStringList& titles) {
    for (const QString& title : titles) {
        addLecture(title);
    }
}

// The five answers are made from the question's text: "Q" gets "Q a" to "Q e". Returns the id that
// the store assigned.
int TestDirectory::addQuestion(const QString& text, const QString& right) {
    Statement insert = db->prepare(QStringLiteral("INSERT INTO test (vopros, \"A\", \"B\", \"C\", \"D\", "
                                                  "\"E\", otvet) VALUES (?1, ?1 || ' a', ?1 || ' b', "
                                                  "?1 || ' c', ?1 || ' d', ?1 || ' e', ?2) RETURNING id"));
    insert.bindText(1, text);
    insert.bindText(2, right);
    insert.step();
    const int id = int(insert.integer(0));
    // The id is read first, because stepping on leaves its row. Stepping to the end finishes the
    // statement, so that the insert is not left open.
    while (insert.step()) {
    }
    return id;
}

// One transaction spares a commit per row. The right answer goes round the letters: question 1 has
// B, question 4 has E and question 5 has A.
void TestDirectory::addQuestions(int count) {
    db->transaction([&] {
        for (int i = 1; i <= count; ++i) {
            addQuestion(QStringLiteral("Вопрос %1").arg(i), QString(QChar(u'A' + (i % 5))));
        }
    });
}

// An empty style sheet leaves a row in the table with no file behind it.
void TestDirectory::addSkin(const QString& name, const QString& mark, const QByteArray& styleSheet) {
    Statement insert = db->prepare(QStringLiteral("INSERT INTO skins (skinname, metka) VALUES (?1, ?2)"));
    insert.bindText(1, name);
    insert.bindText(2, mark);
    insert.step();
    if (!styleSheet.isEmpty()) {
        writeFile(skinsFolderName + QLatin1Char('/') + name + QStringLiteral(".qss"), styleSheet);
    }
}

// On SQLite only the row is written. On the server a role is made as well, with serverPassword if
// there is one and pass otherwise; when both are empty the user gets no role and so cannot log in
// to the server.
void TestDirectory::addUser(const QString& login, const QString& pass, const QString& level,
                            const QString& serverPassword) {
    Statement insert =
        db->prepare(QStringLiteral("INSERT INTO users (\"user\", pass, uroven) VALUES (?1, ?2, ?3)"));
    insert.bindText(1, login);
    insert.bindText(2, pass);
    insert.bindText(3, level);
    insert.step();
    // On the server a teacher logs in as a role of their own, which the users window makes beside the row.
    const QString rolePassword = serverPassword.isEmpty() ? pass : serverPassword;
    if (kind == StoreKind::PostgreSQL && !rolePassword.isEmpty()) {
        db->accounts()->setAccount(login, rolePassword, level == QStringLiteral("Администратор"));
    }
}

// Replaces the connection in the server file with the lab role's, so a program started afterwards
// comes in as that role, while db keeps its superuser session. The password reaches libpq through
// PGPASSFILE, which the destructor unsets.
void TestDirectory::connectAsLabPc() {
    const QString lab = db->accounts()->labRole();
    execute(QStringLiteral("ALTER ROLE %1 PASSWORD 'lab-secret'").arg(Sql::quoted(lab)));
    labPasswords = std::make_unique<QTemporaryFile>();
    if (!labPasswords->open()) {
        throw std::runtime_error("no password file");
    }
    // The fields are host, port, database, user and password; the stars match any value, so this
    // line serves the lab role everywhere.
    labPasswords->write("*:*:*:" + lab.toUtf8() + ":lab-secret\n");
    labPasswords->flush();
    // libpq ignores a password file that the group or others may read.
    labPasswords->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    qputenv("PGPASSFILE", labPasswords->fileName().toUtf8());
    writeFile(serverFileName, db->accounts()->labConnection({}).toUtf8() + '\n');
}

// Needs connectAsLabPc() to have been called, as that makes the file. libpq takes the first line
// that matches, so a line added here cannot replace the lab role's password.
void TestDirectory::addPasswordFileLine(const QString& line) {
    labPasswords->write(line.toUtf8() + '\n');
    labPasswords->flush();
}

// Numbering starts over along with the rows. SQLite remembers the last id of an AUTOINCREMENT
// table in sqlite_sequence, which DELETE on the table leaves alone; PostgreSQL does both in one
// command.
void TestDirectory::emptyTable(const QString& table) {
    if (kind == StoreKind::SQLite) {
        execute(QStringLiteral("DELETE FROM %1").arg(table));
        execute(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = '%1'").arg(table));
    } else {
        execute(QStringLiteral("TRUNCATE %1 RESTART IDENTITY").arg(table));
    }
}

// Makes the store itself fail a write, with the given message, until stopRefusing(). The event is
// the trigger's timing and action, such as "BEFORE DELETE", and when is a bare condition to which
// the keyword is added here; left empty, every row is refused. The counter gives each trigger a
// name of its own, so several refusals can stand at once.
void TestDirectory::refuseWrites(const QString& event, const QString& table, const QString& message,
                                 const QString& when) {
    static int made = 0;
    const QString name = QStringLiteral("refuse_%1").arg(++made);
    refusals.emplace_back(name, table);
    if (kind == StoreKind::SQLite) {
        execute(QStringLiteral("CREATE TRIGGER %1 %2 ON %3 %4 BEGIN SELECT RAISE(ABORT, '%5'); END")
                    .arg(name, event, table, when.isEmpty() ? QString() : QStringLiteral("WHEN ") + when,
                         message));
        return;
    }
    // A PostgreSQL trigger can only call a function, so the function has to be made first. RAISE
    // reads its text as a format, in which a percent sign stands for an argument.
    execute(
        QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION "
                       "'%2'; END $$")
            .arg(name, message));
    execute(QStringLiteral("CREATE TRIGGER %1 %2 ON %3 FOR EACH ROW %4 EXECUTE FUNCTION %1()")
                .arg(name, event, table,
                     when.isEmpty() ? QString() : QStringLiteral("WHEN (") + when + QLatin1Char(')')));
}

// Adds one row to the log table for each row inserted or updated, with seq giving the order of the
// writes. The log is written in the same transaction, so a write that is rolled back leaves no
// entry.
void TestDirectory::logWrites(const QString& table, const QString& log) {
    if (kind == StoreKind::SQLite) {
        execute(QStringLiteral("CREATE TABLE %1 (seq INTEGER PRIMARY KEY, id INTEGER)").arg(log));
        // A SQLite trigger answers to one kind of event, so two are needed where PostgreSQL has
        // one for both.
        for (const char* event : {"INSERT", "UPDATE"}) {
            execute(QStringLiteral("CREATE TRIGGER log_%1_%2 AFTER %2 ON %3 BEGIN INSERT INTO %1 (id) VALUES "
                                   "(new.id); END")
                        .arg(log, QLatin1String(event), table));
        }
        return;
    }
    execute(
        QStringLiteral("CREATE TABLE %1 (seq bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY, id integer)")
            .arg(log));
    // The trigger runs after the row is written, when PostgreSQL ignores the function's result, so
    // NULL does not cancel the write.
    execute(
        QStringLiteral("CREATE FUNCTION log_%1() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN INSERT INTO %1 "
                       "(id) VALUES (NEW.id); RETURN NULL; END $$")
            .arg(log));
    execute(QStringLiteral(
                "CREATE TRIGGER log_%1 AFTER INSERT OR UPDATE ON %2 FOR EACH ROW EXECUTE FUNCTION log_%1()")
                .arg(log, table));
}

// PostgreSQL names a trigger within its table and needs the table to drop it, while in SQLite the
// name is enough. The list is cleared so that a later call does not drop the same triggers again.
void TestDirectory::stopRefusing() {
    for (const auto& [trigger, table] : refusals) {
        execute(kind == StoreKind::SQLite ? QStringLiteral("DROP TRIGGER %1").arg(trigger)
                                          : QStringLiteral("DROP TRIGGER %1 ON %2").arg(trigger, table));
    }
    refusals.clear();
}

void TestDirectory::addBackupScript() const {
    writeFile(BackupScript::fileName(), BackupScript::text(BackupScript::setupToolBesideProgram()));
}

// Replaces a file that exists already. The folder has to be there, and a short write counts as a
// failure too.
void TestDirectory::writeFile(const QString& relative, const QByteArray& bytes) const {
    QFile out(file(relative));
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
        throw std::runtime_error("cannot write test file");
    }
}

QByteArray TestDirectory::readFile(const QString& relative) const {
    return fileContents(file(relative));
}

// Passing the values as an array saves the quoting that a connection string would need for spaces
// or quotes in a password. A refused login does not throw: connected() reports it, so a test can
// expect the refusal.
RoleSession::RoleSession(const QString& database, const QString& role, const QString& password) {
    const QByteArray name = database.toUtf8();
    const QByteArray user = role.toUtf8();
    const QByteArray secret = password.toUtf8();
    const char* keywords[] = {"dbname", "user", "password", "client_encoding", nullptr};
    const char* values[] = {name.constData(), user.constData(), secret.constData(), "UTF8", nullptr};
    connection = PQconnectdbParams(keywords, values, 0);
    PQsetNoticeProcessor(
        connection, [](void*, const char*) {}, nullptr);
}

RoleSession::~RoleSession() {
    PQfinish(connection);
}

bool RoleSession::connected() const {
    return PQstatus(connection) == CONNECTION_OK;
}

// Returns the number of rows the command touched or selected, or -1 when it failed, with the
// SQLSTATE kept in lastState. An UPDATE of three rows gives 3, and a CREATE TABLE, which reports
// no number, gives 0.
int RoleSession::run(const QString& sql) {
    PGresult* result = PQexec(connection, sql.toUtf8().constData());
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    int count = -1;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
        count = status == PGRES_TUPLES_OK && !*PQcmdTuples(result) ? PQntuples(result)
                                                                   : QByteArray(PQcmdTuples(result)).toInt();
        lastState.clear();
    } else {
        // An error that libpq raises itself, such as a lost connection, may carry no SQLSTATE,
        // hence the fallback text.
        const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
        lastState = state ? QString::fromLatin1(state) : QStringLiteral("no result");
    }
    PQclear(result);
    return count;
}

// Only the first column of each row is returned, with NULL as an empty text. A failed query gives
// an empty list, just like one that finds nothing, and leaves lastState as it was.
QStringList RoleSession::rows(const QString& sql) {
    PGresult* result = PQexec(connection, sql.toUtf8().constData());
    QStringList found;
    if (result && PQresultStatus(result) == PGRES_TUPLES_OK) {
        for (int row = 0; row < PQntuples(result); ++row) {
            found << QString::fromUtf8(PQgetvalue(result, row, 0));
        }
    }
    PQclear(result);
    return found;
}
