/*
 * Runs the real setup tool against databases on a PostgreSQL test server and checks what each run
 * leaves behind. A test calls runTool, looks at the exit code and messages, then at the files in
 * the course directory, and then reads tables and roles with rowsOf over a connection of its own.
 * The tests that use the fixture share its database and temporary directory among their steps, so
 * step order matters: create comes before passwd or backup, and a refused run must leave the next
 * one a clean start. Tests that need several databases, or names of a set length, make further
 * TestServerDatabase objects. Without a test server they are skipped, not failed.
 */
#include "SetupTool.h"
#include "data/Errors.h"
#include "data/PasswordVerifier.h"
#include "data/Sql.h"
#include "data/TableCursor.h"
#include "tests/support/Files.h"
#include "tests/support/TestDirectory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The setup tool's commands for the lab store, on an empty database of the test server.
class SetupOnPostgreSQLTest : public ::testing::Test {
protected:
    // A skip here also keeps the test body from running, so the bodies use server without checking
    // that it holds a value.
    void SetUp() override {
        if (!testServerGiven()) {
            GTEST_SKIP() << "no PostgreSQL test server given: run under scripts/with-postgres.sh";
        }
        server.emplace();
    }
    // Opens a new connection at each call. The tests call it after the tool has exited, so what
    // they read is what the tool left on the server, not something held in this process.
    std::unique_ptr<Database> onServer() {
        return Database::onServer(server->connection(), Database::Session::Own);
    }

    // Optional because the database may be made only after SetUp has found a server. GoogleTest
    // builds a new fixture for each test, so no test sees another's tables. A connection held in a
    // test body is destroyed before this member is.
    std::optional<TestServerDatabase> server;
    QTemporaryDir parent;
};

// Follows one create with --demo through its results: the directory's files, the connection line,
// the printed next steps, the rows, and last the administrator's sign-in.
TEST_F(SetupOnPostgreSQLTest, CreateMakesTheTablesTheRolesAndBaseConnOnAnEmptyDatabase) {
    // The spaces and Cyrillic letters in the name check that the path reaches the tool as one
    // argument and is used unchanged.
    const QString course = QDir(parent.path()).filePath(QStringLiteral("Курс в классе"));
    const ToolRun run =
        runTool({QStringLiteral("create"), course, QStringLiteral("--admin"), QStringLiteral("Учитель"),
                 QStringLiteral("--postgres"), server->connection(), QStringLiteral("--demo")},
                QByteArrayLiteral("пароль учителя\n"));
    // An assertion, not an expectation: the checks below read files and tables that exist only if
    // create succeeded.
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QStringList entries = entriesOf(course);
    // A server course has the connection file and no database file; finding both would leave it
    // open where the course's data is.
    EXPECT_TRUE(entries.contains(serverFileName));
    EXPECT_FALSE(entries.contains(databaseFileName));
    // Trimmed because the same line is looked for inside the tool's output below, where a trailing
    // line break could spoil the match.
    const QString line = QString::fromUtf8(fileContents(course + QStringLiteral("/base.conn"))).trimmed();
    // For a database named x the line must hold user='x_lab' and dbname='x': the lab's role is
    // named after the database.
    EXPECT_TRUE(line.contains(QStringLiteral("user='%1_lab'").arg(server->name()))) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("dbname='%1'").arg(server->name()))) << line.toStdString();
    EXPECT_FALSE(line.contains(QStringLiteral("password")));
    // The connection line itself is the first text looked for, so the output must repeat base.conn
    // word for word beside the commands.
    for (const QString& step : {line, QStringLiteral("ALTER ROLE"), QStringLiteral("~/.pgpass"),
                                QStringLiteral("chmod 600"), QStringLiteral("larventa-setup passwd")}) {
        EXPECT_TRUE(run.output.contains(step)) << "the next steps name " << step.toStdString();
    }

    const std::unique_ptr<Database> database = onServer();
    // rowsOf returns the first column alone, so the two columns are joined with a bar. Comparing
    // whole lists also proves that the administrator is the sole account.
    EXPECT_EQ(rowsOf(*database, QStringLiteral("SELECT \"user\" || '|' || uroven FROM users")),
              QStringList{QStringLiteral("Учитель|Администратор")});
    // value(0) gives an empty string when there is no row, so a missing account fails this check
    // instead of reading past the end of the list.
    EXPECT_TRUE(PasswordVerifier::check(rowsOf(*database, QStringLiteral("SELECT pass FROM users")).value(0),
                                        QStringLiteral("пароль учителя")));
    // With --demo the tool is expected to leave 80 questions and 6 lectures; the backup test below
    // counts on the same numbers.
    EXPECT_EQ(rowsOf(*database, QStringLiteral("SELECT count(*) FROM test")),
              QStringList{QStringLiteral("80")});
    EXPECT_EQ(rowsOf(*database, QStringLiteral("SELECT count(*) FROM lection")),
              QStringList{QStringLiteral("6")});
    // The wrong password is tried as well because a sign-in that accepted anything would pass the
    // next check.
    EXPECT_FALSE(database->accounts()->signIn(QStringLiteral("Учитель"), QStringLiteral("не тот")));
    EXPECT_TRUE(database->accounts()->signIn(QStringLiteral("Учитель"), QStringLiteral("пароль учителя")))
        << "the administrator's own role has the same password";
}

