/*
 * Checks against a live PostgreSQL server what the lab role, a moderator and an administrator may
 * read and change there; without a test server the tests skip themselves. The fixtures build
 * courses through TestDirectory, whose own connection is the superuser's, and then open further
 * sessions under narrower roles. Some tests go through Database and TableCursor, as the program
 * does, others send bare SQL through RoleSession. Refusals are then checked again in the stored
 * data or by signing in. A course has to be filled before connectAsLabPc, since a Database opened
 * on databaseFileName afterwards has the lab role's rights.
 */
#include "data/Database.h"
#include "data/Errors.h"
#include "data/Sql.h"
#include "data/TableCursor.h"
#include "tests/support/Printers.h"
#include "tests/support/TestDirectory.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace {

// A course on the test server with its roles: the lab role (its password in a password file, as on a
// lab PC) and one teacher. The test's own session is the server's superuser.
class ServerRolesOnPostgreSQLTest : public ::testing::Test {
protected:
    // GTEST_SKIP returns from SetUp and keeps the test body from running, so the bodies may use
    // folder without checking that it holds a value.
    void SetUp() override {
        if (!testServerGiven()) {
            GTEST_SKIP() << "no PostgreSQL test server given: run under scripts/with-postgres.sh";
        }
        folder.emplace(StoreKind::PostgreSQL);
        folder->addLectures({QStringLiteral("Первая")});
        folder->addQuestion(QStringLiteral("Вопрос"));
        folder->addSkin(QStringLiteral("Синий"));
        folder->addUser(teacher(), QStringLiteral("проверка"), QStringLiteral("Администратор"));
        Database& course = folder->database();
        // The role now has a password other than the one addUser was given; the sign-in test types
        // this later one.
        course.accounts()->setAccount(teacher(), QStringLiteral("Пароль учителя"), false);
        // Kept for the refusal test, which looks for this role's name in the error text.
        lab = course.accounts()->labRole();
        // From here a Database opened on databaseFileName has the lab role's rights, while
        // folder->database() stays the superuser's session.
        folder->connectAsLabPc();
    }

    // The part of the connection string after its first seven characters goes in front, so the
    // login is tied to this test's course. It needs folder to be set, so SetUp can call it only
    // after the emplace.
    QString teacher() const { return folder->serverConnection().mid(7) + QStringLiteral("_учитель"); }
    // Edits the record the cursor stands on, which for a newly opened cursor is the first. A
    // refusal comes out as a DatabaseError, so callers put the whole call inside their check.
    static void change(TableCursor& cursor, const QString& field, const QString& text) {
        cursor.edit();
        cursor.setFieldText(field, text);
        cursor.post();
    }

    // Optional because building the course needs the server; SetUp fills it only once it knows
    // there is one.
    std::optional<TestDirectory> folder;
    QString lab;
};

