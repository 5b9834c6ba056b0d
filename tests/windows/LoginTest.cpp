/*
 * Checks which accounts can log in and what the main window shows before, during and after a
 * login. SetUp seeds three accounts and starts the program; logIn() goes through the menu and the
 * login window, and state() condenses the menu and the level panel into one text that is compared
 * whole. Logging out through N13 must bring back exactly atStart, which lets one test try several
 * accounts in turn. Tests that need other rows or a skin change the directory and start the
 * program anew.
 */
#include "data/PasswordVerifier.h"
#include "platform/ui/Controls.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/TestDirectory.h"
#include "windows/Unit1.h"
#include "windows/Unit12.h"
#include "windows/Unit13.h"
#include "windows/Unit2.h"
#include "windows/Unit3.h"
#include "windows/Unit5.h"
#include "windows/Unit7.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Three teachers: an administrator with a plain password from an old database, a moderator with an
// Argon2id verifier, and an account of a level the program does not know.
class LoginTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.addUser(QStringLiteral("admin"), QStringLiteral("secret"), QStringLiteral("Администратор"));
        folder.addUser(QStringLiteral("Ирина"),
                       PasswordVerifier::make(QStringLiteral("пароль 2"), PasswordVerifier::Cost::Minimal),
                       QStringLiteral("Модератор"), QStringLiteral("пароль 2"));
        folder.addUser(QStringLiteral("method"), QStringLiteral("m"), QStringLiteral("Методист"));
        program = std::make_unique<RunningProgram>();
    }
    TForm1& main() { return *(*program)->Form1; }
    TForm3& login() { return *(*program)->Form3; }

    // Makes no check of its own: the caller looks at state() and the messages. N12 is hidden while
    // someone is logged in, so a test that goes through several successful logins logs out with
    // N13 in between.
    void logIn(const QString& name, const QString& password) {
        program->trigger(main().N12);
        program->type(login().sEdit1, name);
        program->type(login().sEdit2, password);
        program->pressKey(login().sEdit2, Qt::Key_Return);
    }
    // What the administration menu and the level panel show: the items in menu order, "+" for a
    // visible one, then the panel's text.
    QString state() {
        QString shown;
        // The order is the menu's and not the numbers': N8 comes before N6. Each expected text
        // depends on it, so an item added here shifts the signs in all of them.
        for (QAction* item :
             {main().N3, main().N4, main().N5, main().N8, main().N6, main().N12, main().N13}) {
            shown += item->isVisible() ? QLatin1Char('+') : QLatin1Char('-');
        }
        return shown + QLatin1Char(' ') + main().StatusBar1->panelText(1);
    }

    // Declared before program, so the directory is removed only after the program has been
    // destroyed.
    TestDirectory folder;
    std::unique_ptr<RunningProgram> program;
};

// Only the third and sixth signs are plus: without a login the menu offers the skins and the login
// itself.
const QString atStart = QStringLiteral("--+--+- Пользователь");

TEST_F(LoginTest, TheMenuFollowsTheLevelOfTheAccountAndLogoutRestoresIt) {
    // The administrator's row differs from the other two in its second sign, the users item. A
    // level the program does not know gets the same menu as a moderator, and the panel shows its
    // name as stored.
    struct Case {
        const char* name;
        const char* password;
        const char* loggedIn;
    } cases[] = {
        //            Лекции Пользователи Скины Копия Тестер Войти Выйти
        {"admin", "secret", "+++++-+ Администратор"},
        {"Ирина", "пароль 2", "+-+++-+ Модератор"},
        {"method", "m", "+-+++-+ Методист"},
    };
    EXPECT_EQ(state(), atStart);
    for (const Case& c : cases) {
        logIn(QString::fromUtf8(c.name), QString::fromUtf8(c.password));
        EXPECT_EQ(state(), QString::fromUtf8(c.loggedIn)) << c.name;
        EXPECT_FALSE(login().isVisible());
        EXPECT_TRUE(program->services.messages.isEmpty())
            << c.name << ": " << program->services.messages.join(QLatin1Char('\n')).toStdString();
        program->trigger(main().N13);
        EXPECT_EQ(state(), atStart) << "after logging out " << c.name;
    }
    // These items are not part of state(); they must be visible without a login too, so they are
    // checked after the last logout.
    for (QAction* always : {main().N7, main().N10, main().N11, main().N15, main().N16}) {
        EXPECT_TRUE(always->isVisible()) << always->text().toStdString();
    }
}

