/*
 * Drives whole test attempts through the program's windows and checks how the answers become
 * points, a percentage and a grade, both in the score window and in the result file. The fixture
 * fills a bank of forty questions, starts the program, signs a student in and fixes which
 * questions the attempt draws, so a test only has to choose its answers and a way of ending the
 * attempt. Ending it, by button or by title bar, hides the testing window and shows the score
 * window. Later tests disturb the bank or the result directory in mid-attempt.
 */
#include "tests/windows/TestRoad.h"

#include <QDir>
#include <QFile>
#include <QWindow>

namespace {

// Forty questions whose right answer is A; question k of the attempt is question k of the bank.
class ScoringTest : public TestRoad {
protected:
    // The questions go in before start(), because the program reads the bank at start-up. Signing
    // in follows, and the draw is set last, once there is an attempt to set it for.
    void SetUp() override {
        for (int i = 1; i <= 40; ++i) {
            folder.addQuestion(QStringLiteral("Вопрос %1").arg(i), QStringLiteral("A"));
        }
        start();
        signIn(QStringLiteral("ИВТ-21"), QStringLiteral("Иванов"), QStringLiteral("Иван"));
        std::vector<int> ids;
        for (int i = 1; i <= 40; ++i) {
            ids.push_back(i);
        }
        drawn(ids);
    }
    // Answers all forty questions, the first ones correctly: with right = 3, questions 1 to 3 get
    // A and 4 to 40 get B. With 0 every question is answered wrongly, which differs from giving no
    // answer at all.
    void answerRight(int right) {
        for (int k = 1; k <= 40; ++k) {
            question(k);
            answer(k <= right ? 'A' : 'B');
        }
    }
    QStringList shown() { return {points(), percentage(), grade()}; }
};

// One row of the scoring table: the number of right answers out of forty, and the texts expected
// for it on screen and in the file.
struct Grade {
    int right;
    const char* percentage;
    const char* grade;
};

class ScoringTableTest : public ScoringTest, public ::testing::WithParamInterface<Grade> {};

TEST_P(ScoringTableTest, PointsGivePercentageWithHalvesToEvenAndTheGradeBand) {
    const Grade& g = GetParam();
    answerRight(g.right);
    program->click(testing().sBitBtn46);
    EXPECT_FALSE(testing().isVisible());
    EXPECT_TRUE(score().isVisible());
    EXPECT_EQ(shown(),
              (QStringList{QString::number(g.right), QLatin1String(g.percentage), QLatin1String(g.grade)}));
    // Indexes 0 to 42 hold what comes before the score, so mid(43) leaves the last four lines:
    // points, percentage, grade and date. A line added to or dropped from the file shifts this
    // index.
    EXPECT_EQ(resultLines(QStringLiteral("Иванов Иван")).mid(43),
              (QStringList{QString::number(g.right), QLatin1String(g.percentage), QLatin1String(g.grade),
                           QStringLiteral("20.12.2026")}));
}

// Each right answer is worth 2.5 percent, so odd counts land on a half: 1 gives 2.5 and rounds to
// 2, 3 gives 7.5 and rounds to 8, 29 gives 72.5 and rounds to 72. The pairs 19/20, 29/30 and 35/36
// sit on either side of the grade limits at 50, 75 and 90.
INSTANTIATE_TEST_SUITE_P(Bands, ScoringTableTest,
                         ::testing::Values(Grade{0, "0", "2"}, Grade{1, "2", "2"}, Grade{3, "8", "2"},
                                           Grade{19, "48", "2"}, Grade{20, "50", "3"}, Grade{29, "72", "3"},
                                           Grade{30, "75", "4"}, Grade{35, "88", "4"}, Grade{36, "90", "5"},
                                           Grade{40, "100", "5"}),
                         [](const ::testing::TestParamInfo<Grade>& parameter) {
                             // Test names must be unique and may hold only letters, digits and
                             // underscores; the count of right answers differs in every row.
                             return "Right" + std::to_string(parameter.param.right);
                         });

TEST_F(ScoringTest, NoAnswerScoresZeroWithTheNamesAndWritesNoFile) {
    testing().windowHandle()->close();
    // Closing through the window handle goes the way of the title bar, so pending events are
    // processed before the result is checked.
    RunningProgram::settle();
    EXPECT_FALSE(testing().isVisible());
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("2")}));
    EXPECT_EQ(score().sEdit1->text(), QStringLiteral("ИВТ-21"));
    EXPECT_EQ(score().sEdit2->text(), QStringLiteral("Иванов"));
    EXPECT_EQ(score().sEdit3->text(), QStringLiteral("Иван"));
    EXPECT_TRUE(QDir(folder.file(QStringLiteral("usersfile"))).isEmpty());
}