// Made over this computer's own socket, the course works at once there; the lab's PCs and teachers
// come over the network, where the program sends passwords only over TLS: a server with TLS off is
// said at once, with how to turn it on.
TEST_F(SetupOnPostgreSQLTest, CreateSaysWhenTheServerHasTlsOff) {
    // Both settings are tried in one test, so the hint is shown to appear with TLS off and to stay
    // away with TLS on.
    for (const bool tlsOn : {true, false}) {
        SCOPED_TRACE(tlsOn ? "TLS on" : "TLS off");
        // Declared before the database, so it is destroyed after it: the setting covers the whole
        // life of the database made in this pass.
        std::optional<TestServerSetting> tlsOff;
        if (!tlsOn) {
            tlsOff.emplace(QStringLiteral("ssl"), QStringLiteral("off"));
        }
        // Each pass needs its own database and its own directory, since create refuses a database
        // that already holds tables.
        TestServerDatabase empty;
        const QString course =
            QDir(parent.path()).filePath(tlsOn ? QStringLiteral("on") : QStringLiteral("off"));
        const ToolRun run =
            runTool({QStringLiteral("create"), course, QStringLiteral("--admin"), QStringLiteral("Учитель"),
                     QStringLiteral("--postgres"), empty.connection()},
                    QByteArrayLiteral("пароль учителя\n"));
        // Exit code 0 is expected in both passes: TLS being off is something the tool reports, not
        // a reason to refuse the course.
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        // Comparing with !tlsOn checks both directions: with TLS on the text must be absent, with
        // TLS off it must be present.
        EXPECT_EQ(run.output.contains(QStringLiteral("ssl = off")), !tlsOn) << run.output.toStdString();
        EXPECT_EQ(run.output.contains(QStringLiteral("ssl-cert")), !tlsOn) << run.output.toStdString();
    }
}

// Changes the password from «первый» to «второй» and checks the users row and the sign-in
// separately, because a change to just one of them would leave the two out of step.
TEST_F(SetupOnPostgreSQLTest, PasswdSetsTheAccountAndItsServerRoleTogether) {
    const QString course = QDir(parent.path()).filePath(QStringLiteral("курс"));
    ASSERT_EQ(runTool({QStringLiteral("create"), course, QStringLiteral("--admin"), QStringLiteral("Учитель"),
                       QStringLiteral("--postgres"), server->connection()},
                      QByteArrayLiteral("первый\n"))
                  .exitCode,
              0);
    // Without --postgres the command must stop and name the option: the course directory alone is
    // not enough to change a password on the server.
    ToolRun run =
        runTool({QStringLiteral("passwd"), course, QStringLiteral("Учитель")}, QByteArrayLiteral("второй\n"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("--postgres"))) << run.errors.toStdString();
    run = runTool({QStringLiteral("passwd"), course, QStringLiteral("Учитель"), QStringLiteral("--postgres"),
                   server->connection()},
                  QByteArrayLiteral("второй\n"));
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const std::unique_ptr<Database> database = onServer();
    // Reads the stored verifier directly, so a failure here points to the row in users and not to
    // the server's role.
    EXPECT_TRUE(PasswordVerifier::check(rowsOf(*database, QStringLiteral("SELECT pass FROM users")).value(0),
                                        QStringLiteral("второй")));
    // The old password must stop working too; the new one being accepted would not show that.
    EXPECT_FALSE(database->accounts()->signIn(QStringLiteral("Учитель"), QStringLiteral("первый")));
    EXPECT_TRUE(database->accounts()->signIn(QStringLiteral("Учитель"), QStringLiteral("второй")));
}