TEST_F(ServerRolesOnPostgreSQLTest, TheLabRoleReadsTheCourseAndMarksSkinsButTheServerRefusesAnyOtherWrite) {
    Database labPc(databaseFileName);
    TableCursor questions(labPc, QStringLiteral("test"));
    EXPECT_EQ(questions.fieldText(QStringLiteral("vopros")), QStringLiteral("Вопрос"));
    TableCursor lectures(labPc, QStringLiteral("lection"));
    EXPECT_EQ(lectures.fieldText(QStringLiteral("lection")), QStringLiteral("Первая"));
    TableCursor skins(labPc, QStringLiteral("skins"));
    // The right is for a single field: metka may be written here, while skinname in the same table
    // is among the refused writes below.
    EXPECT_NO_THROW(change(skins, QStringLiteral("metka"), QStringLiteral("1")));

    struct Refused {
        const char* table;
        const char* field;
    } refused[] = {{"test", "otvet"}, {"lection", "lection"}, {"skins", "skinname"}, {"present", "name"}};
    for (const Refused& r : refused) {
        TableCursor cursor(labPc, QString::fromUtf8(r.table));
        try {
            // An empty table has no record to edit, so an insert is tried there instead. SetUp
            // puts rows in test, lection and skins, which therefore take the other branch.
            if (cursor.isEmpty()) {
                cursor.insert();
                cursor.setFieldText(QString::fromUtf8(r.field), QStringLiteral("x"));
                cursor.post();
            } else {
                change(cursor, QString::fromUtf8(r.field), QStringLiteral("E"));
            }
            // Reached only when nothing was thrown. ADD_FAILURE records the failure without
            // leaving the loop, so the remaining tables are still tried.
            ADD_FAILURE() << r.table << ": the lab role wrote it";
        } catch (const DatabaseError& error) {
            // The wording and the role's name together show that the server refused for want of
            // rights; a DatabaseError for another reason, such as a wrong field name, would not
            // pass.
            EXPECT_TRUE(error.message().contains(QStringLiteral("не разрешает")))
                << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(lab)) << error.message().toStdString();
        }
    }
    TableCursor users(labPc, QStringLiteral("users"));
    // Opening the cursor on users is allowed and stands outside the check; it is reading pass that
    // must throw.
    EXPECT_THROW(users.fieldText(QStringLiteral("pass")), DatabaseError) << "the verifiers stay unread";

    // Read on a fresh connection, so the answer comes from the stored row and not from a record
    // held by one of the cursors above. The refused edit tried to put E in place of A.
    const std::unique_ptr<Database> check = folder->separateConnection();
    Statement answer = check->prepare(QStringLiteral("SELECT otvet FROM test"));
    ASSERT_TRUE(answer.step());
    EXPECT_EQ(answer.text(0), QStringLiteral("A")) << "nothing was changed";
}

TEST_F(ServerRolesOnPostgreSQLTest, ATeachersLoginIsCheckedByTheServerAndOnlyThenChangesTheBank) {
    Database labPc(databaseFileName);
    EXPECT_FALSE(labPc.accounts()->signIn(teacher(), QStringLiteral("неверный пароль")));
    // This is the lab role's real password, the one the RoleSession tests connect with, so the
    // refusal is about who signs in and not about a mistyped password.
    EXPECT_FALSE(labPc.accounts()->signIn(lab, QStringLiteral("lab-secret"))) << "the lab role is no teacher";
    EXPECT_FALSE(labPc.accounts()->signIn(QStringLiteral("nobody_at_all"), QStringLiteral("x")));
    // Neither this PC's default user nor its password file stands in for what the teacher typed.
    EXPECT_FALSE(labPc.accounts()->signIn(QString(), QString()));
    // The password is a real teacher's, but with no login it must not be matched to anybody.
    EXPECT_FALSE(labPc.accounts()->signIn(QString(), QStringLiteral("Пароль учителя")));
    // The line offers the teacher's right password for any host, port and database. libpq could
    // then connect without a typed password, so the empty one below must be turned down before the
    // file can answer for it.
    folder->addPasswordFileLine(
        QStringLiteral("*:*:*:%1:Пароль учителя").arg(folder->database().accounts()->teacherRole(teacher())));
    EXPECT_FALSE(labPc.accounts()->signIn(teacher(), QString()));
    // This one cursor is used before signing in, while signed in and after signing out, which
    // shows that its rights follow the session of labPc at the moment of writing and not at the
    // moment of opening.
    TableCursor questions(labPc, QStringLiteral("test"));
    EXPECT_THROW(change(questions, QStringLiteral("otvet"), QStringLiteral("B")), DatabaseError);

    // An ASSERT, because the writes below mean nothing unless the teacher is signed in.
    ASSERT_TRUE(labPc.accounts()->signIn(teacher(), QStringLiteral("Пароль учителя")));
    change(questions, QStringLiteral("otvet"), QStringLiteral("C"));
    TableCursor users(labPc, QStringLiteral("users"));
    EXPECT_EQ(users.fieldText(QStringLiteral("user")), teacher());
    // C shows that the write went through on the same cursor whose change to B had been refused.
    EXPECT_EQ(questions.fieldText(QStringLiteral("otvet")), QStringLiteral("C"));

    labPc.accounts()->signOut();
    EXPECT_THROW(change(questions, QStringLiteral("otvet"), QStringLiteral("D")), DatabaseError)
        << "after logging out the PC is the lab's again";
}

