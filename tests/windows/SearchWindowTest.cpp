/*
 * Checks the search window that the users window and the lectures window share. A digit in the
 * search window's label tells it which caller to serve, and a lookup writes its find into that
 * caller's controls, closes the search window and sets the digit to 0. Tests open it through one
 * of two helpers, look a text up, and then read the caller's window. Controls are often filled
 * with a marker text beforehand, so that an untouched control can be told from a rewritten one.
 */
#include "platform/ui/Controls.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/TestDirectory.h"
#include "windows/Unit1.h"
#include "windows/Unit2.h"
#include "windows/Unit4.h"
#include "windows/Unit5.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Three accounts and three lectures, there before the program opens its cursors.
struct Course : TestDirectory {
    // The tests rely on this order: the last lecture is the one the cursor ends on after the
    // lectures window refills its list.
    Course() {
        addUser(QStringLiteral("admin"), QStringLiteral("1"), QStringLiteral("Администратор"));
        addUser(QStringLiteral("Петров"), QStringLiteral("2"), QStringLiteral("Модератор"));
        addUser(QStringLiteral("Сидоров"), QStringLiteral("3"), QStringLiteral("Лаборант"));
        addLectures({QStringLiteral("Введение"), QStringLiteral("Алгоритмы"), QStringLiteral("Сети")});
    }
};

class SearchWindowTest : public ::testing::Test {
protected:
    TForm2& users() { return *program->Form2; }
    TForm4& search() { return *program->Form4; }
    // The digit of the search window's mode: 1 for lectures, 2 for accounts.
    QString mode() { return search().Label1->text(); }
    TForm5& lectures() { return *program->Form5; }

    // Goes through the real menu item and button, so the mode and the caption are set by the
    // program itself, unlike in the lectures helper below.
    void openFromTheUsersWindow() {
        program.trigger(program->Form1->N4);
        program.click(users().sBitBtn1);
    }
    // What the lectures window's "Найти" does.
    void openFromTheLecturesWindow() {
        lectures().show();
        search().Label1->setText(QStringLiteral("1"));
        search().show();
        search().sLabelFX1->setText(QStringLiteral("Название"));
        RunningProgram::settle();
    }
    // The edit keeps its text between uses, so it is cleared first; otherwise the typed text would
    // join the old one. An empty text types nothing and presses Return on an empty edit.
    void lookUp(const QString& text) {
        search().sEdit1->clear();
        program.type(search().sEdit1, text);
        program.pressKey(search().sEdit1, Qt::Key_Return);
    }

    // Members are constructed in the order of declaration, so the accounts and lectures exist
    // before the program starts, and the program is destroyed before its folder. Swapping the two
    // lines would break both.
    Course folder;
    RunningProgram program;
};

TEST_F(SearchWindowTest, OpensInAccountSearchFromTheUsersWindow) {
    openFromTheUsersWindow();
    TForm4& window = search();
    EXPECT_TRUE(window.isActive());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Поиск"));
    EXPECT_EQ(window.sLabelFX1->text(), QStringLiteral("Пользователь"));
    EXPECT_TRUE(isBold(window.sLabelFX1));
    EXPECT_EQ(window.sLabelFX1->buddy(), window.sEdit1);
    EXPECT_TRUE(window.Label1->isVisible()) << "the mode's digit shows";
    EXPECT_EQ(mode(), QStringLiteral("2"));
    // Focus starts in the edit, and three Tabs must pass both buttons and come back to it, which
    // shows that the tab order is a closed ring of these three controls.
    window.sEdit1->setFocus();
    for (QWidget* expected :
         std::initializer_list<QWidget*>{window.sBitBtn1, window.sBitBtn2, window.sEdit1}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected) << expected->objectName().toStdString();
    }
}

TEST_F(SearchWindowTest, AFoundAccountFillsTheUsersWindowButNeverItsPassword) {
    openFromTheUsersWindow();
    // With a marker already in the password edit, the empty text expected below proves that the
    // search clears it and doesn't merely leave it alone.
    users().sEdit2->setText(QStringLiteral("набрано"));
    lookUp(QStringLiteral("Сидоров"));
    EXPECT_FALSE(search().isVisible());
    EXPECT_EQ(mode(), QStringLiteral("0"));
    EXPECT_TRUE(users().isActive()) << "the caller comes back and refills its list";
    EXPECT_EQ(users().sEdit1->text(), QStringLiteral("Сидоров"));
    EXPECT_EQ(users().sEdit2->text(), QString());
    EXPECT_EQ(users().sComboBox1->currentText(), QStringLiteral("Лаборант"));
    EXPECT_EQ(users().sEdit4->text(), QStringLiteral("3"));
    EXPECT_EQ(users().Label1->text(), QStringLiteral("0")) << "a search is no change";
    // The found account is shown in the edits only; no row of the list is selected.
    EXPECT_EQ(users().ListBox1->itemIndex(), -1);
    EXPECT_TRUE(program.services.messages.isEmpty());
}

TEST_F(SearchWindowTest, ANameNoAccountHasClosesTheWindowAndChangesNothing) {
    openFromTheUsersWindow();
    users().sEdit1->setText(QStringLiteral("набрано"));
    users().sEdit4->setText(QStringLiteral("7"));
    // A name in the wrong case, the beginning of a name and an empty text all miss, so a match
    // needs the whole name exactly as stored.
    for (const QString& text : {QStringLiteral("петров"), QStringLiteral("Петр"), QString()}) {
        // A miss closes the search window too, so each round opens it afresh from the users
        // window.
        program.click(users().sBitBtn1);
        lookUp(text);
        EXPECT_FALSE(search().isVisible()) << text.toStdString();
        EXPECT_EQ(users().sEdit1->text(), QStringLiteral("набрано")) << text.toStdString();
        EXPECT_EQ(users().sEdit4->text(), QStringLiteral("7"));
    }
    EXPECT_TRUE(program.services.messages.isEmpty());
}

TEST_F(SearchWindowTest, AFoundLectureIsWrittenIntoTheLecturesWindowsMemo) {
    openFromTheLecturesWindow();
    EXPECT_EQ(search().sLabelFX1->text(), QStringLiteral("Название"));
    EXPECT_EQ(mode(), QStringLiteral("1"));
    lectures().sMemo1->setPlainText(QStringLiteral("прежнее"));
    lookUp(QStringLiteral("Алгоритмы"));
    EXPECT_EQ(lectures().sMemo1->toPlainText(), QStringLiteral("Алгоритмы"));
    EXPECT_FALSE(search().isVisible());
    EXPECT_EQ(mode(), QStringLiteral("0"));

    // The first search has closed the window and set the mode to 0, so the second one needs a new
    // marker and a new opening. It differs from a stored title only in its first letter's case and
    // finds nothing.
    lectures().sMemo1->setPlainText(QStringLiteral("прежнее"));
    openFromTheLecturesWindow();
    lookUp(QStringLiteral("алгоритмы"));
    EXPECT_EQ(lectures().sMemo1->toPlainText(), QStringLiteral("прежнее"));
}

TEST_F(SearchWindowTest, AFoundLectureIsTheCurrentRecordUntilTheLecturesWindowRefillsItsList) {
    openFromTheLecturesWindow();
    TableCursor& cursor = lectures().ADOTable1;
    QStringList current;
    // The cursor has moved on by the time the click returns, so the listener notes the lecture at
    // each move while the search is running.
    const int listener = cursor.addListener([&](const TableCursor::Event& event) {
        if (event.kind == TableCursor::Event::Kind::Moved) {
            current << cursor.fieldText(QStringLiteral("lection"));
        }
    });
    search().sEdit1->setText(QStringLiteral("Введение"));
    program.click(search().sBitBtn2);
    // The listener holds a reference to the local list, so it is removed before the assertion
    // below can leave the test early.
    cursor.removeListener(listener);
    // Calling first() on an empty list is not allowed, so the test stops here if the cursor never
    // moved.
    ASSERT_FALSE(current.isEmpty());
    EXPECT_EQ(current.first(), QStringLiteral("Введение")) << "the search moves the cursor to the lecture";
    EXPECT_EQ(cursor.fieldText(QStringLiteral("lection")), QStringLiteral("Сети"))
        << "coming back, the lectures window refills its list and leaves the cursor on the last lecture";
}

TEST_F(SearchWindowTest, TheCallerThatOpensItLastDecidesTheMode) {
    // The search window is left open in lecture mode, and the users window then opens it again
    // without a lookup in between.
    openFromTheLecturesWindow();
    program.trigger(program->Form1->N4);
    program.click(users().sBitBtn1);
    EXPECT_EQ(mode(), QStringLiteral("2"));
    EXPECT_EQ(search().sLabelFX1->text(), QStringLiteral("Пользователь"));
    lectures().sMemo1->setPlainText(QStringLiteral("прежнее"));
    lookUp(QStringLiteral("Петров"));
    EXPECT_EQ(users().sEdit1->text(), QStringLiteral("Петров"));
    EXPECT_EQ(lectures().sMemo1->toPlainText(), QStringLiteral("прежнее"));

    // Now the other way round: the lecture search fills the memo, and the account found earlier
    // stays in the users window.
    openFromTheLecturesWindow();
    lookUp(QStringLiteral("Сети"));
    EXPECT_EQ(lectures().sMemo1->toPlainText(), QStringLiteral("Сети"));
    EXPECT_EQ(users().sEdit1->text(), QStringLiteral("Петров"));
}

TEST_F(SearchWindowTest, CloseKeepsTheModeAndTheTextForTheNextUse) {
    openFromTheUsersWindow();
    program.type(search().sEdit1, QStringLiteral("Петров"));
    program.click(search().sBitBtn1);
    EXPECT_FALSE(search().isVisible());
    // Closing leaves the digit at 2, whereas a lookup that finds something sets it to 0.
    EXPECT_EQ(mode(), QStringLiteral("2"));
    EXPECT_EQ(users().sEdit1->text(), QString()) << "«Закрыть» looks nothing up";
    program.click(users().sBitBtn1);
    EXPECT_EQ(search().sEdit1->text(), QStringLiteral("Петров"));
    // Nothing is typed again here, so finding the account shows that the kept text is what gets
    // looked up.
    program.click(search().sBitBtn2);
    EXPECT_EQ(users().sEdit1->text(), QStringLiteral("Петров"));
}

// After a search the edits name an account the cursor has left; a rename still reaches it.
TEST_F(SearchWindowTest, AFoundAccountCanBeRenamed) {
    openFromTheUsersWindow();
    lookUp(QStringLiteral("Петров"));
    users().sEdit1->setText(QStringLiteral("Петрова"));
    // The search has emptied the password edit, so a password is entered again before the change
    // is applied.
    users().sEdit2->setText(QStringLiteral("новый"));
    program.click(users().sBitBtn3);
    // The list still has three entries, with the new name in place of the old one: the account was
    // changed, not added a second time.
    EXPECT_EQ(RunningProgram::entries(users().ListBox1),
              (QStringList{QStringLiteral("admin"), QStringLiteral("Петрова"), QStringLiteral("Сидоров")}));
}

} // namespace
