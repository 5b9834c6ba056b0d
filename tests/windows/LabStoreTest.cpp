/*
 * These tests run the whole program against a PostgreSQL test server and check what each kind of
 * login may do there. The fixture seeds a test database, switches the folder to the lab role's
 * connection and then starts the program; test bodies drive its windows through menu actions,
 * typed text and clicks. Results are read from the messages and errors the program collected, from
 * menu visibility, and from a second connection that does not share the program's session. Logging
 * in and out changes the rights of that session, so the order of steps inside a test matters.
 */
#include "data/Errors.h"
#include "data/PasswordVerifier.h"
#include "data/TableCursor.h"
#include "platform/ui/Controls.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/TestDirectory.h"
#include "windows/Unit1.h"
#include "windows/Unit2.h"
#include "windows/Unit3.h"
#include "windows/Unit6.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// The program on a lab PC: its tables on the test server, connected as the course's lab role (its
// password in a password file), with one administrator whose own server role has the same password.
class LabStoreOnPostgreSQLTest : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp here, so the test body does not run, but GoogleTest still
        // calls TearDown. Both members are then empty, and resetting the null program does
        // nothing.
        if (!testServerGiven()) {
            GTEST_SKIP() << "no PostgreSQL test server given: run under scripts/with-postgres.sh";
        }
        folder.emplace(StoreKind::PostgreSQL);
        folder->addLectures({QStringLiteral("Первая")});
        folder->addQuestions(3);
        folder->addSkin(QStringLiteral("Синий"), QStringLiteral("1"));
        folder->addUser(administrator(),
                        PasswordVerifier::make(QStringLiteral("пароль"), PasswordVerifier::Cost::Minimal),
                        QStringLiteral("Администратор"));
        // The addUser call above gets no plain password for the administrator, so the server role
        // receives it here. The two accounts below pass theirs as addUser's fourth argument.
        folder->database().accounts()->setAccount(administrator(), QStringLiteral("пароль"), true);
        // A moderator, a moderator the administrator deletes, and a second skin.
        for (const auto& [login, password] : {std::pair{moderatorLogin(), QStringLiteral("мод")},
                                              std::pair{leavingLogin(), QStringLiteral("уходит")}}) {
            folder->addUser(login, PasswordVerifier::make(password, PasswordVerifier::Cost::Minimal),
                            QStringLiteral("Модератор"), password);
        }
        folder->addSkin(QStringLiteral("Зелёный"));
        // Seeding has to be finished before this line, because the lab role may not change the
        // question bank. The program starts afterwards and so begins on the lab connection.
        folder->connectAsLabPc();
        program = std::make_unique<RunningProgram>();
    }
    void TearDown() override { program.reset(); }

    // Dropping seven characters from the connection string leaves the database name: seven
    // characters followed by lab1 would give lab1_админ. PostgreSQL roles belong to the whole
    // server rather than to one database, so the prefix keeps the logins of different test
    // databases apart.
    QString administrator() const { return folder->serverConnection().mid(7) + QStringLiteral("_админ"); }
    QString moderatorLogin() const { return folder->serverConnection().mid(7) + QStringLiteral("_мод"); }
    QString leavingLogin() const { return folder->serverConnection().mid(7) + QStringLiteral("_уходит"); }
    TForm1& main() { return *(*program)->Form1; }
    // Opens the login window, fills in both fields and submits with Return. It reports no result,
    // so callers look at messages, errors and the visible menu items.
    void logIn(const QString& name, const QString& password) {
        program->trigger(main().N12);
        program->type((*program)->Form3->sEdit1, name);
        program->type((*program)->Form3->sEdit2, password);
        program->pressKey((*program)->Form3->sEdit2, Qt::Key_Return);
    }

    // Optional, so that nothing is created before SetUp has found a server. It is declared before
    // the program and therefore outlives it on destruction.
    std::optional<TestDirectory> folder;
    std::unique_ptr<RunningProgram> program;
};