TEST_F(ServerRolesOnPostgreSQLTest, EachClientHasItsOwnScratchResults) {
    // The cursor lives only for the call, so the counts below come from cursors opened after the
    // rows were written.
    const auto addResult = [](Database& client, int id) {
        TableCursor results(client, QStringLiteral("vremen"));
        results.insert();
        results.setFieldInteger(QStringLiteral("id"), id);
        results.post();
    };
    const std::unique_ptr<Database> first = folder->separateConnection();
    const std::unique_ptr<Database> second = folder->separateConnection();
    // The clients get different numbers of rows, one and two, so a shared table would show up as a
    // count of 3 in both.
    addResult(*first, 1);
    addResult(*second, 2);
    addResult(*second, 3);
    TableCursor firstResults(*first, QStringLiteral("vremen"));
    TableCursor secondResults(*second, QStringLiteral("vremen"));
    EXPECT_EQ(firstResults.recordCount(), 1);
    EXPECT_EQ(firstResults.fieldInteger(QStringLiteral("id")), 1);
    EXPECT_EQ(secondResults.recordCount(), 2);
    Database labPc(databaseFileName);
    // With one row of its own the lab PC must count 1; seeing the other clients' rows as well
    // would make it 4.
    addResult(labPc, 4);
    TableCursor labResults(labPc, QStringLiteral("vremen"));
    EXPECT_EQ(labResults.recordCount(), 1) << "the lab role writes its own rows";
}

// Two courses on one server, each with a teacher named "Учитель": each login is its course's own role,
// with its own password, and deleting one leaves the other.
TEST(TeacherRolesOnPostgreSQLTest, TheSameLoginInTwoCoursesOnOneServerNamesTwoRoles) {
    if (!testServerGiven()) {
        GTEST_SKIP() << "no PostgreSQL test server given: run under scripts/with-postgres.sh";
    }
    const QString login = QStringLiteral("Учитель");
    // Both courses are held at once, so their roles exist side by side on the server while the
    // logins are compared.
    std::vector<std::unique_ptr<TestDirectory>> courses;
    // Course 0 gets the first password and course 1 the second, which is what the indexes below
    // rely on.
    for (const char* password : {"первый пароль", "второй пароль"}) {
        courses.push_back(std::make_unique<TestDirectory>(StoreKind::PostgreSQL));
        courses.back()->database().accounts()->setAccount(login, QString::fromUtf8(password), true);
    }
    // Opens a new connection for each try, so no result depends on a sign-in made before it.
    const auto signsIn = [&](size_t course, const char* password) {
        const std::unique_ptr<Database> session = courses[course]->separateConnection();
        return session->accounts()->signIn(login, QString::fromUtf8(password));
    };
    EXPECT_TRUE(signsIn(0, "первый пароль"));
    // The crossed passwords tell two roles from one: with a shared role the second setAccount
    // would have replaced the first password, and course 0 would accept the second one.
    EXPECT_FALSE(signsIn(0, "второй пароль"));
    EXPECT_TRUE(signsIn(1, "второй пароль"));
    EXPECT_FALSE(signsIn(1, "первый пароль"));
    courses[0]->database().accounts()->dropAccount(login);
    // The password that worked a moment ago now fails, because the role is gone and not because
    // the password changed.
    EXPECT_FALSE(signsIn(0, "первый пароль"));
    EXPECT_TRUE(signsIn(1, "второй пароль")) << "the other course's teacher keeps their role";
}

