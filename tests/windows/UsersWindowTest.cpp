/*
 * Works the accounts window as an administrator does, filling its edits and pressing its buttons,
 * and then compares what the window shows with what the users table holds. Accounts go into the
 * test folder first; open() then starts the program and brings the window up. Table contents are
 * read straight from the database, while logins are tried through the window's own cursor, so a
 * stale cursor shows up as a difference. Messages, errors and started programs are collected by
 * RecordingServices, and they pile up until a test clears them.
 */
#include "data/PasswordVerifier.h"
#include "data/Sql.h"
#include "platform/ui/Controls.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/TestDirectory.h"
#include "windows/Unit1.h"
#include "windows/Unit2.h"
#include "windows/Unit4.h"
#include "windows/Unit7.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString administrator = QStringLiteral("Администратор");
const QString moderator = QStringLiteral("Модератор");
const QString emptyFields = QStringLiteral("Некоторые поля не были заполнены!");
const QString alreadyThere = QStringLiteral("Такой пользователь уже существует!");
const QString noSuchUser = QStringLiteral("Пользователя не существует!");

// One row of the users table, copied out so that it outlives the statement. The pass field holds
// what the column holds, which after a save in the window is a verifier and not the typed
// password.
struct StoredAccount {
    qint64 id;
    QString login;
    QString pass;
    QString level;
};

std::vector<StoredAccount> storedAccounts(TestDirectory& folder) {
    std::vector<StoredAccount> accounts;
    // The column name is quoted because user is a reserved word in PostgreSQL, where the bare word
    // means the current role. Sorting by id lets tests index accounts in the order they were
    // added.
    Statement rows =
        folder.database().prepare(QStringLiteral("SELECT id, \"user\", pass, uroven FROM users ORDER BY id"));
    while (rows.step()) {
        accounts.push_back({rows.integer(0), rows.text(1), rows.text(2), rows.text(3)});
    }
    return accounts;
}

// Gives one text per account, such as "Петров|Модератор", so a whole table can be compared in one
// check. Passwords are left out, since they have to be checked through PasswordVerifier.
QStringList storedLogins(TestDirectory& folder) {
    QStringList logins;
    for (const StoredAccount& account : storedAccounts(folder)) {
        logins << account.login + QLatin1Char('|') + account.level;
    }
    return logins;
}

// The login as it reads the users cursor: the first account of that name, its name compared again
// exactly, the typed password checked against the stored verifier.
bool logsIn(Program& program, const QString& login, const QString& password) {
    // This is the window's cursor and not a separate query, so a successful locate also moves the
    // window's current account. That matters to a test that goes on to rename without a number
    // shown.
    TableCursor& users = program.Form2->ADOTable1;
    if (!users.locate(QStringLiteral("user"), login) || users.fieldText(QStringLiteral("user")) != login) {
        return false;
    }
    return PasswordVerifier::check(users.fieldText(QStringLiteral("pass")), password);
}

// The users window opened from the main window, as an administrator opens it.
class UsersWindowTest : public ::testing::Test {
protected:
    // Not part of SetUp, because each test first adds the accounts the window is to list. The
    // ASSERT here ends only this helper; the test that called it carries on after a failure.
    void open() {
        program = std::make_unique<RunningProgram>();
        (*program).trigger((*program)->Form1->N4);
        ASSERT_TRUE(users().isActive());
    }
    TForm2& users() { return *(*program)->Form2; }
    RecordingServices& services() { return program->services; }

