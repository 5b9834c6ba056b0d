#include "data/Database.h"
#include "data/Errors.h"
#include "data/TableCursor.h"
#include "tests/support/TestDirectory.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

QString openError() {
    try {
        Database database(databaseFileName);
        return {};
    } catch (const DatabaseError& error) {
        return error.message();
    }
}

// A password in base.conn would sit in a file every lab PC reads: refused before any connection is
// tried, without repeating the password.
TEST(StoreChoiceTest, ABaseConnThatNamesAPasswordIsRefusedAndPointsToThePasswordFile) {
    const char* const lines[] = {
        "host=lab.example dbname=larventa user=lab password=Секрет1",
        "dbname=larventa password='Секрет1 с пробелом'",
        "postgresql://lab:Секрет1@lab.example:5432/larventa",
        "postgresql://lab.example/larventa?password=Секрет1",
    };
    for (const char* line : lines) {
        TestDirectory folder(TestDirectory::Contents::Empty);
        folder.writeFile(serverFileName, QByteArray(line) + '\n');
        const QString message = openError();
        EXPECT_TRUE(message.contains(QStringLiteral("~/.pgpass"))) << line << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("PGPASSFILE"))) << line;
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(folder.file(serverFileName)))) << line;
        EXPECT_FALSE(message.contains(QStringLiteral("Секрет1"))) << line;
    }
}

TEST(StoreChoiceTest, AnEmptyOrMalformedBaseConnIsNamedWithWhatItShouldHold) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "одна строка"},
        {"\n\n", "одна строка"},
        {"host=lab dbname", "не строка соединения"},
        {"nosuchoption=1", "не строка соединения"},
    };
    for (const auto& [line, said] : cases) {
        TestDirectory folder(TestDirectory::Contents::Empty);
        folder.writeFile(serverFileName, QByteArray(line));
        const QString message = openError();
        EXPECT_TRUE(message.contains(QString::fromUtf8(said))) << line << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(folder.file(serverFileName)))) << line;
    }
}

TEST(StoreChoiceTest, AServerThatCannotBeReachedIsNamedWithWhatToDo) {
    TestDirectory folder(TestDirectory::Contents::Empty);
    const QString socket = folder.file(QStringLiteral("no-server-here"));
    folder.writeFile(serverFileName,
                     QStringLiteral("host=%1 port=5999 dbname=larventa\n").arg(socket).toUtf8());
    const QString message = openError();
    EXPECT_TRUE(message.contains(QStringLiteral("Не удаётся подключиться к серверу")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(socket + QStringLiteral(":5999")));
    EXPECT_TRUE(message.contains(QStringLiteral("запущен")));
    EXPECT_TRUE(message.contains(QStringLiteral("«larventa»")));
}

TEST(StoreChoiceTest, BaseMdbStaysTheStoreWhereBothAreThere) {
    LARVENTA_ONLY_ON_BASE_MDB("about base.mdb itself");
    TestDirectory folder;
    folder.addLecture(QStringLiteral("Из файла"));
    folder.writeFile(serverFileName, QByteArrayLiteral("host=/nonexistent dbname=larventa\n"));
    Database database(databaseFileName);
    TableCursor lectures(database, QStringLiteral("lection"));
    EXPECT_EQ(lectures.fieldText(QStringLiteral("lection")), QStringLiteral("Из файла"));
}

// On the test server (scripts/with-postgres.sh); skipped without one.
class StoreChoiceOnPostgreSQLTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testServerGiven()) {
            GTEST_SKIP() << "no PostgreSQL test server given: run under scripts/with-postgres.sh";
        }
    }
};

TEST_F(StoreChoiceOnPostgreSQLTest, AMissingDatabaseOrOneWithoutTheTablesIsNamedWithWhatToDo) {
    TestDirectory folder(TestDirectory::Contents::Empty);
    folder.writeFile(serverFileName, QByteArrayLiteral("dbname=larventa_no_such_database\n"));
    QString message = openError();
    EXPECT_TRUE(message.contains(QStringLiteral("Не удаётся подключиться к серверу")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("«larventa_no_such_database»")));
    EXPECT_TRUE(message.contains(QStringLiteral("larventa-setup create")));

    // The maintenance database exists but holds none of the program's tables.
    folder.writeFile(serverFileName, QByteArrayLiteral("dbname=postgres\n"));
    message = openError();
    EXPECT_TRUE(message.contains(QStringLiteral("нет таблицы «users»"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("postgres на сервере")));
    EXPECT_TRUE(message.contains(QStringLiteral("move-to-postgres")));
}

TEST_F(StoreChoiceOnPostgreSQLTest, AWorkingDirectoryWithBaseConnReadsAndWritesTheServersTables) {
    TestDirectory folder(StoreKind::PostgreSQL);
    folder.addLectures({QStringLiteral("Первая"), QStringLiteral("Вторая")});
    folder.closeDatabase();
    ASSERT_FALSE(QFile::exists(folder.file(databaseFileName)));
    {
        Database database(databaseFileName);
        TableCursor lectures(database, QStringLiteral("lection"));
        lectures.last();
        EXPECT_EQ(lectures.fieldText(QStringLiteral("lection")), QStringLiteral("Вторая"));
        lectures.insert();
        lectures.setFieldText(QStringLiteral("lection"), QStringLiteral("Третья «ё»"));
        lectures.post();
        EXPECT_EQ(lectures.fieldInteger(QStringLiteral("id")), 3);
    }
    const std::unique_ptr<Database> other = folder.separateConnection();
    Statement read = other->prepare(QStringLiteral("SELECT lection FROM lection WHERE id = ?1"));
    read.bindInteger(1, 3);
    ASSERT_TRUE(read.step());
    EXPECT_EQ(read.text(0), QStringLiteral("Третья «ё»"));
    EXPECT_FALSE(QFile::exists(folder.file(databaseFileName))) << "nothing is made beside base.conn";
}

TEST_F(StoreChoiceOnPostgreSQLTest, TheTablesAreMadeOnlyInADatabaseWithoutThem) {
    TestDirectory folder(StoreKind::PostgreSQL);
    try {
        Database::createOnServer(folder.serverConnection());
        FAIL() << "made twice";
    } catch (const DatabaseError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("уже есть таблица «users»")))
            << error.message().toStdString();
    }
}

} // namespace