// What a teacher's or the lab's own session may do on the server, tried as an intruder would from psql:
// one course with an administrator, a moderator and two skins, a second course on the same server.
class ServerRightsOnPostgreSQLTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testServerGiven()) {
            GTEST_SKIP() << "no PostgreSQL test server given: run under scripts/with-postgres.sh";
        }
        other = std::make_unique<TestDirectory>(StoreKind::PostgreSQL);
        // The second course supplies a teacher whose role the first course's sessions try to
        // reach.
        other->addUser(QStringLiteral("Учитель"), QStringLiteral("пароль второго курса"),
                       QStringLiteral("Модератор"));
        course = std::make_unique<TestDirectory>(StoreKind::PostgreSQL);
        course->addUser(QStringLiteral("Админ"), QStringLiteral("пароль админа"),
                        QStringLiteral("Администратор"));
        course->addUser(QStringLiteral("Мод"), QStringLiteral("пароль мода"), QStringLiteral("Модератор"));
        // This skin starts out with the mark, so the lab role's test can see it leave here and
        // arrive at the other skin.
        course->addSkin(QStringLiteral("Синий"), QStringLiteral("1"));
        course->addSkin(QStringLiteral("Зелёный"));
        // The helpers below still work as the superuser after this, since they use
        // course->database().
        course->connectAsLabPc();
    }
    // The result serves both as the database a RoleSession connects to and as the beginning of the
    // course's group names, such as the ones ending in _teachers and _admins.
    static QString name(const TestDirectory& folder) { return folder.serverConnection().mid(7); }
    // Works for a login that has no account yet: the tests get the role name for a new teacher
    // this way before the role is created.
    QString role(const QString& login) const { return course->database().accounts()->teacherRole(login); }
    // For role names used as SQL identifiers, as in GRANT or ALTER ROLE; names with a slash or
    // capitals would not parse bare. Where a function takes the role as text, the tests use single
    // quotes instead.
    QString quoted(const QString& roleName) const { return Sql::quoted(roleName); }
    // A SCRAM verifier as libpq makes one: the administrator's own, read as the superuser.
    QString verifier() {
        // pg_authid is closed to ordinary roles, so this has to run on the superuser's connection.
        Statement stored = course->database().prepare(
            QStringLiteral("SELECT rolpassword FROM pg_authid WHERE rolname = ?1"));
        stored.bindText(1, role(QStringLiteral("Админ")));
        stored.step();
        return stored.text(0);
    }
    // Returns the first field of the rows in query order, as text; a query without rows gives an
    // empty list, and a count comes back as a string such as "0".
    QStringList column(const QString& sql) {
        QStringList values;
        Statement rows = course->database().prepare(sql);
        while (rows.step()) {
            values << rows.text(0);
        }
        return values;
    }

    // One statement and its expected outcome. Zero is not a refusal: the server accepted the
    // statement but no row was touched, as with CREATE TEMPORARY TABLE or an UPDATE that reaches
    // none of the role's rows.
    struct Attempt {
        const char* what;
        QString sql;
        int changed; // rows the server lets it change, or -1 for a refusal
    };
    // Runs the attempts in order in one session, so a later one can build on what an earlier one
    // left. The ASSERT ends only this helper when the session did not connect; the calling test
    // goes on with its own checks.
    void tryEach(RoleSession& session, const std::vector<Attempt>& attempts) {
        ASSERT_TRUE(session.connected());
        for (const Attempt& attempt : attempts) {
            EXPECT_EQ(session.run(attempt.sql), attempt.changed)
                << attempt.what << ": " << attempt.sql.toStdString() << " " << session.state().toStdString();
        }
    }

    std::unique_ptr<TestDirectory> other;
    std::unique_ptr<TestDirectory> course;
};

