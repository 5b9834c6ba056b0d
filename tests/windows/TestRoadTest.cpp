/*
 * Plays one attempt from registration to the score and back to the main window. Each of the sixty
 * questions has C as its right answer, so the expected score follows from the keys pressed,
 * whichever questions are drawn.
 */
#include "tests/windows/TestRoad.h"

#include <QTest>

namespace {

class TestRoadTest : public TestRoad {};

// One whole attempt as a student makes it, by keyboard where a student would use it.
TEST_F(TestRoadTest, FromTheMainWindowThroughTheTestAndBack) {
    folder.addLectures({QStringLiteral("Введение"), QStringLiteral("Алгоритмы")});
    for (int i = 1; i <= 60; ++i) {
        folder.addQuestion(QStringLiteral("Вопрос %1").arg(i), QStringLiteral("C"));
    }
    start();
    TForm1& main = *windows().Form1;
    // A lecture is selected so that the index of -1 at the end can show the list was rebuilt.
    main.ListBox1->setItemIndex(1);
    program->trigger(main.N10);
    ASSERT_TRUE(registration().isActive());

    registration().sEdit1->setFocus();
    RunningProgram::typeText(registration().sEdit1, QStringLiteral("ИВТ-21"));
    QTest::keyClick(registration().sEdit1, Qt::Key_Tab);
    // Typing goes wherever Tab has moved the focus, so a wrong tab order puts the surname into
    // another field and fails the checks below.
    RunningProgram::typeText(QApplication::focusWidget(), QStringLiteral("Иванов"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    RunningProgram::typeText(QApplication::focusWidget(), QStringLiteral("Иван"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    RunningProgram::settle();
    ASSERT_TRUE(testing().isActive());
    EXPECT_EQ(testing().sEdit2->text(), QStringLiteral("Иванов"));
    EXPECT_EQ(testing().sEdit3->text(), QStringLiteral("Иван"));

    for (int k = 1; k <= 40; ++k) {
        // Odd questions get C and even ones D: 20 of 40 are right, hence 20 points and 50 percent.
        QTest::keyClick(&testing(), k % 2 ? Qt::Key_C : Qt::Key_D);
        QTest::keyClick(&testing(), Qt::Key_PageDown);
        RunningProgram::settle();
    }
    EXPECT_EQ(counter(), QStringLiteral("40"));
    program->click(testing().sBitBtn46);

    ASSERT_TRUE(score().isActive());
    EXPECT_EQ(points(), QStringLiteral("20"));
    EXPECT_EQ(percentage(), QStringLiteral("50"));
    EXPECT_EQ(grade(), QStringLiteral("3"));
    EXPECT_EQ(resultLines(QStringLiteral("Иванов Иван")).size(), 47);
    QTest::keyClick(&score(), Qt::Key_Return);
    RunningProgram::settle();

    EXPECT_FALSE(score().isVisible());
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(main.isActive());
    EXPECT_EQ(main.ListBox1->count(), 2);
    EXPECT_EQ(main.ListBox1->itemIndex(), -1) << "the lecture list was rebuilt";
    EXPECT_TRUE(services().errors.isEmpty()) << services().errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace
