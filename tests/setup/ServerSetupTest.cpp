#include "SetupTool.h"
#include "data/PasswordVerifier.h"
#include "data/TableCursor.h"
#include "support/Files.h"
#include "support/TestDirectory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The setup tool's commands for the lab store, on an empty database of the test server.
class SetupOnPostgreSQLTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testServerGiven()) {
            GTEST_SKIP() << "no PostgreSQL test server given: run under scripts/with-postgres.sh";
        }
        server.emplace();
    }
    std::unique_ptr<Database> onServer() {
        return Database::onServer(server->connection(), Database::Session::Own);
    }

    std::optional<TestServerDatabase> server;
    QTemporaryDir parent;
};

TEST_F(SetupOnPostgreSQLTest, CreateMakesTheTablesTheRolesAndBaseConnOnAnEmptyDatabase) {
    const QString course = QDir(parent.path()).filePath(QStringLiteral("Курс в классе"));
    const ToolRun run =
        runTool({QStringLiteral("create"), course, QStringLiteral("--admin"), QStringLiteral("Учитель"),
                 QStringLiteral("--postgres"), server->connection(), QStringLiteral("--demo")},
                QByteArrayLiteral("пароль учителя\n"));
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QStringList entries = entriesOf(course);
    EXPECT_TRUE(entries.contains(serverFileName));
    EXPECT_FALSE(entries.contains(databaseFileName));
    const QString line = QString::fromUtf8(fileContents(course + QStringLiteral("/base.conn"))).trimmed();
    EXPECT_TRUE(line.contains(QStringLiteral("user='%1_lab'").arg(server->name()))) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("dbname='%1'").arg(server->name()))) << line.toStdString();
    EXPECT_FALSE(line.contains(QStringLiteral("password")));

    const std::unique_ptr<Database> database = onServer();
    EXPECT_EQ(rowsOf(*database, QStringLiteral("SELECT \"user\" || '|' || uroven FROM users")),
              QStringList{QStringLiteral("Учитель|Администратор")});
    EXPECT_TRUE(PasswordVerifier::check(rowsOf(*database, QStringLiteral("SELECT pass FROM users")).value(0),
                                        QStringLiteral("пароль учителя")));
    EXPECT_EQ(rowsOf(*database, QStringLiteral("SELECT count(*) FROM test")),
              QStringList{QStringLiteral("80")});
    EXPECT_EQ(rowsOf(*database, QStringLiteral("SELECT count(*) FROM lection")),
              QStringList{QStringLiteral("6")});
    EXPECT_FALSE(database->signIn(QStringLiteral("Учитель"), QStringLiteral("не тот")));
    EXPECT_TRUE(database->signIn(QStringLiteral("Учитель"), QStringLiteral("пароль учителя")))
        << "the administrator's own role has the same password";
}

// Made over this computer's own socket, the course works at once there; the lab's PCs and teachers
// come over the network, where the program sends passwords only over TLS: a server with TLS off is
// said at once, with how to turn it on.
TEST_F(SetupOnPostgreSQLTest, CreateSaysWhenTheServerHasTlsOff) {
    for (const bool tlsOn : {true, false}) {
        SCOPED_TRACE(tlsOn ? "TLS on" : "TLS off");
        std::optional<TestServerSetting> tlsOff;
        if (!tlsOn) {
            tlsOff.emplace(QStringLiteral("ssl"), QStringLiteral("off"));
        }
        TestServerDatabase empty;
        const QString course =
            QDir(parent.path()).filePath(tlsOn ? QStringLiteral("on") : QStringLiteral("off"));
        const ToolRun run =
            runTool({QStringLiteral("create"), course, QStringLiteral("--admin"), QStringLiteral("Учитель"),
                     QStringLiteral("--postgres"), empty.connection()},
                    QByteArrayLiteral("пароль учителя\n"));
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ(run.output.contains(QStringLiteral("ssl = off")), !tlsOn) << run.output.toStdString();
        EXPECT_EQ(run.output.contains(QStringLiteral("ssl-cert")), !tlsOn) << run.output.toStdString();
    }
}

TEST_F(SetupOnPostgreSQLTest, PasswdSetsTheAccountAndItsServerRoleTogether) {
    const QString course = QDir(parent.path()).filePath(QStringLiteral("курс"));
    ASSERT_EQ(runTool({QStringLiteral("create"), course, QStringLiteral("--admin"), QStringLiteral("Учитель"),
                       QStringLiteral("--postgres"), server->connection()},
                      QByteArrayLiteral("первый\n"))
                  .exitCode,
              0);
    ToolRun run =
        runTool({QStringLiteral("passwd"), course, QStringLiteral("Учитель")}, QByteArrayLiteral("второй\n"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("--postgres"))) << run.errors.toStdString();
    run = runTool({QStringLiteral("passwd"), course, QStringLiteral("Учитель"), QStringLiteral("--postgres"),
                   server->connection()},
                  QByteArrayLiteral("второй\n"));
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const std::unique_ptr<Database> database = onServer();
    EXPECT_TRUE(PasswordVerifier::check(rowsOf(*database, QStringLiteral("SELECT pass FROM users")).value(0),
                                        QStringLiteral("второй")));
    EXPECT_FALSE(database->signIn(QStringLiteral("Учитель"), QStringLiteral("первый")));
    EXPECT_TRUE(database->signIn(QStringLiteral("Учитель"), QStringLiteral("второй")));
}

