/*
 * Drives the registration window from the main window into the testing window and checks what
 * passes between them: the typed names, the forty drawn question ids and the cleared state of a
 * new attempt. The draw is read from the testing window's ListBox1, where the ids stand as text.
 * Questions are put into the folder before start(). An attempt that reached the testing window is
 * ended by closing it and then clicking through the score window, which brings back the main
 * window for the next sign-in.
 */
#include "tests/windows/TestRoad.h"

#include <QClipboard>
#include <QTest>
#include <QWindow>
#include <set>

namespace {

class RegistrationTest : public TestRoad {};

// Returns the ids in the order drawn. A text that is not a number is reported and enters the list
// as 0. EXPECT is used because gtest's ASSERT cannot stand in a function that returns a value.
std::vector<int> drawnIds(TForm8& testing) {
    std::vector<int> ids;
    for (int i = 0; i < testing.ListBox1->count(); ++i) {
        bool ok = false;
        ids.push_back(testing.ListBox1->itemText(i).toInt(&ok));
        EXPECT_TRUE(ok) << testing.ListBox1->itemText(i).toStdString();
    }
    return ids;
}

TEST_F(RegistrationTest, SurnameAndFirstNameAreRequiredAndTheGroupIsNot) {
    folder.addQuestions(3);
    start();
    // Only an empty text is refused: a single blank counts as filled in, so the fourth case starts
    // the test.
    struct Case {
        QString surname;
        QString name;
        bool starts;
    } cases[] = {
        {QString(), QString(), false},
        {QStringLiteral("Иванов"), QString(), false},
        {QString(), QStringLiteral("Иван"), false},
        {QStringLiteral(" "), QStringLiteral(" "), true},
        {QStringLiteral("Иванов"), QStringLiteral("Иван"), true},
    };
    for (const Case& c : cases) {
        services().messages.clear();
        signIn(QString(), c.surname, c.name);
        EXPECT_EQ(testing().isVisible(), c.starts) << c.surname.toStdString() << "/" << c.name.toStdString();
        EXPECT_EQ(registration().isVisible(), !c.starts);
        if (c.starts) {
            EXPECT_TRUE(services().messages.isEmpty());
            EXPECT_EQ(testing().sEdit1->text(), QString()) << "the group may stay empty";
            EXPECT_EQ(testing().sEdit2->text(), c.surname) << "copied as typed, blanks kept";
            EXPECT_EQ(testing().sEdit3->text(), c.name);
            EXPECT_TRUE(registration().sEdit2->text().isEmpty()) << "closing empties the edits";
            // Both branches end at the main window, because the next signIn() starts from there.
            testing().close();
            program->click(score().sBitBtn2);
        } else {
            EXPECT_EQ(services().messages, QStringList{QStringLiteral("Вы незаполнили обязательные поля!")});
            EXPECT_EQ(registration().sEdit2->text(), c.surname) << "the texts stay";
            program->click(registration().sBitBtn1);
        }
        EXPECT_TRUE(windows().Form1->isVisible());
    }
}

TEST_F(RegistrationTest, TheNameEditsTakeOnlyWhatTheResultFileCanHoldAndSaySoOnAPaste) {
    folder.addQuestions(3);
    start();
    program->click(windows().Form1->sBitBtn5);
    for (NameEdit* edit : {registration().sEdit1, registration().sEdit2, registration().sEdit3}) {
        // The emoji and the Chinese character are dropped one by one while the Cyrillic letters
        // around them stay.
        program->type(edit, QStringLiteral("Ива😀нов李"));
        EXPECT_EQ(edit->text(), QStringLiteral("Иванов")) << edit->objectName().toStdString();
        // A paste is handled differently from typing: the line break makes the edit refuse the
        // whole text, so not even "Петров" gets in.
        QApplication::clipboard()->setText(QStringLiteral("Петров\n"));
        edit->setFocus();
        QTest::keySequence(edit, QKeySequence::Paste);
        EXPECT_EQ(edit->text(), QStringLiteral("Иванов"));
        EXPECT_EQ(services().messages, QStringList{NameEdit::pasteRefusedMessage()});
        services().messages.clear();
        EXPECT_EQ(edit->maxLength(), 60);
    }
    program->click(registration().sBitBtn2);
    answer('A');
    // mid(40) leaves out the first forty lines. Comparing the whole rest also shows that nothing
    // follows the three names; as they are equal, their order is not tested here.
    EXPECT_EQ(resultLines(QStringLiteral("Иванов Иванов")).mid(40),
              (QStringList{QStringLiteral("Иванов"), QStringLiteral("Иванов"), QStringLiteral("Иванов")}));
}

TEST_F(RegistrationTest, TheDrawNamesFortyExistingQuestionsAndCanReachEachOfThem) {
    folder.addQuestions(9);
    // Three questions remain but the highest id is 9. A draw from 1 to the count would reach only
    // id 2 of them and would also name ids that do not exist.
    folder.execute(QStringLiteral("DELETE FROM test WHERE id NOT IN (2, 5, 9)"));
    start();
    std::set<int> seen;
    // Three attempts give 120 draws, so with equal chances it is practically impossible for one of
    // the three ids never to appear.
    for (int attempt = 0; attempt < 3; ++attempt) {
        signIn(QStringLiteral("ИВТ-21"), QStringLiteral("Иванов"), QStringLiteral("Иван"));
        const std::vector<int> ids = drawnIds(testing());
        ASSERT_EQ(ids.size(), 40u);
        for (int id : ids) {
            EXPECT_TRUE(id == 2 || id == 5 || id == 9) << id;
            seen.insert(id);
        }
        testing().close();
        program->click(score().sBitBtn2);
    }
    EXPECT_EQ(seen, (std::set<int>{2, 5, 9})) << "questions above the count can be drawn too";
}

TEST_F(RegistrationTest, ABankOfOneOrNoQuestionsDrawsFortyOnes) {
    for (bool oneQuestion : {true, false}) {
        // Each pass has its own directory and program, and the directory is declared first so that
        // it outlives the program. The fixture's start() is not called.
        TestDirectory own;
        if (oneQuestion) {
            own.addQuestion(QStringLiteral("Единственный вопрос"), QStringLiteral("C"));
        }
        RunningProgram local;
        local.click(local->Form1->sBitBtn5);
        local.type(local->Form10->sEdit2, QStringLiteral("Петров"));
        local.type(local->Form10->sEdit3, QStringLiteral("Олег"));
        local.click(local->Form10->sBitBtn2);
        // The parentheses matter: they make forty elements of value 1, while braces would make a
        // list of the two numbers 40 and 1.
        EXPECT_EQ(drawnIds(*local->Form8), std::vector<int>(40, 1)) << oneQuestion;
        EXPECT_EQ(local->Form8->sMemo1->toPlainText().split(QLatin1Char('\n')).first(),
                  oneQuestion ? QStringLiteral("Единственный вопрос") : QString());
    }
}

TEST_F(RegistrationTest, ASecondAttemptStartsCleanWithANewDraw) {
    // With 200 questions, two honest draws of forty will practically never be the same, so the
    // comparison of both lists below does not fail by chance.
    folder.addQuestions(200);
    start();
    signIn(QStringLiteral("ИВТ-21"), QStringLiteral("Иванов"), QStringLiteral("Иван"));
    const std::vector<int> first = drawnIds(testing());
    // Two answers leave bold buttons, a counter and result lines behind, which the second attempt
    // has to clear.
    answer('B');
    question(2);
    answer('C');
    testing().close();
    program->click(score().sBitBtn2);

    signIn(QStringLiteral("ИВТ-22"), QStringLiteral("Петров"), QStringLiteral("Олег"));
    const std::vector<int> second = drawnIds(testing());
    EXPECT_EQ(second.size(), 40u);
    EXPECT_NE(first, second) << "the source is re-seeded from the clock at every start";
    EXPECT_EQ(counter(), QStringLiteral("0"));
    for (PressButton* button : testing().questionButtons) {
        EXPECT_FALSE(isBold(button)) << button->text().toStdString();
        EXPECT_EQ(button->isPressed(), button->text() == QStringLiteral("1"));
    }
    EXPECT_EQ(boldAnswers(), QString());
    // Ties the list to the screen: the question shown first is the one whose id was drawn first.
    EXPECT_EQ(memo().first(), QStringLiteral("Вопрос %1").arg(second[0]));
    for (int line = 0; line < 40; ++line) {
        EXPECT_TRUE(testing().ResultLines[line].isEmpty()) << line;
    }
}

// The draw is seeded from the clock at each start, not merely carried on: the same ticks give the
// same forty questions, other ticks others.
TEST_F(RegistrationTest, EachDrawIsSeededFromTheClockAtItsStart) {
    folder.addQuestions(200);
    start();
    // Sets the clock before signing in, since the seed is taken when the attempt starts, and
    // returns to the main window so that it can be called again.
    const auto drawAt = [this](quint64 ticks) {
        services().ticks = ticks;
        signIn(QStringLiteral("ИВТ-21"), QStringLiteral("Иванов"), QStringLiteral("Иван"));
        const std::vector<int> ids = drawnIds(testing());
        testing().close();
        program->click(score().sBitBtn2);
        return ids;
    };
    const std::vector<int> first = drawAt(20261221);
    ASSERT_EQ(first.size(), 40u);
    EXPECT_EQ(drawAt(20261221), first) << "the same ticks draw the same questions";
    EXPECT_EQ(drawAt(20261221), first);
    EXPECT_NE(drawAt(777), first) << "other ticks draw others";
}

TEST_F(RegistrationTest, EnterStartsEscapeCancelsAndTheTitleBarBringsTheMainWindowBack) {
    folder.addQuestions(5);
    start();
    program->click(windows().Form1->sBitBtn5);
    program->type(registration().sEdit2, QStringLiteral("Иванов"));
    program->pressKey(registration().sEdit2, Qt::Key_Escape);
    EXPECT_FALSE(registration().isVisible());
    EXPECT_TRUE(windows().Form1->isVisible());
    EXPECT_FALSE(testing().isVisible()) << "cancelling does not touch the testing window";

    program->click(windows().Form1->sBitBtn5);
    EXPECT_TRUE(registration().sEdit2->text().isEmpty()) << "shown again with empty edits";
    EXPECT_EQ(QApplication::focusWidget(), registration().sEdit1) << "and typing starts at the group";
    program->type(registration().sEdit2, QStringLiteral("Иванов"));
    // Closes the native window, as the title bar does, instead of calling the widget's own
    // close(). settle() then lets the resulting events be handled before the checks.
    registration().windowHandle()->close();
    RunningProgram::settle();
    EXPECT_FALSE(registration().isVisible());
    EXPECT_TRUE(windows().Form1->isVisible());
    EXPECT_TRUE(registration().sEdit2->text().isEmpty());

    program->click(windows().Form1->sBitBtn5);
    program->type(registration().sEdit2, QStringLiteral("Иванов"));
    program->type(registration().sEdit3, QStringLiteral("Иван"));
    program->pressKey(registration().sEdit3, Qt::Key_Return);
    EXPECT_TRUE(testing().isVisible());
    EXPECT_FALSE(windows().Form1->isVisible()) << "the main window stays hidden through the test";
}

} // namespace