TEST_F(ServerRightsOnPostgreSQLTest, AnAdministratorTeacherManagesOnlyTheTeachersOfTheirOwnCourse) {
    // Connects directly with the role's server name, past the program's own sign-in, so nothing
    // but the server's rights stands in the way.
    RoleSession administrator(name(*course), role(QStringLiteral("Админ")), QStringLiteral("пароль админа"));
    const QString otherTeacher = other->database().accounts()->teacherRole(QStringLiteral("Учитель"));
    // The single quotes are already included, so the statements below insert this value bare,
    // unlike role names, which they quote themselves.
    const QString scram = QStringLiteral("'%1'").arg(verifier());
    const QString newTeacher = role(QStringLiteral("Новый"));
    // The order matters in two places. The probe table is created before COPY names it, so COPY is
    // refused for running a program and not for a missing table. The new teacher is refused with a
    // plain password, then created with a verifier, and only then dropped; dropping first would
    // find no role.
    tryEach(administrator,
            {
                {"a predefined role for itself",
                 QStringLiteral("GRANT pg_execute_server_program TO CURRENT_USER"), -1},
                {"a scratch table", QStringLiteral("CREATE TEMPORARY TABLE probe (line text)"), 0},
                {"a shell command", QStringLiteral("COPY probe FROM PROGRAM 'id'"), -1},
                {"making roles itself", QStringLiteral("ALTER ROLE CURRENT_USER CREATEROLE"), -1},
                {"another course's teachers",
                 QStringLiteral("GRANT %1 TO CURRENT_USER")
                     .arg(quoted(name(*other) + QStringLiteral("_teachers"))),
                 -1},
                {"another course's teacher's password",
                 QStringLiteral("ALTER ROLE %1 PASSWORD 'взят'").arg(quoted(otherTeacher)), -1},
                {"a role among another course's teachers",
                 QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'x' IN ROLE %2")
                     .arg(quoted(name(*other) + QStringLiteral("/0123456789abcdef")),
                          quoted(name(*other) + QStringLiteral("_teachers"))),
                 -1},
                {"the owner of the account functions",
                 QStringLiteral("SET ROLE %1").arg(quoted(name(*course) + QStringLiteral("_accounts"))), -1},
                {"membership of that owner",
                 QStringLiteral("GRANT %1 TO CURRENT_USER")
                     .arg(quoted(name(*course) + QStringLiteral("_accounts"))),
                 -1},
                {"the function's code",
                 QStringLiteral(
                     "CREATE OR REPLACE FUNCTION larventa_set_account(text, text, boolean) RETURNS void "
                     "LANGUAGE sql AS 'SELECT'"),
                 -1},
                {"the function: another course's teacher",
                 QStringLiteral("SELECT larventa_set_account('%1', %2, false)").arg(otherTeacher, scram), -1},
                {"the function: the superuser",
                 QStringLiteral("SELECT larventa_set_account('postgres', %1, true)").arg(scram), -1},
                {"the function: the lab role",
                 QStringLiteral("SELECT larventa_set_account('%1', %2, false)")
                     .arg(course->database().accounts()->labRole(), scram),
                 -1},
                {"the function: a plain password",
                 QStringLiteral("SELECT larventa_set_account('%1', 'пароль', false)").arg(newTeacher), -1},
                {"the function: a role of its own course",
                 QStringLiteral("SELECT larventa_set_account('%1', %2, false)").arg(newTeacher, scram), 1},
                {"the function: a level",
                 QStringLiteral("SELECT larventa_set_account('%1', %2, true)")
                     .arg(role(QStringLiteral("Мод")), scram),
                 1},
                {"the function: dropping another course's teacher",
                 QStringLiteral("SELECT larventa_drop_account('%1')").arg(otherTeacher), -1},
                {"the function: dropping one of its own course",
                 QStringLiteral("SELECT larventa_drop_account('%1')").arg(newTeacher), 1},
            });
    // The attempts created this role and then dropped it, so an empty result confirms that the
    // drop reached the server's roles.
    EXPECT_TRUE(column(QStringLiteral("SELECT rolname FROM pg_roles WHERE rolname = '%1'").arg(newTeacher))
                    .isEmpty());
    // Lists the groups the moderator's role belongs to. The call with true must have put it in the
    // course's _admins group, since it began as a moderator.
    EXPECT_TRUE(
        column(QStringLiteral("SELECT r.rolname FROM pg_auth_members m JOIN pg_roles r ON r.oid = m.roleid "
                              "JOIN pg_roles u ON u.oid = m.member WHERE u.rolname = '%1'")
                   .arg(role(QStringLiteral("Мод"))))
            .contains(name(*course) + QStringLiteral("_admins")))
        << "an administrator changes levels";
    // Sorted because the query orders by name, and which of the two course names comes first is
    // not fixed.
    QStringList owners{name(*course) + QStringLiteral("_accounts"),
                       name(*other) + QStringLiteral("_accounts")};
    owners.sort();
    // The query covers the whole server, so it holds only while these two courses are the ones
    // present: another course would add its own owner to the list.
    EXPECT_EQ(column(QStringLiteral(
                  "SELECT rolname FROM pg_roles WHERE rolcreaterole AND NOT rolsuper ORDER BY 1")),
              owners)
        << "no teacher's role may make roles; only the owners of the account functions, which log in nowhere";
    EXPECT_EQ(column(QStringLiteral(
                  "SELECT count(*) FROM pg_roles WHERE rolname LIKE '%_accounts' AND rolcanlogin")),
              QStringList{QStringLiteral("0")});
    // Here roleid is the group and member the one inside it, so a zero means that no role was
    // granted an owner's role.
    EXPECT_EQ(
        column(QStringLiteral("SELECT count(*) FROM pg_auth_members m JOIN pg_roles r ON r.oid = m.roleid "
                              "WHERE r.rolname LIKE '%_accounts'")),
        QStringList{QStringLiteral("0")})
        << "nobody may become the accounts' owner";
    // The original password still works, so the attempts to alter, overwrite or drop this teacher
    // changed nothing.
    const std::unique_ptr<Database> second = other->separateConnection();
    EXPECT_TRUE(
        second->accounts()->signIn(QStringLiteral("Учитель"), QStringLiteral("пароль второго курса")));
}