TEST_F(SetupOnPostgreSQLTest, CreateRefusesAPasswordInTheConnectionAndADatabaseThatHoldsTables) {
    const QString course = QDir(parent.path()).filePath(QStringLiteral("курс"));
    ToolRun run =
        runTool({QStringLiteral("create"), course, QStringLiteral("--admin"), QStringLiteral("Учитель"),
                 QStringLiteral("--postgres"), server->connection() + QStringLiteral(" password=Секрет")},
                QByteArrayLiteral("пароль\n"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("~/.pgpass"))) << run.errors.toStdString();
    EXPECT_FALSE(run.errors.contains(QStringLiteral("Секрет")));
    EXPECT_FALSE(QFileInfo::exists(course));

    Database::emptyOnServer(server->connection())->execute(QStringLiteral("CREATE TABLE test (x integer)"));
    run = runTool({QStringLiteral("create"), course, QStringLiteral("--admin"), QStringLiteral("Учитель"),
                   QStringLiteral("--postgres"), server->connection()},
                  QByteArrayLiteral("пароль\n"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("уже есть таблица «test»"))) << run.errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(course));
}

TEST_F(SetupOnPostgreSQLTest, MoveCopiesEveryRowWithItsNumberAndRenamesBaseMdb) {
    QString directory;
    QString verifier;
    {
        TestDirectory folder(StoreKind::SQLite);
        directory = folder.path();
        folder.addLectures({QStringLiteral("Первая"), QStringLiteral("Вторая"), QStringLiteral("Третья")});
        folder.addQuestions(5);
        folder.execute(QStringLiteral("DELETE FROM test WHERE id IN (2, 5)"));
        folder.execute(QStringLiteral("DELETE FROM lection WHERE id = 3"));
        verifier = PasswordVerifier::make(QStringLiteral("старый пароль"), PasswordVerifier::Cost::Minimal);
        folder.addUser(QStringLiteral("Учитель"), verifier, QStringLiteral("Администратор"));
        folder.addSkin(QStringLiteral("Синий"), QStringLiteral("1"));
        folder.execute(QStringLiteral("INSERT INTO present (id, name, put) VALUES (7, 'Доклад', 'a.ppt')"));
        folder.closeDatabase();
        QDir keep;
        // The folder goes with the TestDirectory: copy it to a directory of this test first.
        directory = QDir(parent.path()).filePath(QStringLiteral("курс"));
        ASSERT_TRUE(keep.mkpath(directory));
        ASSERT_TRUE(QFile::copy(folder.file(databaseFileName), directory + QStringLiteral("/base.mdb")));
    }
    const ToolRun run =
        runTool({QStringLiteral("move-to-postgres"), directory, server->connection()}, QByteArray());
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("passwd"))) << run.output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(directory + QStringLiteral("/base.mdb")));
    EXPECT_TRUE(QFileInfo::exists(directory + QStringLiteral("/base.mdb.moved")));
    EXPECT_TRUE(QFileInfo::exists(directory + QStringLiteral("/base.conn")));

    const std::unique_ptr<Database> database = onServer();
    EXPECT_EQ(rowsOf(*database, QStringLiteral("SELECT id || ':' || lection FROM lection ORDER BY id")),
              (QStringList{QStringLiteral("1:Первая"), QStringLiteral("2:Вторая")}));
    EXPECT_EQ(rowsOf(*database, QStringLiteral("SELECT id FROM test ORDER BY id")),
              (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4")}));
    EXPECT_EQ(rowsOf(*database, QStringLiteral("SELECT pass FROM users")), QStringList{verifier});
    EXPECT_EQ(rowsOf(*database, QStringLiteral("SELECT id || name || put FROM present")),
              QStringList{QStringLiteral("7Докладa.ppt")});
    TableCursor questions(*database, QStringLiteral("test"));
    questions.insert();
    questions.setFieldText(QStringLiteral("vopros"), QStringLiteral("Новый"));
    questions.post();
    EXPECT_EQ(questions.fieldInteger(QStringLiteral("id")), 6)
        << "numbers go on past the moved ones, never reused";

    const ToolRun again =
        runTool({QStringLiteral("move-to-postgres"), directory, server->connection()}, QByteArray());
    EXPECT_EQ(again.exitCode, 1);
}

} // namespace