    // Leaves sEdit4 alone, so the number of an account selected earlier stays on show. That number
    // decides which account sBitBtn3 renames when the name is new.
    void fill(const QString& login, const QString& password, const QString& level) {
        users().sEdit1->setText(login);
        users().sEdit2->setText(password);
        // On an editable box this accepts any text, including a level that is not among the
        // entries, such as "Лаборант".
        users().sComboBox1->setCurrentText(level);
    }
    void press(QPushButton* button) { program->click(button); }
    // Moves the selection up from the entry below with the arrow key, as a user does.
    void selectEntryAbove(int index) {
        ListBox& list = *users().ListBox1;
        list.setFocus();
        // The selection starts one entry lower, so that the key press makes the change being
        // tested: for index 0 it starts at 1 and Up lands on 0. An entry below the wanted one must
        // exist, so the last entry cannot be reached this way.
        list.setItemIndex(index + 1);
        QTest::keyClick(&list, Qt::Key_Up);
        RunningProgram::settle();
    }
    void clickEntry(int index) {
        ListBox& list = *users().ListBox1;
        // The rectangle is in viewport coordinates, which is why the click goes to the viewport
        // and not to the list itself.
        const QRect place = list.visualItemRect(list.item(index));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, place.center());
        RunningProgram::settle();
    }
    // The window keeps its number of changes as the text of this label, so tests compare strings
    // such as "1".
    QString counter() { return users().Label1->text(); }

    // Declared before the program and therefore destroyed after it, so the windows are gone before
    // their folder is.
    TestDirectory folder;
    std::unique_ptr<RunningProgram> program;
};

TEST_F(UsersWindowTest, StartsWithNothingChosenAndTheTwoLevelsOffered) {
    open();
    TForm2& window = users();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Пользователи"));
    // No level is preselected, so an account cannot be added until one is chosen or typed.
    EXPECT_EQ(window.sComboBox1->currentIndex(), -1);
    EXPECT_EQ(window.sComboBox1->currentText(), QString());
    EXPECT_EQ(window.sComboBox1->count(), 2);
    EXPECT_EQ(window.sComboBox1->itemText(0), administrator);
    EXPECT_EQ(window.sComboBox1->itemText(1), moderator);
    EXPECT_EQ(counter(), QStringLiteral("0"));
    // The labels, edits and tab order: ControlTablesTest.
}

// With no account the counting rule still counts one, and the list gets one empty entry.
struct CountCase {
    // The logins are stored in this order and listed gives the entries expected for them. The
    // label is a UTF-8 literal, converted where it is compared.
    QStringList logins;
    QStringList listed;
    const char* label;
};

class CountLabelTest : public UsersWindowTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CountLabelTest, ListsTheNamesInStoredOrderAndCountsThem) {
    for (const QString& login : GetParam().logins) {
        folder.addUser(login, QStringLiteral("x"), moderator);
    }
    open();
    EXPECT_EQ(RunningProgram::entries(users().ListBox1), GetParam().listed);
    EXPECT_EQ(users().sLabelFX4->text(), QString::fromUtf8(GetParam().label));
    // Filling the list selects nothing, so the edits are not filled from an account nobody chose.
    EXPECT_EQ(users().ListBox1->itemIndex(), -1);
}

// The label reads 1 both for an empty table and for a single account, so only the listed entries
// tell the first two cases apart. The third case is in neither alphabetical nor letter-case order,
// so a sorted list would fail it.
INSTANTIATE_TEST_SUITE_P(
    Accounts, CountLabelTest,
    ::testing::Values(CountCase{{}, {QString()}, "В базе 1 пользователей"},
                      CountCase{
                          {QStringLiteral("Иванова")}, {QStringLiteral("Иванова")}, "В базе 1 пользователей"},
                      CountCase{{QStringLiteral("Петров"), QStringLiteral("admin"), QStringLiteral("Анна")},
                                {QStringLiteral("Петров"), QStringLiteral("admin"), QStringLiteral("Анна")},
                                "В базе 3 пользователей"}));

// Each of the three fields is required; blanks fill a field. A refused press writes nothing and is
// not counted as a change.
struct EmptyFieldCase {
    // Texts are UTF-8 literals, and "" stands for a field left empty. The refused flag applies to
    // both buttons, adding and changing alike.
    const char* login;
    const char* password;
    const char* level;
    bool refused;
};

class EmptyFieldTest : public UsersWindowTest, public ::testing::WithParamInterface<EmptyFieldCase> {};

