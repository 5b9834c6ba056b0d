/*
 * Checks what the server itself lets each PostgreSQL role do in a course. The fixture builds a
 * course with a lab role and one teacher from the superuser's session, then switches the
 * connection so that a Database a test opens on databaseFileName comes in as the lab role. signIn
 * and signOut then change what that same Database may do, and cursors opened on it earlier follow.
 * The last test needs no fixture: it sets up two courses and compares their teachers' logins.
 */
#include "data/Database.h"
#include "data/Errors.h"
#include "data/TableCursor.h"
#include "support/TestDirectory.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace {

// A course on the test server with its roles: the lab role (its password in a password file, as on a
// lab PC) and one teacher. The test's own session is the server's superuser.
class ServerRolesOnPostgreSQLTest : public ::testing::Test {
protected:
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
        course.setAccount(teacher(), QStringLiteral("Пароль учителя"), false);
        lab = course.labRole();
        // Comes last: the steps above need the superuser's session, and a Database opened from
        // here on with databaseFileName connects as the lab role.
        folder->connectAsLabPc();
    }

    // Built from the connection text without its first 7 characters, which the role names below
    // use as the database's name, so the teacher's login follows the test database.
    QString teacher() const { return folder->serverConnection().mid(7) + QStringLiteral("_учитель"); }
    static void change(TableCursor& cursor, const QString& field, const QString& text) {
        cursor.edit();
        cursor.setFieldText(field, text);
        cursor.post();
    }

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
    EXPECT_NO_THROW(change(skins, QStringLiteral("metka"), QStringLiteral("1")));

    // skins appears here with skinname although its metka was written above: the right to write
    // that table goes by field, not by the whole table.
    struct Refused {
        const char* table;
        const char* field;
    } refused[] = {{"test", "otvet"}, {"lection", "lection"}, {"skins", "skinname"}, {"present", "name"}};
    for (const Refused& r : refused) {
        TableCursor cursor(labPc, QString::fromUtf8(r.table));
        try {
            // An empty table has no record to edit, so the write is tried as an insert there;
            // either way the failure after it is reached only when the server let the write
            // through.
            if (cursor.isEmpty()) {
                cursor.insert();
                cursor.setFieldText(QString::fromUtf8(r.field), QStringLiteral("x"));
                cursor.post();
            } else {
                change(cursor, QString::fromUtf8(r.field), QStringLiteral("E"));
            }
            ADD_FAILURE() << r.table << ": the lab role wrote it";
        } catch (const DatabaseError& error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("не разрешает")))
                << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(lab)) << error.message().toStdString();
        }
    }
    // Opening the cursor is outside the EXPECT_THROW and has to work; it is reading pass that is
    // refused.
    TableCursor users(labPc, QStringLiteral("users"));
    EXPECT_THROW(users.fieldText(QStringLiteral("pass")), DatabaseError) << "the verifiers stay unread";

    const std::unique_ptr<Database> check = folder->separateConnection();
    Statement answer = check->prepare(QStringLiteral("SELECT otvet FROM test"));
    ASSERT_TRUE(answer.step());
    EXPECT_EQ(answer.text(0), QStringLiteral("A")) << "nothing was changed";
}