TEST_F(ServerRightsOnPostgreSQLTest, AModeratorChangesOnlyTheirOwnPasswordNeverALevel) {
    RoleSession moderator(name(*course), role(QStringLiteral("Мод")), QStringLiteral("пароль мода"));
    const QString scram = QStringLiteral("'%1'").arg(verifier());
    // The expected numbers show two kinds of limit on users. Writing uroven or the name is refused
    // outright with -1, while pass may be written but only in the moderator's own row: aiming at
    // the administrator gives 0, and aiming at both rows gives 1. The account function likewise
    // accepts their own role with false and refuses it with true.
    tryEach(moderator,
            {
                {"their own level",
                 QStringLiteral("UPDATE users SET uroven = 'Администратор' WHERE \"user\" = 'Мод'"), -1},
                {"their own name",
                 QStringLiteral("UPDATE users SET \"user\" = 'Другой' WHERE \"user\" = 'Мод'"), -1},
                {"the administrator's verifier",
                 QStringLiteral("UPDATE users SET pass = 'x' WHERE \"user\" = 'Админ'"), 0},
                {"every verifier", QStringLiteral("UPDATE users SET pass = 'x'"), 1},
                {"an account of their own making",
                 QStringLiteral(
                     "INSERT INTO users (\"user\", pass, uroven) VALUES ('Новый', 'x', 'Администратор')"),
                 -1},
                {"an account", QStringLiteral("DELETE FROM users WHERE \"user\" = 'Админ'"), -1},
                {"the administrators' group",
                 QStringLiteral("GRANT %1 TO CURRENT_USER")
                     .arg(quoted(name(*course) + QStringLiteral("_admins"))),
                 -1},
                {"the administrator's role's password",
                 QStringLiteral("SELECT larventa_set_account('%1', %2, false)")
                     .arg(role(QStringLiteral("Админ")), scram),
                 -1},
                {"the level of their own role",
                 QStringLiteral("SELECT larventa_set_account('%1', %2, true)")
                     .arg(role(QStringLiteral("Мод")), scram),
                 -1},
                {"a new teacher",
                 QStringLiteral("SELECT larventa_set_account('%1', %2, false)")
                     .arg(role(QStringLiteral("Новый")), scram),
                 -1},
                {"dropping the administrator",
                 QStringLiteral("SELECT larventa_drop_account('%1')").arg(role(QStringLiteral("Админ"))), -1},
                {"their own password",
                 QStringLiteral("SELECT larventa_set_account('%1', %2, false)")
                     .arg(role(QStringLiteral("Мод")), scram),
                 1},
            });
    // Compares the whole table at once: the x landed in the moderator's row alone, no account was
    // added or deleted, and names and levels are as SetUp left them.
    EXPECT_EQ(
        column(QStringLiteral("SELECT \"user\" || '|' || pass || '|' || uroven FROM users ORDER BY id")),
        (QStringList{QStringLiteral("Админ|пароль админа|Администратор"),
                     QStringLiteral("Мод|x|Модератор")}));
    // Signing in tests the role's password on the server, which the users table compared above
    // does not show.
    const std::unique_ptr<Database> session = course->separateConnection();
    EXPECT_TRUE(session->accounts()->signIn(QStringLiteral("Админ"), QStringLiteral("пароль админа")))
        << "the administrator is not locked out";
}