TEST_F(ScoringTest, OnlyTheExactLetterCountsAndTwoButtonsOnOneQuestionCountTwice) {
    // Neither a lower-case key nor one with a leading space equals the answer A, so questions 1
    // and 2 earn nothing below.
    folder.execute(QStringLiteral("UPDATE test SET otvet = 'a' WHERE id = 1"));
    folder.execute(QStringLiteral("UPDATE test SET otvet = ' A' WHERE id = 2"));
    // The bank was read at start-up, so the changes need a fresh start.
    program.reset();
    start();
    signIn(QStringLiteral("ИВТ-21"), QStringLiteral("Иванов"), QStringLiteral("Иван"));
    // Question 3 is drawn twice, so four A answers give 0 + 0 + 1 + 1 = 2 points.
    drawn({1, 2, 3, 3});
    for (int k = 1; k <= 4; ++k) {
        question(k);
        answer('A');
    }
    program->click(testing().sBitBtn46);
    EXPECT_EQ(points(), QStringLiteral("2")) << "only question 3 counts, on each of its buttons";
}

TEST_F(ScoringTest, AQuestionDeletedWhileTheAttemptIsOpenCountsAsWrong) {
    answerRight(2);
    // Question 2, answered last, stays the current record when a teacher deletes it meanwhile.
    question(2);
    folder.execute(QStringLiteral("DELETE FROM test WHERE id = 2"));
    program->click(testing().sBitBtn46);
    // Questions 1 and 2 were both answered A; with the second one's key gone, only the first still
    // earns a point.
    EXPECT_EQ(points(), QStringLiteral("1")) << "its line is not graded against another key";
    EXPECT_EQ(resultLines(QStringLiteral("Иванов Иван"))[1], QStringLiteral("2 A")) << "the answer is kept";
}

TEST_F(ScoringTest, TheTitleBarScoresLikeHandingInAndExitBringsTheMainWindowBack) {
    answerRight(20);
    testing().windowHandle()->close();
    RunningProgram::settle();
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("20"), QStringLiteral("50"), QStringLiteral("3")}));
    // The main window stays hidden while the score is on show; leaving the score window is what
    // brings it back.
    EXPECT_FALSE(windows().Form1->isVisible());
    program->click(score().sBitBtn2);
    EXPECT_FALSE(score().isVisible());
    EXPECT_TRUE(windows().Form1->isVisible());
    EXPECT_TRUE(windows().Form1->isActive());
}

TEST_F(ScoringTest, ClosingTheScoreWindowByItsTitleBarAlsoBringsTheMainWindowBack) {
    program->click(testing().sBitBtn46);
    score().windowHandle()->close();
    RunningProgram::settle();
    EXPECT_TRUE(windows().Form1->isVisible());
}

TEST_F(ScoringTest, AResultFileRemovedDuringTheAttemptIsWrittenWholeAtTheEnd) {
    answerRight(3);
    QDir(folder.file(QStringLiteral("usersfile"))).removeRecursively();
    program->click(testing().sBitBtn46);
    EXPECT_TRUE(services().errors.isEmpty());
    const QStringList lines = resultLines(QStringLiteral("Иванов Иван"));
    // The size is asserted first, because the indexing below would run past the end of a shorter
    // list. The 47 lines are the 43 before the score plus the four of the score itself.
    ASSERT_EQ(lines.size(), 47);
    EXPECT_EQ(lines[0], QStringLiteral("1 A"));
    EXPECT_EQ(lines.mid(43), (QStringList{QStringLiteral("3"), QStringLiteral("8"), QStringLiteral("2"),
                                          QStringLiteral("20.12.2026")}));
}

TEST_F(ScoringTest, WhenNoFileCanBeWrittenTheErrorShowsAndTheAttemptStillEnds) {
    answerRight(3);
    QDir(folder.file(QStringLiteral("usersfile"))).removeRecursively();
    // A plain file now holds the directory's name, so the directory cannot simply be created again
    // as in the previous test.
    folder.writeFile(QStringLiteral("usersfile"), "a file where the directory was");
    program->click(testing().sBitBtn46);
    // One error is reported for the whole hand-in, and the score is still computed and shown
    // without a file.
    EXPECT_EQ(services().errors.size(), 1);
    EXPECT_FALSE(testing().isVisible());
    EXPECT_TRUE(score().isVisible());
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("3"), QStringLiteral("8"), QStringLiteral("2")}));
    EXPECT_EQ(score().sEdit2->text(), QStringLiteral("Иванов"));
}

} // namespace