TEST_F(ServerRolesOnPostgreSQLTest, ATeachersLoginIsCheckedByTheServerAndOnlyThenChangesTheBank) {
    Database labPc(databaseFileName);
    EXPECT_FALSE(labPc.signIn(teacher(), QStringLiteral("неверный пароль")));
    EXPECT_FALSE(labPc.signIn(lab, QStringLiteral("lab-secret"))) << "the lab role is no teacher";
    EXPECT_FALSE(labPc.signIn(QStringLiteral("nobody_at_all"), QStringLiteral("x")));
    // Neither this PC's default user nor its password file stands in for what the teacher typed.
    EXPECT_FALSE(labPc.signIn(QString(), QString()));
    EXPECT_FALSE(labPc.signIn(QString(), QStringLiteral("Пароль учителя")));
    // The teacher's server role is the database's name, a slash and the login.
    folder->addPasswordFileLine(
        QStringLiteral("*:*:*:%1/%2:Пароль учителя").arg(folder->serverConnection().mid(7), teacher()));
    // The password file now holds the teacher's right password, and libpq would take it from there
    // when none is given; an empty password has to fail all the same.
    EXPECT_FALSE(labPc.signIn(teacher(), QString()));
    // Opened before the sign-in and used to the end: the same cursor is refused as the lab role,
    // writes as the teacher and is refused again after signOut.
    TableCursor questions(labPc, QStringLiteral("test"));
    EXPECT_THROW(change(questions, QStringLiteral("otvet"), QStringLiteral("B")), DatabaseError);

    ASSERT_TRUE(labPc.signIn(teacher(), QStringLiteral("Пароль учителя")));
    change(questions, QStringLiteral("otvet"), QStringLiteral("C"));
    TableCursor users(labPc, QStringLiteral("users"));
    EXPECT_EQ(users.fieldText(QStringLiteral("user")), teacher());
    EXPECT_EQ(questions.fieldText(QStringLiteral("otvet")), QStringLiteral("C"));

    labPc.signOut();
    EXPECT_THROW(change(questions, QStringLiteral("otvet"), QStringLiteral("D")), DatabaseError)
        << "after logging out the PC is the lab's again";
}

TEST_F(ServerRolesOnPostgreSQLTest, EachClientHasItsOwnScratchResults) {
    const auto addResult = [](Database& client, int id) {
        TableCursor results(client, QStringLiteral("vremen"));
        results.insert();
        results.setFieldInteger(QStringLiteral("id"), id);
        results.post();
    };
    const std::unique_ptr<Database> first = folder->separateConnection();
    const std::unique_ptr<Database> second = folder->separateConnection();
    addResult(*first, 1);
    addResult(*second, 2);
    addResult(*second, 3);
    // Both sessions wrote to a table of the same name, yet the first sees 1 row and the second 2,
    // not 3 each.
    TableCursor firstResults(*first, QStringLiteral("vremen"));
    TableCursor secondResults(*second, QStringLiteral("vremen"));
    EXPECT_EQ(firstResults.recordCount(), 1);
    EXPECT_EQ(firstResults.fieldInteger(QStringLiteral("id")), 1);
    EXPECT_EQ(secondResults.recordCount(), 2);
    Database labPc(databaseFileName);
    addResult(labPc, 4);
    TableCursor labResults(labPc, QStringLiteral("vremen"));
    // 1, not 4: the three rows added above belong to the other sessions.
    EXPECT_EQ(labResults.recordCount(), 1) << "the lab role writes its own rows";
}

// Two courses on one server, each with a teacher named "Учитель": each login is its course's own role,
// with its own password, and deleting one leaves the other.
TEST(TeacherRolesOnPostgreSQLTest, TheSameLoginInTwoCoursesOnOneServerNamesTwoRoles) {
    if (!testServerGiven()) {
        GTEST_SKIP() << "no PostgreSQL test server given: run under scripts/with-postgres.sh";
    }
    const QString login = QStringLiteral("Учитель");
    std::vector<std::unique_ptr<TestDirectory>> courses;
    for (const char* password : {"первый пароль", "второй пароль"}) {
        courses.push_back(std::make_unique<TestDirectory>(StoreKind::PostgreSQL));
        courses.back()->database().setAccount(login, QString::fromUtf8(password), true);
    }
    // Opens a new session for each try, so a login that succeeded cannot carry over to the next
    // one.
    const auto signsIn = [&](size_t course, const char* password) {
        const std::unique_ptr<Database> session = courses[course]->separateConnection();
        return session->signIn(login, QString::fromUtf8(password));
    };
    EXPECT_TRUE(signsIn(0, "первый пароль"));
    EXPECT_FALSE(signsIn(0, "второй пароль"));
    EXPECT_TRUE(signsIn(1, "второй пароль"));
    EXPECT_FALSE(signsIn(1, "первый пароль"));
    // Dropped through course 0 only; the login is the same text in both, so course 1 still signing
    // in shows that the role belongs to one course.
    courses[0]->database().dropAccount(login);
    EXPECT_FALSE(signsIn(0, "первый пароль"));
    EXPECT_TRUE(signsIn(1, "второй пароль")) << "the other course's teacher keeps their role";
}

} // namespace
