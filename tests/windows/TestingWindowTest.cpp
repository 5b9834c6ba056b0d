/*
 * Signs a student in and plays a test through the window's buttons and keys, comparing each answer
 * in up to three places: the on-screen counter, ResultLines in memory and the lines read back with
 * resultLines. SetUp fixes the draw, so the expected texts can be written out by hand. A question
 * is opened before it is answered, because an answer is recorded under the button that is open.
 * The last cases leave this road for an empty question bank and a results folder that cannot be
 * written.
 */
#include "tests/windows/TestRoad.h"

#include <QDir>
#include <QTest>

namespace {

class TestingWindowTest : public TestRoad {
protected:
    void SetUp() override {
        folder.addQuestions(20);
        start();
        signIn(QStringLiteral("ИВТ-21"), QStringLiteral("Иванов"), QStringLiteral("Иван"));
        // Button k shows question k + 10 here, so button 7 shows question 17. The offset keeps a
        // button's number and a question's id from being mistaken for each other in the checks.
        drawn({11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
    }
    QString stem = QStringLiteral("Иванов Иван");
};

TEST_F(TestingWindowTest, AQuestionShowsItsTextAndFiveAnswersAndIsPressed) {
    question(7);
    EXPECT_EQ(memo(), (QStringList{QStringLiteral("Вопрос 17"), QStringLiteral("A) Вопрос 17 a"),
                                   QStringLiteral("B) Вопрос 17 b"), QStringLiteral("C) Вопрос 17 c"),
                                   QStringLiteral("D) Вопрос 17 d"), QStringLiteral("E) Вопрос 17 e")}));
    for (PressButton* button : testing().questionButtons) {
        EXPECT_EQ(button->isPressed(), button->text() == QStringLiteral("7"));
    }
    EXPECT_TRUE(testing().sMemo1->isReadOnly());
}

TEST_F(TestingWindowTest, ChangingAnAnswerCountsTheQuestionOnceAndMarksTheLastChoice) {
    question(7);
    answer('B');
    answer('D');
    EXPECT_EQ(counter(), QStringLiteral("1"));
    // The slot is the button's number less one and the text is the question's id with the letter:
    // button 7 fills slot 6 with "17 D", replacing the earlier B.
    EXPECT_EQ(testing().ResultLines[6], QStringLiteral("17 D"));
    EXPECT_EQ(resultLines(stem).value(6), QStringLiteral("17 D"));
    EXPECT_EQ(boldAnswers(), QStringLiteral("D"));
    EXPECT_TRUE(isBold(testing().questionButtons[6]));
    // Answers count from 1, so D is 4.
    EXPECT_EQ(testing().ChosenAnswer, 4);

    question(8);
    EXPECT_EQ(boldAnswers(), QString()) << "a question never answered shows no choice";
    EXPECT_TRUE(testing().ResultLines[7].isEmpty());
    question(7);
    EXPECT_EQ(boldAnswers(), QStringLiteral("D")) << "coming back shows the recorded choice";
}

TEST_F(TestingWindowTest, TwoButtonsDrawnToOneQuestionKeepSeparateLines) {
    // Buttons 1 and 2 now share id 14. Answers filed by question id would overwrite each other;
    // filed by button they stay apart.
    drawn({14, 14, 15});
    question(1);
    answer('A');
    question(2);
    EXPECT_EQ(memo().first(), QStringLiteral("Вопрос 14"));
    EXPECT_EQ(boldAnswers(), QString());
    answer('C');
    EXPECT_EQ(counter(), QStringLiteral("2"));
    EXPECT_EQ(testing().ResultLines[0], QStringLiteral("14 A"));
    EXPECT_EQ(testing().ResultLines[1], QStringLiteral("14 C"));
}

TEST_F(TestingWindowTest, AnsweringAllFortyEndsNothing) {
    for (int k = 1; k <= 40; ++k) {
        question(k);
        // The letters rotate with k: 1 gives B, 4 gives E and 5 gives A.
        answer('A' + char(k % 5));
    }
    EXPECT_EQ(counter(), QStringLiteral("40"));
    EXPECT_TRUE(testing().isVisible());
    EXPECT_FALSE(score().isVisible());
    // Forty answer lines and three further lines.
    EXPECT_EQ(resultLines(stem).size(), 43);
}

TEST_F(TestingWindowTest, TheKeyboardAnswersAndMovesBetweenQuestions) {
    QTest::keyClick(&testing(), Qt::Key_C);
    RunningProgram::settle();
    EXPECT_EQ(testing().ResultLines[0], QStringLiteral("11 C"));
    QTest::keyClick(&testing(), Qt::Key_PageDown);
    RunningProgram::settle();
    EXPECT_TRUE(testing().questionButtons[1]->isPressed());
    QTest::keyClick(&testing(), Qt::Key_E);
    QTest::keyClick(&testing(), Qt::Key_PageUp);
    RunningProgram::settle();
    // Question 2 holds E, so a bold C proves that the window really went back to question 1.
    EXPECT_EQ(boldAnswers(), QStringLiteral("C"));
    EXPECT_EQ(counter(), QStringLiteral("2"));
    testing().sMemo1->setFocus();
    QTest::keyClick(testing().sMemo1, Qt::Key_Return);
    RunningProgram::settle();
    EXPECT_TRUE(testing().isVisible()) << "Enter in the question text does not hand the test in";
}

TEST_F(TestingWindowTest, EnterAfterChoosingWithTheMouseHandsTheTestIn) {
    question(3);
    answer('B');
    // Qt returns null when no widget has the focus; the key then goes to the window itself.
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused ? focused : static_cast<QWidget*>(&testing()), Qt::Key_Return);
    RunningProgram::settle();
    EXPECT_EQ(testing().ResultLines[2].right(1), QStringLiteral("B"));
    EXPECT_FALSE(testing().isVisible()) << "Enter pressed «Сдать»";
    EXPECT_TRUE(score().isVisible());
}

TEST_F(TestingWindowTest, AnEmptyBankShowsEmptyAnswersAndRecordsABlankId) {
    // Declared before the program, so it is destroyed after it.
    TestDirectory empty;
    RunningProgram local;
    local.click(local->Form1->sBitBtn5);
    local.type(local->Form10->sEdit2, QStringLiteral("Петров"));
    local.type(local->Form10->sEdit3, QStringLiteral("Олег"));
    local.click(local->Form10->sBitBtn2);
    TForm8& window = *local->Form8;
    EXPECT_EQ(window.sMemo1->toPlainText(), QStringLiteral("\nA) \nB) \nC) \nD) \nE) "));
    local.click(window.answerButtons[1]);
    // The id is blank but its separator stays, which leaves a space before the letter.
    EXPECT_EQ(window.ResultLines[0], QStringLiteral(" B"));
    window.close();
    EXPECT_EQ(local->Form9->sLabelFX2->text(), QStringLiteral("0"));
}

TEST_F(TestingWindowTest, AFailedWriteShowsTheErrorKeepsTheAnswerAndCountsItOnce) {
    // With the folder renamed, writing the results fails until it gets its name back further down.
    QDir(folder.path()).rename(QStringLiteral("usersfile"), QStringLiteral("elsewhere"));
    question(3);
    answer('B');
    ASSERT_EQ(services().errors.size(), 1);
    EXPECT_TRUE(services().errors[0].contains(QStringLiteral("usersfile")))
        << services().errors[0].toStdString();
    EXPECT_EQ(counter(), QStringLiteral("1"));
    EXPECT_EQ(testing().ResultLines[2], QStringLiteral("13 B"));
    EXPECT_TRUE(isBold(testing().questionButtons[2]));
    answer('C');
    EXPECT_EQ(counter(), QStringLiteral("1")) << "a second choice for the same question is not counted again";

    QDir(folder.path()).rename(QStringLiteral("elsewhere"), QStringLiteral("usersfile"));
    question(4);
    answer('A');
    EXPECT_EQ(counter(), QStringLiteral("2"));
    // C was chosen while the folder was away, so a write carries every recorded line and not just
    // the newest.
    EXPECT_EQ(resultLines(stem).value(2), QStringLiteral("13 C"))
        << "the next write carries the earlier answer";
    EXPECT_EQ(resultLines(stem).value(3), QStringLiteral("14 A"));
}

} // namespace