TEST_P(EmptyFieldTest, AddAndChangeRefuseAnEmptyNamePasswordOrLevel) {
    folder.addUser(QStringLiteral("admin"), QStringLiteral("old"), administrator);
    open();
    const EmptyFieldCase& fields = GetParam();
    // The order matters for the accepted case: the first press adds an account named with one
    // blank, and the second finds that account and changes it. The counter goes from 0 to 1 and
    // then to 2.
    for (QPushButton* button : {users().sBitBtn2, users().sBitBtn3}) {
        // Messages pile up between presses; without clearing, the second button's exact comparison
        // would also see the first one's message.
        services().messages.clear();
        fill(QString::fromUtf8(fields.login), QString::fromUtf8(fields.password),
             QString::fromUtf8(fields.level));
        const auto before = storedLogins(folder);
        const QString counterBefore = counter();
        press(button);
        if (fields.refused) {
            EXPECT_EQ(services().messages, QStringList{emptyFields}) << button->text().toStdString();
            EXPECT_EQ(storedLogins(folder), before);
            EXPECT_EQ(counter(), counterBefore);
        } else {
            // Only the message about empty fields is ruled out here; what else the press may
            // report is not part of this test.
            EXPECT_FALSE(services().messages.contains(emptyFields)) << button->text().toStdString();
            EXPECT_EQ(counter(), QString::number(counterBefore.toInt() + 1));
        }
    }
}

// The first case leaves everything empty and the next three leave out one field each, so dropping
// the check of any single field fails on its own row.
INSTANTIATE_TEST_SUITE_P(Fields, EmptyFieldTest,
                         ::testing::Values(EmptyFieldCase{"", "", "", true},
                                           EmptyFieldCase{"", "пароль", "Модератор", true},
                                           EmptyFieldCase{"Сидоров", "", "Модератор", true},
                                           EmptyFieldCase{"Сидоров", "пароль", "", true},
                                           EmptyFieldCase{" ", " ", " ", false}));

TEST_F(UsersWindowTest, SelectingAnAccountShowsNameLevelAndNumberButNeverThePassword) {
    folder.addUser(QStringLiteral("admin"), QStringLiteral("секрет"), administrator);
    folder.addUser(QStringLiteral("Петров"), QStringLiteral("пароль"), moderator);
    open();
    // Text left over from before must go when an account is selected; otherwise the next change
    // would give that account a password typed for something else.
    users().sEdit2->setText(QStringLiteral("набрано раньше"));
    clickEntry(1);
    EXPECT_EQ(users().sEdit1->text(), QStringLiteral("Петров"));
    EXPECT_EQ(users().sComboBox1->currentText(), moderator);
    // Numbers start at 1 and list entries at 0, so entry 1 shows number 2.
    EXPECT_EQ(users().sEdit4->text(), QStringLiteral("2"));
    EXPECT_EQ(users().sEdit2->text(), QString());
    selectEntryAbove(0);
    EXPECT_EQ(users().sEdit1->text(), QStringLiteral("admin")) << "the keyboard selects too";
    EXPECT_EQ(users().sEdit4->text(), QStringLiteral("1"));

    // Selecting filled the name and the level but emptied the password, so this press stops at the
    // check for empty fields and is not counted.
    press(users().sBitBtn3);
    EXPECT_EQ(services().messages, QStringList{emptyFields}) << "a change needs the password typed again";
    EXPECT_EQ(counter(), QStringLiteral("0"));
}