TEST_F(ServerRightsOnPostgreSQLTest, TheLabRoleOnlyMovesTheSkinsMarkAndTheMarkIsEmptyOrOne) {
    RoleSession lab(name(*course), course->database().accounts()->labRole(), QStringLiteral("lab-secret"));
    RoleSession administrator(name(*course), role(QStringLiteral("Админ")), QStringLiteral("пароль админа"));
    // Looked up by the superuser, because the function takes the skin's id and not its name.
    const QString green = column(QStringLiteral("SELECT id FROM skins WHERE skinname = 'Зелёный'")).value(0);
    // The move comes before the call for skin 999, so the final check also shows that naming a
    // missing skin returns 0 rows and leaves the mark where it was instead of clearing it.
    tryEach(lab,
            {
                {"a long mark", QStringLiteral("UPDATE skins SET metka = repeat('x', 1000000)"), -1},
                {"a long mark through the function",
                 QStringLiteral("SELECT larventa_mark_skin(repeat('x', 1000), %1)").arg(green), -1},
                {"a skin's name", QStringLiteral("UPDATE skins SET skinname = 'x'"), -1},
                {"moving the mark", QStringLiteral("SELECT larventa_mark_skin('1', %1)").arg(green), 1},
                {"a skin that is not there", QStringLiteral("SELECT larventa_mark_skin('1', 999)"), 0},
                {"a teacher's role",
                 QStringLiteral("SELECT larventa_set_account('%1', '%2', true)")
                     .arg(role(QStringLiteral("Мод")), verifier()),
                 -1},
                {"dropping a teacher's role",
                 QStringLiteral("SELECT larventa_drop_account('%1')").arg(role(QStringLiteral("Админ"))), -1},
            });
    // Two characters are already too long, and an administrator is held to this as well, so the
    // limit does not hang on the lab role's rights.
    tryEach(administrator,
            {{"a long mark by a teacher", QStringLiteral("UPDATE skins SET metka = 'xx'"), -1}});
    // The mark has moved from the first skin to the second. The first now holds an empty string
    // and not NULL, since joining NULL with || would make the whole value NULL.
    EXPECT_EQ(column(QStringLiteral("SELECT skinname || '|' || metka FROM skins ORDER BY id")),
              (QStringList{QStringLiteral("Синий|"), QStringLiteral("Зелёный|1")}));
}

TEST_F(ServerRightsOnPostgreSQLTest, TheLabRoleSeesNoLoginAmongTheServersRoles) {
    RoleSession lab(name(*course), course->database().accounts()->labRole(), QStringLiteral("lab-secret"));
    ASSERT_TRUE(lab.connected());
    // pg_roles can be read by any role and covers the whole server, so the names themselves must
    // not give a login away.
    const QStringList roles = lab.rows(QStringLiteral("SELECT rolname FROM pg_roles"));
    // Makes sure the list really contains a teacher's role; with an empty list the loop below
    // would pass without checking anything.
    ASSERT_TRUE(roles.contains(role(QStringLiteral("Админ"))));
    // The third login belongs to the other course, whose roles show up in the same list.
    for (const QString& login : {QStringLiteral("Админ"), QStringLiteral("Мод"), QStringLiteral("Учитель")}) {
        for (const QString& seen : roles) {
            EXPECT_FALSE(seen.contains(login)) << seen.toStdString();
        }
    }
    // Teachers' roles have a slash in their names, so this counts teachers who may create roles.
    // Such a flag is visible to the lab role and would point out the administrators.
    EXPECT_EQ(
        lab.rows(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolcreaterole AND rolname LIKE '%/%'")),
        QStringList{QStringLiteral("0")})
        << "no administrator is marked";
}

} // namespace