TEST_F(LabStoreOnPostgreSQLTest, TheServerChecksTheTeachersPasswordAndTheUsersWindowMakesTeacherRoles) {
    logIn(administrator(), QStringLiteral("не тот"));
    EXPECT_EQ(program->services.messages, QStringList{QStringLiteral("Не верный пользователь или пароль!")});
    EXPECT_FALSE(main().N4->isVisible());

    // Messages accumulate over the life of the program; without clearing, the refusal just checked
    // would make the next check fail.
    program->services.messages.clear();
    logIn(administrator(), QStringLiteral("пароль"));
    EXPECT_TRUE(program->services.messages.isEmpty())
        << program->services.messages.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(main().N4->isVisible()) << "the administrator is in";

    program->trigger(main().N4);
    TForm2& users = *(*program)->Form2;
    const QString teacher = folder->serverConnection().mid(7) + QStringLiteral("_Ирина");
    program->type(users.sEdit1, teacher);
    program->type(users.sEdit2, QStringLiteral("её пароль"));
    users.sComboBox1->setCurrentText(QStringLiteral("Модератор"));
    program->click(users.sBitBtn2);
    EXPECT_TRUE(program->services.messages.isEmpty())
        << program->services.messages.join(QLatin1Char('\n')).toStdString();

    // "Выйти": this PC's session is the lab role's again, which may not change the bank.
    program->trigger(main().N13);
    // The edit is expected to be refused at post(). An exception from edit() or setFieldText()
    // would fail the test, since those calls stand outside EXPECT_THROW.
    Database sameSession(databaseFileName);
    TableCursor questions(sameSession, QStringLiteral("test"));
    questions.edit();
    questions.setFieldText(QStringLiteral("otvet"), QStringLiteral("B"));
    EXPECT_THROW(questions.post(), DatabaseError);

    // A connection of its own makes signIn depend on the server's role and password, not on who is
    // logged in to the program.
    const std::unique_ptr<Database> other = folder->separateConnection();
    EXPECT_FALSE(other->accounts()->signIn(teacher, QStringLiteral("не тот")));
    EXPECT_TRUE(other->accounts()->signIn(teacher, QStringLiteral("её пароль")))
        << "the new teacher has a role of her own";
}

// A relay between the lab and the server that asks the teacher for the password in clear text: the
// login window says why it did not log in, naming the server, and the password stays on the PC.
TEST_F(LabStoreOnPostgreSQLTest, OverTheNetworkTheLoginSendsNoPasswordToAServerAskingForItInClearText) {
    // The running program ends before the connection file is rewritten, and the one started below
    // begins with the new settings.
    program.reset();
    const QString database = folder->serverConnection().mid(7);
    const QString server =
        qEnvironmentVariable("LARVENTA_PG_TCP_HOST") + QLatin1Char(':') + qEnvironmentVariable("PGPORT");
    // %3 is used twice: a database lab1 gives dbname=lab1 and user=lab1_lab. The form of arg()
    // with several values replaces them in one pass, so a percent sign inside a value is not
    // expanded again.
    folder->writeFile(serverFileName, QStringLiteral("host=%1 port=%2 dbname=%3 user=%3_lab\n")
                                          .arg(qEnvironmentVariable("LARVENTA_PG_TCP_HOST"),
                                               qEnvironmentVariable("PGPORT"), database)
                                          .toUtf8());
    program = std::make_unique<RunningProgram>();
    {
        // The rule names one role in one database, so it covers the administrator's login and not
        // the lab role. It is meant to last as long as this block: the same login after the
        // closing brace must succeed.
        const TestServerHbaLines cleartext(
            QStringLiteral("host %1 \"%2\" 127.0.0.1/32 password")
                .arg(database, folder->database().accounts()->teacherRole(administrator())));
        logIn(administrator(), QStringLiteral("пароль"));
        // An assertion that stops the test, because errors[0] is read next. This refusal arrives
        // in errors, whereas a wrong password is reported in messages.
        ASSERT_EQ(program->services.errors.size(), 1);
        EXPECT_TRUE(program->services.errors[0].contains(server))
            << program->services.errors[0].toStdString();
        EXPECT_TRUE(program->services.errors[0].contains(QStringLiteral("программа пароль не отправила")));
        EXPECT_TRUE(program->services.messages.isEmpty())
            << program->services.messages.join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(main().N4->isVisible());
    }
    logIn(administrator(), QStringLiteral("пароль"));
    EXPECT_TRUE(main().N4->isVisible()) << "SCRAM over TLS lets the administrator in";
    // Errors were not cleared, so the count of one is the earlier refusal and shows that the
    // second login added none.
    EXPECT_EQ(program->services.errors.size(), 1);
}