TEST_F(UsersWindowTest, AnAccountWithoutAPasswordIsPointedOutAndGetsOneOnChange) {
    folder.addUser(QStringLiteral("admin"), QStringLiteral("секрет"), administrator);
    // Stored with an empty pass column, the state the window has to point out.
    folder.addUser(QStringLiteral("старый"), QString(), moderator);
    open();
    clickEntry(0);
    EXPECT_TRUE(services().messages.isEmpty()) << "an account with a password is not pointed out";
    clickEntry(1);
    // Stops the test here if there is no message, since the next check reads the first one.
    ASSERT_EQ(services().messages.size(), 1);
    EXPECT_TRUE(services().messages[0].contains(QStringLiteral("«старый» нет пароля")))
        << services().messages[0].toStdString();
    EXPECT_EQ(QApplication::focusWidget(), users().sEdit2) << "the password is asked for";
    // Drops the notice about the missing password, so that the next comparison sees only the
    // refusal.
    services().messages.clear();
    press(users().sBitBtn3);
    EXPECT_EQ(services().messages, QStringList{emptyFields}) << "an empty password is refused";
    EXPECT_TRUE(storedAccounts(folder)[1].pass.isEmpty());
    users().sEdit2->setText(QStringLiteral("новый пароль"));
    press(users().sBitBtn3);
    EXPECT_TRUE(logsIn(**program, QStringLiteral("старый"), QStringLiteral("новый пароль")));
    // Having been without a password, the account must not go on accepting an empty one once a
    // password is set.
    EXPECT_FALSE(logsIn(**program, QStringLiteral("старый"), QString()));
}

TEST_F(UsersWindowTest, AddChangeAndDeleteCountLetterCase) {
    folder.addUser(QStringLiteral("Петров"), QStringLiteral("пароль"), moderator);
    open();

    fill(QStringLiteral("Петров"), QStringLiteral("другой"), administrator);
    press(users().sBitBtn2);
    // The name matches exactly, so the add is refused, and the level typed with it must not reach
    // the stored account either.
    EXPECT_EQ(services().messages, QStringList{alreadyThere});
    EXPECT_EQ(storedLogins(folder), QStringList{QStringLiteral("Петров|Модератор")});

    services().messages.clear();
    // Differs from the stored name only in its first letter, which is enough to make it a separate
    // account.
    fill(QStringLiteral("петров"), QStringLiteral("новый"), administrator);
    press(users().sBitBtn2);
    EXPECT_TRUE(services().messages.isEmpty());
    EXPECT_EQ(storedLogins(folder),
              (QStringList{QStringLiteral("Петров|Модератор"), QStringLiteral("петров|Администратор")}));
    EXPECT_EQ(RunningProgram::entries(users().ListBox1),
              (QStringList{QStringLiteral("Петров"), QStringLiteral("петров")}));
    EXPECT_EQ(users().sLabelFX4->text(), QStringLiteral("В базе 2 пользователей"));

    // A name an account has changes that account: password and level, never another of other case.
    fill(QStringLiteral("Петров"), QStringLiteral("сменён"), QStringLiteral("Лаборант"));
    press(users().sBitBtn3);
    auto stored = storedAccounts(folder);
    // Both rows are indexed below, so a wrong count ends the test before it reads past the end.
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].level, QStringLiteral("Лаборант")) << "a typed level is stored as typed";
    EXPECT_TRUE(PasswordVerifier::check(stored[0].pass, QStringLiteral("сменён")));
    EXPECT_EQ(stored[1].level, administrator);
    EXPECT_TRUE(PasswordVerifier::check(stored[1].pass, QStringLiteral("новый")));

    // Neither stored name is written in capitals, so nobody is found. A search that ignored case
    // would delete one of the two here.
    fill(QStringLiteral("ПЕТРОВ"), QString(), QString());
    press(users().sBitBtn5);
    EXPECT_EQ(services().messages, QStringList{noSuchUser});
    EXPECT_EQ(storedAccounts(folder).size(), 2u);

    services().messages.clear();
    // The name alone is enough for a deletion; the empty password and level are not held against
    // it.
    fill(QStringLiteral("петров"), QString(), QString());
    press(users().sBitBtn5);
    EXPECT_TRUE(services().messages.isEmpty());
    EXPECT_EQ(storedLogins(folder), QStringList{QStringLiteral("Петров|Лаборант")});
    EXPECT_EQ(RunningProgram::entries(users().ListBox1), QStringList{QStringLiteral("Петров")});
    EXPECT_EQ(users().sEdit1->text(), QStringLiteral("петров")) << "the edits keep the deleted account";
    // Five presses got past the check for empty fields: the refused add, the add, the change, the
    // refused deletion and the deletion. Refusals for other reasons count too.
    EXPECT_EQ(counter(), QStringLiteral("5"));
}