// Two refusals in one test, in this order because the first must leave the database empty and the
// directory unmade for the second.
TEST_F(SetupOnPostgreSQLTest, CreateRefusesAPasswordInTheConnectionAndADatabaseThatHoldsTables) {
    const QString course = QDir(parent.path()).filePath(QStringLiteral("курс"));
    // The database is still empty here, so the password in the connection string is the one thing
    // for create to object to.
    ToolRun run =
        runTool({QStringLiteral("create"), course, QStringLiteral("--admin"), QStringLiteral("Учитель"),
                 QStringLiteral("--postgres"), server->connection() + QStringLiteral(" password=Секрет")},
                QByteArrayLiteral("пароль\n"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("~/.pgpass"))) << run.errors.toStdString();
    // The message must explain the refusal without repeating the password, since error output may
    // end up on a screen or in a log.
    EXPECT_FALSE(run.errors.contains(QStringLiteral("Секрет")));
    // The refusal has to come before the directory is made; otherwise a second try would meet a
    // half-made course.
    EXPECT_FALSE(QFileInfo::exists(course));

    // The table has the name of a course table but not its columns. A single such table is enough
    // for the database to count as taken.
    Database::emptyOnServer(server->connection())->execute(QStringLiteral("CREATE TABLE test (x integer)"));
    // The same call without the password, so this refusal can come only from the table made above.
    run = runTool({QStringLiteral("create"), course, QStringLiteral("--admin"), QStringLiteral("Учитель"),
                   QStringLiteral("--postgres"), server->connection()},
                  QByteArrayLiteral("пароль\n"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("уже есть таблица «test»"))) << run.errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(course));
}

// Made on the server itself over its socket, the course's base.conn names the host the lab's PCs use.
TEST_F(SetupOnPostgreSQLTest, CreateWritesTheLabHostIntoBaseConnInPlaceOfThisComputersSocket) {
    const QString course = QDir(parent.path()).filePath(QStringLiteral("Курс"));
    // Adds the host that the test environment names in PGHOST, which gives the tool an explicit
    // host to replace in the written line.
    const QString socketConnection =
        server->connection() + QStringLiteral(" host=") + qEnvironmentVariable("PGHOST");
    const ToolRun run = runTool({QStringLiteral("create"), course, QStringLiteral("--admin"),
                                 QStringLiteral("Учитель"), QStringLiteral("--postgres"), socketConnection,
                                 QStringLiteral("--lab-host"), QStringLiteral("kafedra-db.lab")},
                                QByteArrayLiteral("пароль учителя\n"));
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QString line = QString::fromUtf8(fileContents(course + QStringLiteral("/base.conn"))).trimmed();
    EXPECT_TRUE(line.contains(QStringLiteral("host='kafedra-db.lab'"))) << line.toStdString();
    // The count catches a line that gained the lab's host but kept the old one: that would hold
    // the word twice.
    EXPECT_EQ(line.count(QStringLiteral("host")), 1) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("dbname='%1'").arg(server->name()))) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("user='%1_lab'").arg(server->name()))) << line.toStdString();
}