// Each level on a lab PC: the moderator changes the bank but not the accounts, the administrator
// changes another's level and password through the users window and deletes an account, and without a
// login the skins window moves the mark.
TEST_F(LabStoreOnPostgreSQLTest, EachLevelWorksOnTheServerWithTheRightsOfItsRole) {
    const QString moderator = moderatorLogin();
    const QString leaving = leavingLogin();
    const std::unique_ptr<Database> check = folder->separateConnection();

    program->trigger(main().N5);
    (*program)->Form6->sComboBox1->setCurrentText(QStringLiteral("Зелёный"));
    program->click((*program)->Form6->sBitBtn2);
    EXPECT_TRUE(program->services.errors.isEmpty())
        << program->services.errors.join(QLatin1Char('\n')).toStdString();
    // The fixture gave the mark 1 to the first skin and none to the second; choosing the second
    // must swap them. In SQL, joining NULL to a string yields NULL, so the expected "Синий|" also
    // requires the removed mark to be an empty string.
    Statement marks =
        check->prepare(QStringLiteral("SELECT skinname || '|' || metka FROM skins ORDER BY id"));
    QStringList marked;
    while (marks.step()) {
        marked << marks.text(0);
    }
    EXPECT_EQ(marked, (QStringList{QStringLiteral("Синий|"), QStringLiteral("Зелёный|1")}))
        << "the lab role moved the mark";
    program->click((*program)->Form6->sBitBtn1);

    logIn(moderator, QStringLiteral("мод"));
    ASSERT_TRUE(main().N3->isVisible()) << program->services.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(main().N4->isVisible()) << "no users window for a moderator";
    {
        // The same kind of edit that the lab role is refused in the first test. The block ends the
        // cursor and the database object before the logout below.
        Database sameSession(databaseFileName);
        TableCursor questions(sameSession, QStringLiteral("test"));
        questions.edit();
        questions.setFieldText(QStringLiteral("otvet"), QStringLiteral("E"));
        EXPECT_NO_THROW(questions.post()) << "the moderator changes the bank";
    }
    program->trigger(main().N13);

    logIn(administrator(), QStringLiteral("пароль"));
    ASSERT_TRUE(main().N4->isVisible());
    program->trigger(main().N4);
    TForm2& users = *(*program)->Form2;
    program->type(users.sEdit1, moderator);
    program->type(users.sEdit2, QStringLiteral("новый"));
    users.sComboBox1->setCurrentText(QStringLiteral("Администратор"));
    // Both clicks act on the login, password and level entered above. Their effect is checked at
    // the end through the new password and the role's membership.
    program->click(users.sBitBtn3);
    program->click(users.sBitBtn6);
    program->type(users.sEdit1, leaving);
    program->click(users.sBitBtn5);
    EXPECT_TRUE(program->services.messages.isEmpty())
        << program->services.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(program->services.errors.isEmpty())
        << program->services.errors.join(QLatin1Char('\n')).toStdString();
    program->click(users.sBitBtn4);
    program->trigger(main().N13);

    // The password is the one the account was created with, so a refusal points to the missing
    // role. For the moderator, the old password must fail and the new one work.
    EXPECT_FALSE(check->accounts()->signIn(leaving, QStringLiteral("уходит")))
        << "the deleted account's role is gone";
    EXPECT_FALSE(check->accounts()->signIn(moderator, QStringLiteral("мод")));
    ASSERT_TRUE(check->accounts()->signIn(moderator, QStringLiteral("новый")));
    program->services.messages.clear();
    logIn(moderator, QStringLiteral("новый"));
    EXPECT_TRUE(main().N4->isVisible()) << "now an administrator";
    // pg_has_role with MEMBER accepts direct and indirect membership. The parameters are the role
    // behind the moderator's login and this database's _admins group, and PostgreSQL writes a true
    // result as t.
    Statement level = check->prepare(QStringLiteral("SELECT pg_has_role(?1, ?2, 'MEMBER')"));
    level.bindText(1, folder->database().accounts()->teacherRole(moderator));
    level.bindText(2, folder->serverConnection().mid(7) + QStringLiteral("_admins"));
    ASSERT_TRUE(level.step());
    EXPECT_EQ(level.text(0), QStringLiteral("t")) << "and so on the server";
}
} // namespace