TEST_F(UsersWindowTest, ThePasswordIsStoredOnlyAsItsVerifier) {
    folder.addUser(QStringLiteral("старый"), QStringLiteral("открытый"), moderator);
    open();
    // One account is added and another is changed, so both ways of writing a password are covered
    // by the loop below.
    fill(QStringLiteral("новый"), QStringLiteral("секрет"), moderator);
    press(users().sBitBtn2);
    fill(QStringLiteral("старый"), QStringLiteral("заменён"), moderator);
    press(users().sBitBtn3);
    for (const StoredAccount& account : storedAccounts(folder)) {
        EXPECT_TRUE(PasswordVerifier::isVerifier(account.pass)) << account.login.toStdString();
        EXPECT_FALSE(account.pass.contains(QStringLiteral("секрет")));
        EXPECT_FALSE(account.pass.contains(QStringLiteral("заменён")));
    }
    // Index 0 is the account put in before the window opened, as rows come back in id order.
    EXPECT_TRUE(PasswordVerifier::check(storedAccounts(folder)[0].pass, QStringLiteral("заменён")))
        << "an old plain password becomes a verifier when the account is saved";
}

TEST_F(UsersWindowTest, AnAccountAddedHereLogsInAtOnceAndADeletedOneNoLonger) {
    folder.addUser(QStringLiteral("admin"), QStringLiteral("секрет"), administrator);
    open();
    // Tried before the account exists, so that the success below can only come from the add.
    EXPECT_FALSE(logsIn(**program, QStringLiteral("Смирнова"), QStringLiteral("мел")));
    fill(QStringLiteral("Смирнова"), QStringLiteral("мел"), moderator);
    press(users().sBitBtn2);
    // The cursor is neither closed nor reopened by the test, so the add itself has to make the new
    // row visible to it.
    EXPECT_TRUE(logsIn(**program, QStringLiteral("Смирнова"), QStringLiteral("мел")));
    // Letter case counts in the password, and in the next line in the name.
    EXPECT_FALSE(logsIn(**program, QStringLiteral("Смирнова"), QStringLiteral("Мел")));
    EXPECT_FALSE(logsIn(**program, QStringLiteral("смирнова"), QStringLiteral("мел")));

    fill(QStringLiteral("Смирнова"), QStringLiteral("доска"), moderator);
    press(users().sBitBtn3);
    EXPECT_FALSE(logsIn(**program, QStringLiteral("Смирнова"), QStringLiteral("мел")));
    EXPECT_TRUE(logsIn(**program, QStringLiteral("Смирнова"), QStringLiteral("доска")));

    // The edits still hold the name from the last fill, so this deletes that account.
    press(users().sBitBtn5);
    EXPECT_FALSE(logsIn(**program, QStringLiteral("Смирнова"), QStringLiteral("доска")));
    EXPECT_TRUE(logsIn(**program, QStringLiteral("admin"), QStringLiteral("секрет")));
}