// Builds a small SQLite course with gaps in its numbers, moves it to the server and compares the
// tables row by row. The gaps matter: had the move renumbered the rows, a course without gaps
// would still look right.
TEST_F(SetupOnPostgreSQLTest, MoveCopiesEveryRowWithItsNumberAndRenamesBaseMdb) {
    QString directory;
    QString verifier;
    {
        // The source is always SQLite here, because the move reads a base.mdb file from the course
        // directory.
        TestDirectory folder(StoreKind::SQLite);
        directory = folder.path();
        folder.addLectures({QStringLiteral("Первая"), QStringLiteral("Вторая"), QStringLiteral("Третья")});
        folder.addQuestions(5);
        // Questions 1 to 5 become 1, 3, 4. Removing the last one, 5, also sets up the check of the
        // next free number at the end of the test.
        folder.execute(QStringLiteral("DELETE FROM test WHERE id IN (2, 5)"));
        folder.execute(QStringLiteral("DELETE FROM lection WHERE id = 3"));
        // Kept in a variable outside the block, because the moved row must hold this very text:
        // the account's verifier is copied, not made anew.
        verifier = PasswordVerifier::make(QStringLiteral("старый пароль"), PasswordVerifier::Cost::Minimal);
        folder.addUser(QStringLiteral("Учитель"), verifier, QStringLiteral("Администратор"));
        folder.addSkin(QStringLiteral("Синий"), QStringLiteral("1"));
        // A mark of 1000 characters, neither empty nor '1'; after the move it is expected to be
        // empty.
        folder.addSkin(QStringLiteral("Зелёный"), QString(1000, QLatin1Char('x')));
        // An explicit 7 in a table with no other row: a move that numbered rows from the start
        // would turn it into 1.
        folder.execute(QStringLiteral("INSERT INTO present (id, name, put) VALUES (7, 'Доклад', 'a.ppt')"));
        // Closed before the copy below, which takes the one database file: while SQLite has a
        // database open, changes may still sit in a journal beside it.
        folder.closeDatabase();
        QDir keep;
        // The folder goes with the TestDirectory: copy it to a directory of this test first.
        directory = QDir(parent.path()).filePath(QStringLiteral("курс"));
        // QFile::copy makes no directories, so the target has to exist first.
        ASSERT_TRUE(keep.mkpath(directory));
        ASSERT_TRUE(QFile::copy(folder.file(databaseFileName), directory + QStringLiteral("/base.mdb")));
    }
    const ToolRun run =
        runTool({QStringLiteral("move-to-postgres"), directory, server->connection()}, QByteArray());
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("passwd"))) << run.output.toStdString();
    // The old file must be renamed, not deleted: the course stops using it, but its data stays in
    // the directory as base.mdb.moved.
    EXPECT_FALSE(QFileInfo::exists(directory + QStringLiteral("/base.mdb")));
    EXPECT_TRUE(QFileInfo::exists(directory + QStringLiteral("/base.mdb.moved")));
    EXPECT_TRUE(QFileInfo::exists(directory + QStringLiteral("/base.conn")));

    const std::unique_ptr<Database> database = onServer();
    // Lecture 3 was deleted before the move, so 1 and 2 remain, each still with its own title.
    EXPECT_EQ(rowsOf(*database, QStringLiteral("SELECT id || ':' || lection FROM lection ORDER BY id")),
              (QStringList{QStringLiteral("1:Первая"), QStringLiteral("2:Вторая")}));
    EXPECT_EQ(rowsOf(*database, QStringLiteral("SELECT id FROM test ORDER BY id")),
              (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4")}));
    EXPECT_EQ(rowsOf(*database, QStringLiteral("SELECT pass FROM users")), QStringList{verifier});
    // The three columns run together without a separator: 7, Доклад and a.ppt give «7Докладa.ppt».
    EXPECT_EQ(rowsOf(*database, QStringLiteral("SELECT id || name || put FROM present")),
              QStringList{QStringLiteral("7Докладa.ppt")});
    EXPECT_EQ(rowsOf(*database, QStringLiteral("SELECT skinname || '|' || metka FROM skins ORDER BY id")),
              (QStringList{QStringLiteral("Синий|1"), QStringLiteral("Зелёный|")}))
        << "a mark is '' or '1' on the server";
    // Adds a question the way the program does, through a cursor and without giving a number, so
    // the server has to choose it.
    TableCursor questions(*database, QStringLiteral("test"));
    questions.insert();
    questions.setFieldText(QStringLiteral("vopros"), QStringLiteral("Новый"));
    questions.post();
    // The highest question moved is 4, so counting on from the rows would give 5. But 5 belonged
    // to a deleted question, so 6 is expected: the old database's counter must move too, not just
    // its rows.
    EXPECT_EQ(questions.fieldInteger(QStringLiteral("id")), 6)
        << "numbers go on past the moved ones, never reused";

    // By now base.mdb has been renamed and the server holds the tables, so a repeated move must
    // fail instead of adding the rows twice.
    const ToolRun again =
        runTool({QStringLiteral("move-to-postgres"), directory, server->connection()}, QByteArray());
    EXPECT_EQ(again.exitCode, 1);
}

// Role names are made from the database's name, and the server cuts a name at 63 bytes: a name too long
// for the longest of them (the database's name, a slash and 16 hex digits) is refused before anything
// is made, instead of two roles coming out with one name.
TEST(SetupOnPostgreSQLNameTest, CreateRefusesADatabaseNameTooLongForTheCoursesRoleNames) {
    // This test stands outside the fixture because it picks the length of its databases' names, so
    // it makes the server check itself.
    if (!testServerGiven()) {
        GTEST_SKIP() << "no PostgreSQL test server given: run under scripts/with-postgres.sh";
    }
    // 46 bytes plus a slash and 16 digits are exactly 63, the longest name that fits; 47 gives 64
    // and must be refused. At 62 even the short _lab suffix goes over, with 66.
    const struct {
        int bytes;
        bool made;
    } cases[] = {{46, true}, {47, false}, {62, false}};
    for (const auto& c : cases) {
        TestServerDatabase server(c.bytes);
        // Checks that the name has the length asked for, counted in UTF-8 bytes, because the
        // server's limit is in bytes and not in characters.
        ASSERT_EQ(server.name().toUtf8().size(), c.bytes);
        QTemporaryDir parent;
        const QString course = QDir(parent.path()).filePath(QStringLiteral("курс"));
        const ToolRun run =
            runTool({QStringLiteral("create"), course, QStringLiteral("--admin"), QStringLiteral("Учитель"),
                     QStringLiteral("--postgres"), server.connection()},
                    QByteArrayLiteral("пароль\n"));
        // An expectation, so a wrong result at one length does not hide the results at the others;
        // the length is printed to tell them apart.
        EXPECT_EQ(run.exitCode, c.made ? 0 : 1) << c.bytes << ": " << run.errors.toStdString();
        EXPECT_EQ(QFileInfo::exists(course), c.made) << c.bytes;
        if (!c.made) {
            EXPECT_TRUE(run.errors.contains(QStringLiteral("слишком длинное"))) << run.errors.toStdString();
            EXPECT_TRUE(run.errors.contains(QStringLiteral("не больше 46"))) << run.errors.toStdString();
            // Asks the catalogue whether a users relation exists, because a query on the table
            // itself would end in an error when it is rightly absent.
            EXPECT_EQ(rowsOf(*Database::emptyOnServer(server.connection()),
                             QStringLiteral("SELECT count(*) FROM pg_class WHERE relname = 'users'")),
                      QStringList{QStringLiteral("0")})
                << "nothing was made";
        }
    }
}

// A course an earlier version put on the server: teachers' roles named after their logins, the
// administrator's with CREATEROLE, every teacher writing users, the lab role writing the skins mark.
TEST_F(SetupOnPostgreSQLTest, UpdatePostgresBringsACourseOfAnEarlierVersionUpToDateKeepingThePasswords) {
    {
        // The tables come from the current code; the statements below then add the roles, rights
        // and rows of the earlier layout.
        const std::unique_ptr<Database> made = Database::createOnServer(server->connection());
        const QString course = Sql::quoted(server->name());
        // The suffix is joined to the database's name before quoting, so the whole is one
        // identifier. The slash and the Cyrillic letters in some of the names would not be
        // accepted unquoted.
        const auto role = [&](const char* suffix) {
            return Sql::quoted(server->name() + QString::fromUtf8(suffix));
        };
        // Order matters: a role must exist before a GRANT names it, and the _teachers group before
        // the two teachers are created as its members. The verifiers 'x' and 'y' are mere
        // placeholders, as the real passwords are in the roles.
        for (const QString& sql : {
                 QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'lab-secret'").arg(role("_lab")),
                 QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(role("_teachers")),
                 QStringLiteral("REVOKE ALL ON DATABASE %1 FROM PUBLIC").arg(course),
                 QStringLiteral("GRANT CONNECT, TEMPORARY ON DATABASE %1 TO %2, %3")
                     .arg(course, role("_lab"), role("_teachers")),
                 QStringLiteral("GRANT SELECT ON lection, test, skins, present, vremen TO %1")
                     .arg(role("_lab")),
                 QStringLiteral("GRANT SELECT (id) ON users TO %1").arg(role("_lab")),
                 QStringLiteral("GRANT UPDATE (metka) ON skins TO %1").arg(role("_lab")),
                 QStringLiteral(
                     "GRANT SELECT, INSERT, UPDATE, DELETE ON users, lection, test, skins, present, "
                     "vremen TO %1")
                     .arg(role("_teachers")),
                 QStringLiteral("GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA public TO %1")
                     .arg(role("_teachers")),
                 QStringLiteral("CREATE ROLE %1 LOGIN CREATEROLE PASSWORD 'пароль учителя' IN ROLE %2")
                     .arg(role("/Учитель"), role("_teachers")),
                 QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'пароль мода' IN ROLE %2")
                     .arg(role("/Мод"), role("_teachers")),
                 QStringLiteral("INSERT INTO users (\"user\", pass, uroven) VALUES ('Учитель', 'x', "
                                "'Администратор'), ('Мод', 'y', 'Модератор')"),
                 QStringLiteral("INSERT INTO skins (skinname, metka) VALUES ('Синий', '1'), ('Зелёный', "
                                "repeat('x', 100))"),
             }) {
            made->execute(sql);
        }
    }
    // Opening the course must throw a DatabaseError whose message names the command to run. The
    // failure line is reached only when nothing was thrown.
    try {
        Database::onServer(server->connection(), Database::Session::Own);
        ADD_FAILURE() << "a course with the earlier rights was opened";
    } catch (const DatabaseError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("larventa-setup update-postgres")))
            << error.message().toStdString();
    }

    // No input is sent, so the update has to do its work without being told the teachers'
    // passwords.
    const ToolRun run = runTool({QStringLiteral("update-postgres"), server->connection()});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("обновлены"))) << run.output.toStdString();
    // A second run meets a course that is already up to date and must still succeed.
    ASSERT_EQ(runTool({QStringLiteral("update-postgres"), server->connection()}).exitCode, 0)
        << "running it again changes nothing";

    const std::unique_ptr<Database> database = onServer();
    // pg_roles lists the roles of the whole server, not of one database, so a role left under its
    // old name is found wherever the query runs.
    const QStringList roles = rowsOf(*database, QStringLiteral("SELECT rolname FROM pg_roles"));
    for (const QString& name : roles) {
        EXPECT_FALSE(name.contains(QStringLiteral("Учитель")) || name.contains(QStringLiteral("Мод")))
            << name.toStdString();
    }
    // A slash in the name marks the teachers' own roles; none of them may still hold CREATEROLE,
    // which the administrator's had before the update.
    EXPECT_EQ(rowsOf(*database, QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolcreaterole AND "
                                               "rolname LIKE '%/%'")),
              QStringList{QStringLiteral("0")});
    // In pg_auth_members roleid is the group and member the role inside it, hence two joins to
    // pg_roles. The list must hold the role of «Учитель» alone: «Мод» is a moderator and must not
    // be among the administrators.
    EXPECT_EQ(
        rowsOf(*database,
               QStringLiteral("SELECT u.rolname FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid "
                              "JOIN pg_roles u ON u.oid = m.member WHERE g.rolname = '%1_admins'")
                   .arg(server->name())),
        QStringList{database->accounts()->teacherRole(QStringLiteral("Учитель"))});
    // The mark '1' stays, while the one of 100 letters is expected to become empty, as it does in
    // a move from SQLite.
    EXPECT_EQ(rowsOf(*database, QStringLiteral("SELECT skinname || '|' || metka FROM skins ORDER BY id")),
              (QStringList{QStringLiteral("Синий|1"), QStringLiteral("Зелёный|")}));
    // std::pair turns both literals into pointers, so entries of different lengths have one type
    // and fit in one list. Each login gets a new connection, so the first sign-in cannot influence
    // the second.
    for (const auto& [login, password] :
         {std::pair{"Учитель", "пароль учителя"}, std::pair{"Мод", "пароль мода"}}) {
        const std::unique_ptr<Database> session = onServer();
        EXPECT_TRUE(session->accounts()->signIn(QString::fromUtf8(login), QString::fromUtf8(password)))
            << login << " keeps their password";
    }
}
} // namespace

namespace {

// Flattens the questions, lectures and accounts into one list, so two databases can be compared
// with a single ==. ORDER BY is needed because the server promises no row order without it. The
// verifier is part of an account's row, so a changed password would show.
QStringList courseRows(Database& database) {
    QStringList rows;
    for (const QString& query :
         {QStringLiteral("SELECT id || '|' || vopros FROM test ORDER BY id"),
          QStringLiteral("SELECT id || '|' || lection FROM lection ORDER BY id"),
          QStringLiteral("SELECT \"user\" || '|' || uroven || '|' || pass FROM users ORDER BY \"user\"")}) {
        rows << rowsOf(database, query);
    }
    return rows;
}

} // namespace

// A copy of a server course holds pg_dump's copy of its tables beside its folders; restore puts it into
// an empty database only, never over one that holds tables.
TEST_F(SetupOnPostgreSQLTest, BackupOfAServerCourseRestoresIntoAnEmptyDatabaseOnly) {
    // Made with --demo so there are rows to lose: an empty course would look the same before and
    // after.
    const QString course = QDir(parent.path()).filePath(QStringLiteral("Курс в классе"));
    ASSERT_EQ(runTool({QStringLiteral("create"), course, QStringLiteral("--admin"), QStringLiteral("Учитель"),
                       QStringLiteral("--postgres"), server->connection(), QStringLiteral("--demo")},
                      QByteArrayLiteral("пароль учителя\n"))
                  .exitCode,
              0);
    const ToolRun backup = runTool(
        {QStringLiteral("backup"), course, QStringLiteral("--postgres"), server->connection()}, QByteArray());
    ASSERT_EQ(backup.exitCode, 0) << backup.errors.toStdString();
    const QStringList copies = entriesOf(course + QStringLiteral("/backup"));
    // Must hold before first() below, which needs a list that is not empty; it also shows that one
    // backup makes one copy.
    ASSERT_EQ(copies.size(), 1);
    const QString copy = course + QStringLiteral("/backup/") + copies.first();
    const QStringList copied = entriesOf(copy);
    // The dump holds the tables, and the three folders hold the course's files; a copy without
    // either would be incomplete.
    for (const QString& entry : {QStringLiteral("base.dump"), QStringLiteral("lection"),
                                 QStringLiteral("usersfile"), QStringLiteral("Skins")}) {
        EXPECT_TRUE(copied.contains(entry)) << entry.toStdString();
    }

    // A second, empty database, so the original stays in place to be compared with.
    const TestServerDatabase restored;
    const ToolRun restore = runTool({QStringLiteral("restore"), copy, restored.connection()}, QByteArray());
    ASSERT_EQ(restore.exitCode, 0) << restore.errors.toStdString();
    {
        // The block ends both connections before the tool is run on these databases again.
        const std::unique_ptr<Database> original = onServer();
        const std::unique_ptr<Database> back =
            Database::onServer(restored.connection(), Database::Session::Own);
        const QStringList rows = courseRows(*original);
        // 80 questions, 6 lectures and 1 account make 87 rows. Without this check two empty
        // databases would also compare as equal.
        EXPECT_EQ(rows.size(), 80 + 6 + 1);
        EXPECT_EQ(courseRows(*back), rows);
    }

    // Both databases hold tables now, the one just filled and the original, so restore must refuse
    // each of them.
    for (const QString& target : {restored.connection(), server->connection()}) {
        const ToolRun again = runTool({QStringLiteral("restore"), copy, target}, QByteArray());
        EXPECT_EQ(again.exitCode, 1);
        EXPECT_TRUE(again.errors.contains(QStringLiteral("не пуста"))) << again.errors.toStdString();
    }
}