TEST_F(LoginTest, LogoutClosesTheTeachersWindowsAsTheirOwnCloseDoes) {
    logIn(QStringLiteral("admin"), QStringLiteral("secret"));
    TForm2& users = *(*program)->Form2;
    program->trigger(main().N4);
    // Adds an account so that the users window has a change to report. The last check of this test
    // needs it: the prompt to make a copy appears because of this change.
    users.sEdit1->setText(QStringLiteral("ученик"));
    users.sEdit2->setText(QStringLiteral("пароль"));
    users.sComboBox1->setCurrentText(QStringLiteral("Модератор"));
    program->click(users.sBitBtn2);
    program->trigger(main().N3);
    program->trigger(main().N6);
    program->click((*program)->Form13->sBitBtn6);
    const std::vector<Form*> teachers = {&users, (*program)->Form5, (*program)->Form13, (*program)->Form12};
    // Each window must be open before the logout; otherwise the checks that it is closed would
    // also pass for a window that never opened.
    for (Form* window : teachers) {
        ASSERT_TRUE(window->isVisible()) << window->objectName().toStdString();
    }
    program->trigger(main().N13);
    for (Form* window : teachers) {
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
    }
    EXPECT_EQ(state(), atStart);
    EXPECT_TRUE((*program)->Form7->isVisible())
        << "the users window's change offers the copy, as its close does";
}

TEST_F(LoginTest, AWrongNameOrPasswordGetsOneMessageAndChangesNothing) {
    // Each row is wrong in one respect where it can be: "secret" is a real password, so "guest"
    // fails on the name alone, and "пароль" is the right password of "Ирина" cut short.
    struct Case {
        const char* what;
        const char* name;
        const char* password;
    } cases[] = {
        {"unknown name", "guest", "secret"},
        {"name in another letter case", "Admin", "secret"},
        {"plain password in another letter case", "admin", "Secret"},
        {"verifier with a wrong password", "Ирина", "пароль"},
        {"no password against a verifier", "Ирина", ""},
        {"empty name", "", ""},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that equality with a list of one shows that this login gave
        // exactly one message.
        program->services.messages.clear();
        logIn(QString::fromUtf8(c.name), QString::fromUtf8(c.password));
        EXPECT_EQ(program->services.messages,
                  QStringList{QStringLiteral("Не верный пользователь или пароль!")})
            << c.what;
        EXPECT_EQ(state(), atStart) << c.what;
        EXPECT_FALSE(login().isVisible()) << "the login window closed before the check: " << c.what;
    }
}

TEST_F(LoginTest, AnAccountWithoutAPasswordCannotLogInAndTheMessageNamesTheCommand) {
    // An absent password can be stored as an empty string or as NULL, and both must be refused.
    folder.execute(QStringLiteral("INSERT INTO users (\"user\", pass, uroven) VALUES ('пусто', '', "
                                  "'Администратор'), ('ничего', NULL, 'Модератор')"));
    // The program from SetUp was started before these rows existed, so it is replaced by one that
    // starts with them.
    program.reset();
    program = std::make_unique<RunningProgram>();
    for (const char* name : {"пусто", "ничего"}) {
        // The empty input is the telling one: compared directly, it would equal the empty stored
        // password and let the user in.
        for (const char* typed : {"", "x"}) {
            program->services.messages.clear();
            logIn(QString::fromUtf8(name), QString::fromUtf8(typed));
            ASSERT_EQ(program->services.messages.size(), 1) << name << " " << typed;
            const QString& message = program->services.messages[0];
            EXPECT_EQ(state(), atStart) << name << " " << typed;
            // On a server the server checks the login first, and such an account has no role there.
            if (suiteStore() == StoreKind::PostgreSQL) {
                EXPECT_EQ(message, QStringLiteral("Не верный пользователь или пароль!"));
                continue;
            }
            EXPECT_TRUE(message.contains(QStringLiteral("нет пароля"))) << message.toStdString();
            EXPECT_TRUE(message.contains(QStringLiteral("larventa-setup passwd"))) << message.toStdString();
        }
    }
}

TEST_F(LoginTest, AnEmptyUsersTableRefusesEveryLogin) {
    // The program is stopped before the rows go, so the new one starts on a table that is already
    // empty.
    program.reset();
    folder.execute(QStringLiteral("DELETE FROM users"));
    program = std::make_unique<RunningProgram>();
    logIn(QStringLiteral("admin"), QStringLiteral("secret"));
    EXPECT_EQ(program->services.messages, QStringList{QStringLiteral("Не верный пользователь или пароль!")});
    EXPECT_EQ(state(), atStart);
}