// "Изменить" with a name no account has renames: the account whose number the edits show, or with
// none shown the cursor's current account, which a list refill leaves on the last one.
TEST_F(UsersWindowTest, ChangingToANewNameRenamesTheAccountShown) {
    folder.addUser(QStringLiteral("admin"), QStringLiteral("1"), administrator);
    folder.addUser(QStringLiteral("Петров"), QStringLiteral("2"), moderator);
    folder.addUser(QStringLiteral("Сидоров"), QStringLiteral("3"), moderator);
    open();
    // Shows account 2 in the edits. The number stays there through the refill, while the cursor
    // moves on to account 3.
    clickEntry(1);
    // The search window's round trip refills the list, which leaves the cursor on the last account.
    press(users().sBitBtn1);
    program->click((*program)->Form4->sBitBtn1);
    ASSERT_TRUE(users().isActive());
    // Only the name and password are retyped; the level and the number stay as the selection left
    // them. The number has to win over the cursor: "Петров" becomes "Петрова" and "Сидоров" keeps
    // its name.
    users().sEdit1->setText(QStringLiteral("Петрова"));
    users().sEdit2->setText(QStringLiteral("новый"));
    press(users().sBitBtn3);
    EXPECT_EQ(storedLogins(folder),
              (QStringList{QStringLiteral("admin|Администратор"), QStringLiteral("Петрова|Модератор"),
                           QStringLiteral("Сидоров|Модератор")}));

    // Clearing the edits empties the number as well, so the next change falls back on the cursor's
    // current account.
    press(users().sBitBtn6);
    fill(QStringLiteral("Сидорова"), QStringLiteral("новый"), moderator);
    press(users().sBitBtn3);
    EXPECT_EQ(storedLogins(folder).last(), QStringLiteral("Сидорова|Модератор"))
        << "with no number shown, the current account: the last one listed";

    // The account the edits show was deleted meanwhile: nothing else is renamed in its place.
    clickEntry(1);
    // The deletion leaves the edits filled, so they go on showing the number of an account that no
    // longer exists.
    press(users().sBitBtn5);
    services().messages.clear();
    const QStringList before = storedLogins(folder);
    // The name is new and the number leads nowhere. Falling back on the current account here would
    // rename somebody who was never selected.
    fill(QStringLiteral("Кто-то"), QStringLiteral("новый"), moderator);
    press(users().sBitBtn3);
    EXPECT_EQ(services().messages, QStringList{noSuchUser});
    EXPECT_EQ(storedLogins(folder), before);
}

TEST_F(UsersWindowTest, ClearEmptiesTheEditsAndDeletingNobodyIsRefused) {
    folder.addUser(QStringLiteral("admin"), QStringLiteral("1"), administrator);
    open();
    clickEntry(0);
    users().sEdit2->setText(QStringLiteral("x"));
    press(users().sBitBtn6);
    // The number is checked with the others: if it stayed, a later change to a new name would
    // still rename the account shown before.
    for (QLineEdit* edit : {users().sEdit1, users().sEdit2, users().sEdit4}) {
        EXPECT_EQ(edit->text(), QString()) << edit->objectName().toStdString();
    }
    EXPECT_EQ(users().sComboBox1->currentText(), QString());
    EXPECT_EQ(counter(), QStringLiteral("0"));
    // The name is empty now, and it must not be taken for the account that was selected before
    // clearing.
    press(users().sBitBtn5);
    EXPECT_EQ(services().messages, QStringList{noSuchUser});
    EXPECT_EQ(storedAccounts(folder).size(), 1u);
}

