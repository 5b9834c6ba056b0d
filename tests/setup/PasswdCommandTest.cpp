/*
 * Runs the setup tool's passwd command on a course folder with two accounts and reads the users
 * table back. Successful runs are judged by the tool's answer, the full list of accounts and the
 * verifier stored for each login; failed ones by comparing base.mdb byte for byte. Each round
 * builds a new TestDirectory, fills it through addAccounts, and only then runs the tool.
 */
#include "SetupTool.h"
#include "data/PasswordVerifier.h"
#include "tests/support/TestDirectory.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Accounts as the users window lists them: id, login and level.
QStringList accounts(Database& database) {
    return rowsOf(database,
                  QStringLiteral("SELECT id || '|' || \"user\" || '|' || uroven FROM users ORDER BY id"));
}

// Gives a null string when no account has this login, so a missing account reaches the password
// check as an empty verifier.
QString verifierOf(Database& database, const QString& login) {
    Statement select = database.prepare(QStringLiteral("SELECT pass FROM users WHERE \"user\" = ?1"));
    select.bindText(1, login);
    return select.step() ? select.text(0) : QString();
}

// Both accounts start with the same verifier, so the old password fits either until the tool
// changes one.
void addAccounts(TestDirectory& folder) {
    const QString old = PasswordVerifier::make(QStringLiteral("старый"), PasswordVerifier::Cost::Minimal);
    folder.addUser(QStringLiteral("admin"), old, QStringLiteral("Администратор"));
    folder.addUser(QStringLiteral("Петрова"), old, QStringLiteral("Модератор"));
    // Comes after the last addUser: from here on the tool and the tests open, read or remove
    // base.mdb on their own.
    folder.closeDatabase();
}

TEST(PasswdCommandTest, SetsThePasswordOfTheAccountWithExactlyThatLoginOrAddsItAsAdministrator) {
    LARVENTA_ONLY_ON_BASE_MDB("the file's own form of the command; on a server it takes --postgres");
    // says is the whole answer, accounts the whole table afterwards. A known login leaves the
    // table's ids and levels alone; an unknown one adds row 3 as administrator.
    const struct {
        QString login;
        QString says;
        QStringList accounts;
    } cases[] = {
        {QStringLiteral("admin"),
         QStringLiteral("Пароль пользователя «admin» изменён."),
         {QStringLiteral("1|admin|Администратор"), QStringLiteral("2|Петрова|Модератор")}},
        {QStringLiteral("Петрова"),
         QStringLiteral("Пароль пользователя «Петрова» изменён."),
         {QStringLiteral("1|admin|Администратор"), QStringLiteral("2|Петрова|Модератор")}},
        // Letter case counts, as at login: "Admin" is not "admin".
        {QStringLiteral("Admin"),
         QStringLiteral("Создан пользователь «Admin» с уровнем «Администратор»."),
         {QStringLiteral("1|admin|Администратор"), QStringLiteral("2|Петрова|Модератор"),
          QStringLiteral("3|Admin|Администратор")}},
        {QStringLiteral("Новый администратор"),
         QStringLiteral("Создан пользователь «Новый администратор» с уровнем «Администратор»."),
         {QStringLiteral("1|admin|Администратор"), QStringLiteral("2|Петрова|Модератор"),
          QStringLiteral("3|Новый администратор|Администратор")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.login.toStdString());
        TestDirectory folder;
        addAccounts(folder);
        const ToolRun run =
            runTool({QStringLiteral("passwd"), folder.path(), c.login}, QByteArrayLiteral("новый пароль\n"));
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ(run.output.trimmed(), c.says);

        Database database(folder.file(QStringLiteral("base.mdb")));
        EXPECT_EQ(accounts(database), c.accounts);
        // Checks the two old accounts and the one named in the call. For "Admin", changed is
        // false, false, true: "admin" must keep its password although it differs only in case. For
        // an old account the third round repeats an earlier one.
        for (const QString& login : {QStringLiteral("admin"), QStringLiteral("Петрова"), c.login}) {
            const bool changed = login == c.login;
            EXPECT_EQ(PasswordVerifier::check(verifierOf(database, login), QStringLiteral("новый пароль")),
                      changed)
                << login.toStdString();
            // The mirror of the check above: the old password has to stop working exactly where
            // the new one starts to.
            EXPECT_EQ(PasswordVerifier::check(verifierOf(database, login), QStringLiteral("старый")),
                      !changed)
                << login.toStdString();
        }
    }
}

TEST(PasswdCommandTest, AFailureChangesNothing) {
    LARVENTA_ONLY_ON_BASE_MDB("the file's own form of the command; on a server it takes --postgres");
    const struct {
        const char* what;
        bool removeDatabase;
        QByteArray input;
        QString message;
    } cases[] = {
        {"no database", true, QByteArrayLiteral("новый пароль\n"),
         QStringLiteral("Не найден файл базы данных")},
        {"no password", false, {}, QStringLiteral("Не задан пароль")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestDirectory folder;
        addAccounts(folder);
        if (c.removeDatabase) {
            // The folder stays, only the database goes, so the tool meets an existing folder
            // without base.mdb.
            QFile::remove(folder.file(QStringLiteral("base.mdb")));
        }
        const QByteArray before = folder.readFile(QStringLiteral("base.mdb"));
        const ToolRun run =
            runTool({QStringLiteral("passwd"), folder.path(), QStringLiteral("admin")}, c.input);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.errors.contains(c.message)) << run.errors.toStdString();
        EXPECT_EQ(folder.readFile(QStringLiteral("base.mdb")), before);
        // Equal contents alone might not tell a missing file from an empty one; this shows that
        // the failed command did not create a database.
        EXPECT_EQ(QFile::exists(folder.file(QStringLiteral("base.mdb"))), !c.removeDatabase);
    }
}

} // namespace