// Its controls and their tab order: ControlTablesTest.
TEST_F(LoginTest, TheLoginWindowHidesThePassword) {
    program->trigger(main().N12);
    TForm3& window = login();
    EXPECT_TRUE(window.isActive());
    EXPECT_EQ(QApplication::focusWidget(), window.sEdit1) << "the name is typed first";
    program->type(window.sEdit2, QStringLiteral("пароль"));
    // displayText() is what the edit shows, while text() would return the password itself. Six
    // characters typed give six stars.
    EXPECT_EQ(window.sEdit2->displayText(), QStringLiteral("******"));
}

TEST_F(LoginTest, ThePasswordShowsAsStarsUnderASkinToo) {
    program.reset();
    QFile birch(QStringLiteral(LARVENTA_SKINS "/Birch.qss"));
    ASSERT_TRUE(birch.open(QIODevice::ReadOnly));
    folder.addSkin(QStringLiteral("Birch"), QStringLiteral("1"), birch.readAll());
    program = std::make_unique<RunningProgram>();
    // Shows that the skin was applied at the start; without a style sheet the rest would only
    // repeat the test above.
    ASSERT_FALSE(qApp->styleSheet().isEmpty());
    program->trigger(main().N12);
    program->type(login().sEdit2, QStringLiteral("secret"));
    EXPECT_EQ(login().sEdit2->displayText(), QStringLiteral("******"));
    // A skin chosen later, in the skins window, keeps the stars as well.
    qApp->setStyleSheet(QStringLiteral("QLineEdit { color: #123456; }"));
    RunningProgram::settle();
    EXPECT_EQ(login().sEdit2->displayText(), QStringLiteral("******"));
    // The style sheet belongs to the application and outlives the program, so it is cleared here,
    // or later tests in the same process would run under it.
    program.reset();
    qApp->setStyleSheet(QString());
}

TEST_F(LoginTest, EnterInEitherEditPressesOk) {
    for (bool inName : {true, false}) {
        program->trigger(main().N12);
        program->type(login().sEdit1, QStringLiteral("admin"));
        program->type(login().sEdit2, QStringLiteral("secret"));
        program->pressKey(inName ? login().sEdit1 : login().sEdit2, Qt::Key_Return);
        EXPECT_EQ(main().StatusBar1->panelText(1), QStringLiteral("Администратор")) << inName;
        // Logs out so that the second pass can log in again from the other edit.
        program->trigger(main().N13);
    }
}

TEST_F(LoginTest, CloseAndEscChangeNothingAndLoginStartsWithEmptyEdits) {
    for (bool byEsc : {false, true}) {
        program->trigger(main().N12);
        program->type(login().sEdit1, QStringLiteral("admin"));
        program->type(login().sEdit2, QStringLiteral("secret"));
        if (byEsc) {
            program->pressKey(login().sEdit2, Qt::Key_Escape);
        } else {
            program->click(login().sBitBtn1);
        }
        EXPECT_FALSE(login().isVisible()) << byEsc;
        EXPECT_EQ(state(), atStart) << byEsc;
        EXPECT_TRUE(program->services.messages.isEmpty()) << byEsc;
        // Opened a second time to see that what was typed before closing is not offered again,
        // neither the name nor the password.
        program->trigger(main().N12);
        EXPECT_TRUE(login().sEdit1->text().isEmpty()) << byEsc;
        EXPECT_TRUE(login().sEdit2->text().isEmpty()) << byEsc;
        program->click(login().sBitBtn1);
    }
}

TEST_F(LoginTest, TheTypedPasswordDoesNotStayInTheHiddenWindow) {
    logIn(QStringLiteral("admin"), QStringLiteral("wrong"));
    // The window is only hidden, so its edits keep their text until something clears them. The
    // password must go after a failed login and after a successful one; the name stays until the
    // window is next opened.
    EXPECT_TRUE(login().sEdit2->text().isEmpty());
    logIn(QStringLiteral("admin"), QStringLiteral("secret"));
    EXPECT_TRUE(login().sEdit2->text().isEmpty());
    EXPECT_EQ(login().sEdit1->text(), QStringLiteral("admin"));
}

TEST_F(LoginTest, TheLoginMovesTheUsersCursorToTheAccount) {
    logIn(QStringLiteral("Ирина"), QStringLiteral("пароль 2"));
    // "Ирина" is neither the first nor the last account added, so a cursor left at either end of
    // the table would show another name.
    EXPECT_EQ((*program)->Form2->ADOTable1.fieldText(QStringLiteral("user")), QStringLiteral("Ирина"));
}

} // namespace