TEST_F(UsersWindowTest, DeletingFromAnEmptyTableIsRefusedWithoutAnError) {
    open();
    // The list shows one empty entry for an empty table, but there is no account behind it to
    // delete.
    press(users().sBitBtn5);
    EXPECT_EQ(services().messages, QStringList{noSuchUser});
    EXPECT_TRUE(services().errors.isEmpty()) << services().errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(UsersWindowTest, TheFirstAccountOfAnEmptyTableIsAdded) {
    open();
    fill(QStringLiteral("admin"), QStringLiteral("секрет"), administrator);
    press(users().sBitBtn2);
    EXPECT_EQ(storedLogins(folder), QStringList{QStringLiteral("admin|Администратор")});
    // The empty entry is replaced and not kept beside the new account, and the label reads 1
    // before and after.
    EXPECT_EQ(RunningProgram::entries(users().ListBox1), QStringList{QStringLiteral("admin")});
    EXPECT_EQ(users().sLabelFX4->text(), QStringLiteral("В базе 1 пользователей"));
}

TEST_F(UsersWindowTest, ARefusedRecordLeavesTheTableAndTheWindowUsable) {
    folder.addUser(QStringLiteral("admin"), QStringLiteral("1"), administrator);
    open();
    // Every field is filled, so the press gets past the window's own check; the store refuses the
    // overlong name, which is reported as an error.
    fill(QString(300, QLatin1Char('x')), QStringLiteral("пароль"), moderator);
    press(users().sBitBtn2);
    ASSERT_EQ(services().errors.size(), 1);
    EXPECT_EQ(storedAccounts(folder).size(), 1u);
    EXPECT_EQ(counter(), QStringLiteral("0")) << "a failed write is not a change";

    fill(QStringLiteral("Петров"), QStringLiteral("пароль"), moderator);
    press(users().sBitBtn2);
    // Still the one error from before: the refused record is not left pending in the cursor, where
    // it would spoil the next write.
    EXPECT_EQ(services().errors.size(), 1);
    EXPECT_EQ(storedLogins(folder),
              (QStringList{QStringLiteral("admin|Администратор"), QStringLiteral("Петров|Модератор")}));
}

// On a server the account's row is posted first and its role made after it, in one transaction: a
// role the server refuses takes the row back with it, and the window lists and counts as the table.
TEST_F(UsersWindowTest, AnAccountWhoseRoleTheServerRefusesIsNeitherStoredNorListed_OnPostgreSQL) {
    if (suiteStore() != StoreKind::PostgreSQL) {
        GTEST_SKIP() << "a server's roles: the PostgreSQL run has them";
    }
    folder.addUser(QStringLiteral("admin"), QStringLiteral("1"), administrator);
    // A role of that name that is no teacher's of the course: the server may not take it over.
    const QString taken = folder.database().accounts()->teacherRole(QStringLiteral("Занятое"));
    folder.execute(QStringLiteral("CREATE ROLE %1").arg(Sql::quoted(taken)));
    open();
    fill(QStringLiteral("Занятое"), QStringLiteral("пароль"), moderator);
    press(users().sBitBtn2);
    // PostgreSQL roles belong to the whole server and not to one database. The role is dropped
    // before the first ASSERT, so a failed check cannot leave it behind for other tests.
    folder.execute(QStringLiteral("DROP ROLE %1").arg(Sql::quoted(taken)));
    ASSERT_EQ(services().errors.size(), 1);
    EXPECT_TRUE(services().errors[0].contains(QStringLiteral("это не роль преподавателя")))
        << services().errors[0].toStdString();
    EXPECT_EQ(storedLogins(folder), QStringList{QStringLiteral("admin|Администратор")});
    fill(QStringLiteral("Петров"), QStringLiteral("пароль"), moderator);
    press(users().sBitBtn2);
    EXPECT_EQ(services().errors.size(), 1);
    EXPECT_EQ(storedLogins(folder),
              (QStringList{QStringLiteral("admin|Администратор"), QStringLiteral("Петров|Модератор")}));
    // List, label and table have to agree once the refused row has been taken back: two accounts
    // in each, with no trace of the first attempt.
    EXPECT_EQ(RunningProgram::entries(users().ListBox1),
              (QStringList{QStringLiteral("admin"), QStringLiteral("Петров")}));
    EXPECT_EQ(users().sLabelFX4->text(), QStringLiteral("В базе 2 пользователей"));
}

TEST_F(UsersWindowTest, EnterPressesChangeUnlessAnotherButtonHasTheFocus) {
    folder.addUser(QStringLiteral("admin"), QStringLiteral("1"), administrator);
    open();
    fill(QStringLiteral("admin"), QStringLiteral("новый"), moderator);
    for (QWidget* field :
         std::initializer_list<QWidget*>{users().sEdit1, users().sEdit2, users().sComboBox1}) {
        field->setFocus();
        // The key goes to whichever widget really took the focus, as it would for a user.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        RunningProgram::settle();
    }
    // Three fields and one Enter in each. The edits stay filled after a change, so every press is
    // a complete one and counts.
    EXPECT_EQ(counter(), QStringLiteral("3"));
    EXPECT_EQ(storedLogins(folder), QStringList{QStringLiteral("admin|Модератор")});
    users().sBitBtn6->setFocus();
    QTest::keyClick(users().sBitBtn6, Qt::Key_Return);
    EXPECT_EQ(users().sEdit1->text(), QString()) << "the focused «Отчистить» takes Enter";
}

// The change counter: one per press that got past the check for empty fields; closing after any
// shows the backup prompt once and starts over at "0".
TEST_F(UsersWindowTest, ClosingAfterAChangeOffersTheCopyOnce) {
    folder.addUser(QStringLiteral("admin"), QStringLiteral("1"), administrator);
    open();
    TForm7& prompt = *(*program)->Form7;
    // The edits are still empty after opening, so this press is refused and the counter stays at
    // 0.
    press(users().sBitBtn2);
    EXPECT_EQ(services().messages, QStringList{emptyFields});
    press(users().sBitBtn4);
    EXPECT_FALSE(users().isVisible());
    EXPECT_FALSE(prompt.isVisible()) << "a refused «Добавить» is no change";

    program->trigger((*program)->Form1->N4);
    fill(QStringLiteral("admin"), QStringLiteral("1"), administrator);
    press(users().sBitBtn2);
    EXPECT_EQ(services().messages.last(), alreadyThere);
    EXPECT_EQ(counter(), QStringLiteral("1"));
    press(users().sBitBtn4);
    EXPECT_TRUE(prompt.isVisible()) << "an existing name still counts as a change";
    EXPECT_TRUE(prompt.isActive());
    // The counter is back at zero while the prompt is still open, so it does not wait for the
    // answer.
    EXPECT_EQ(counter(), QStringLiteral("0"));
    EXPECT_TRUE(services().startedPrograms.isEmpty());

    // «Да» closes the prompt first and then starts the copy.
    folder.addBackupScript();
    // Starts as true so that the check below also fails if the callback is never run.
    bool promptShownWhenStarted = true;
    // The callback holds references to this test's locals, so nothing may start a program through
    // these services after the test body ends.
    services().onStartProgram = [&] { promptShownWhenStarted = prompt.isVisible(); };
    program->click(prompt.sBitBtn2);
    EXPECT_FALSE(promptShownWhenStarted);
    EXPECT_EQ(services().startedPrograms, QStringList{QStringLiteral("backup_creator.bat")});

    // Nothing changed since: closing again, here by the title bar, asks nothing.
    program->trigger((*program)->Form1->N4);
    // The qualified call goes to Qt's own close, the way the title bar takes, and not through the
    // window's button.
    users().QWidget::close();
    RunningProgram::settle();
    EXPECT_FALSE(users().isVisible());
    EXPECT_FALSE(prompt.isVisible());

    // A deletion of nobody counts as well.
    program->trigger((*program)->Form1->N4);
    // Clearing makes sure that the deletion finds nobody; it is refused but still raises the
    // counter, so closing asks again.
    press(users().sBitBtn6);
    press(users().sBitBtn5);
    users().QWidget::close();
    RunningProgram::settle();
    EXPECT_TRUE(prompt.isVisible());
}

TEST_F(UsersWindowTest, ComingBackToTheWindowRefillsTheListAndKeepsTheEdits) {
    folder.addUser(QStringLiteral("admin"), QStringLiteral("1"), administrator);
    open();
    clickEntry(0);
    users().sEdit2->setText(QStringLiteral("набрано"));
    (*program)->Form1->show();
    users().show();
    // The refill drops the selection but not the number in sEdit4, so a change made now would
    // still go to the account shown.
    EXPECT_EQ(users().ListBox1->itemIndex(), -1);
    EXPECT_EQ(users().sEdit1->text(), QStringLiteral("admin"));
    EXPECT_EQ(users().sEdit2->text(), QStringLiteral("набрано"));
    EXPECT_EQ(users().sEdit4->text(), QStringLiteral("1"));
}

} // namespace
