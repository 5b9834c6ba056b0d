/*
 * Runs test attempts through the program's windows and compares the result file in usersfile with
 * what each attempt should have left there. Each test signs in, may fix which questions are drawn,
 * then moves and answers. The first answer creates a file of 43 lines: 40 for the questions by
 * their place in the attempt, then group, surname and first name. Handing in brings it to 47
 * lines, the first added one holding the points. The later tests cover a stopped server, empty or
 * repeated input, control characters in names, and a link standing at the file's name.
 */
#include "tests/support/ResultFixtures.h"
#include "tests/windows/TestRoad.h"

#include <QDir>
#include <QFile>

namespace {

// The result file as an attempt through the windows writes it.
class AttemptFileTest : public TestRoad {
protected:
    // The questions are in the table before start(). They get ids 1 to 5 with the right letters A,
    // B, B, D and E, so an attempt that draws ids 2 and 4 and answers B and D earns two points.
    void SetUp() override {
        for (const char* right : {"A", "B", "B", "D", "E"}) {
            folder.addQuestion(QStringLiteral("Вопрос"), QLatin1String(right));
        }
        start();
    }
};

TEST_F(AttemptFileTest, AnAttemptWritesExactlyTheBytesOfTheFormat) {
    // The slash and the backslash cannot stay in a file name, so each becomes an underscore in the
    // stem below. The blank after the second underscore is the one between surname and first name.
    signIn(QStringLiteral("ИВТ-21"), QStringLiteral("Смит/Джонс\\"), QStringLiteral("Анна"));
    drawn({3, 5, 1});
    answer('B');
    question(2);
    answer('C');
    // Question 40 is the last place, so the answers stand at both ends of the answer block with
    // unanswered places between them.
    question(40);
    answer('A');
    const QString stem = QStringLiteral("Смит_Джонс_ Анна");
    EXPECT_EQ(QDir(folder.file(QStringLiteral("usersfile"))).entryList(QDir::Files),
              QStringList{stem + QStringLiteral(".dat")});
    // Whole bytes are compared, so encoding and line ends count too. The file is checked once
    // before handing in and once after.
    EXPECT_EQ(resultFile(stem), resultFixture("open-attempt.dat"));
    program->click(testing().sBitBtn46);
    EXPECT_EQ(resultFile(stem), resultFixture("complete-attempt.dat"));
}

// A lab PC whose server stops during an attempt: the shown question is still answered into the file;
// moving to another question and handing in need the store, so each says the server is gone and
// leaves the attempt as it was, and works once the server is back.
TEST_F(AttemptFileTest,
       WhileTheServerIsStoppedTheAttemptGoesOnAndWhatNeedsItWaitsUntilItIsBack_OnPostgreSQL) {
    if (suiteStore() != StoreKind::PostgreSQL || !testServerControllable()) {
        GTEST_SKIP() << "needs a test server to stop: the PostgreSQL run has one";
    }
    const QString stem = QStringLiteral("Петров Олег");
    // Expects exactly one error since the last check, then clears the list so that the next call
    // counts from zero again. A failed ASSERT leaves only this lambda, and the test itself goes
    // on.
    const auto noConnection = [this](const char* what) {
        ASSERT_EQ(services().errors.size(), 1) << what;
        EXPECT_TRUE(services().errors[0].contains(QStringLiteral("Нет связи с сервером базы данных")))
            << what << ": " << services().errors[0].toStdString();
        services().errors.clear();
    };
    signIn(QStringLiteral("ИВТ-21"), QStringLiteral("Петров"), QStringLiteral("Олег"));
    drawn({2, 4});
    controlTestServer("stop");
    answer('A');
    // A second answer to the same question replaces the first: the line reads "2 B", with no trace
    // of A.
    answer('B');
    EXPECT_EQ(resultLines(stem).value(0), QStringLiteral("2 B"));
    EXPECT_TRUE(services().errors.isEmpty());

    question(2);
    noConnection("another question");
    EXPECT_TRUE(testing().questionButtons[0]->isPressed()) << "still on the first question";
    EXPECT_EQ(memo().first(), QStringLiteral("Вопрос"));
    program->click(testing().sBitBtn46);
    noConnection("handing in");
    EXPECT_TRUE(testing().isVisible());
    EXPECT_FALSE(score().isVisible()) << "no score before the keys were read";
    // 43 lines are 40 answers plus group, surname and first name; the four lines of the summary
    // would make it 47.
    EXPECT_EQ(resultLines(stem).size(), 43) << "no summary written";

    controlTestServer("start");
    // The move refused during the stop is repeated, and question 2 now shows id 4, as the line "4
    // D" below proves.
    question(2);
    answer('D');
    program->click(testing().sBitBtn46);
    EXPECT_TRUE(services().errors.isEmpty());
    EXPECT_TRUE(score().isVisible());
    EXPECT_EQ(points(), QStringLiteral("2"));
    EXPECT_EQ(resultLines(stem).mid(0, 2), (QStringList{QStringLiteral("2 B"), QStringLiteral("4 D")}));
    EXPECT_EQ(resultLines(stem).size(), 47);
}

TEST_F(AttemptFileTest, AnEmptyGroupIsAnEmptyLineAndTheFileStillHas47Lines) {
    signIn(QString(), QStringLiteral("Петров"), QStringLiteral("Олег"));
    drawn({2});
    question(5);
    answer('B');
    program->click(testing().sBitBtn46);
    const QStringList lines = resultLines(QStringLiteral("Петров Олег"));
    ASSERT_EQ(lines.size(), 47);
    // The line index is the question's place less one: question 5 is at index 4, while the 2 in
    // the line is the id of the drawn question.
    EXPECT_EQ(lines[4], QStringLiteral("2 B"));
    EXPECT_EQ(lines[40], QString());
    EXPECT_EQ(lines[43], QStringLiteral("1"));
}

// The first attempt shows that no file appears, the last that an existing one stays.
TEST_F(AttemptFileTest, AnAttemptWithoutAnswersWritesNothingAndLeavesAnEarlierFile) {
    signIn(QStringLiteral("ИВТ-21"), QStringLiteral("Петров"), QStringLiteral("Олег"));
    program->click(testing().sBitBtn46);
    EXPECT_TRUE(QDir(folder.file(QStringLiteral("usersfile"))).isEmpty());
    program->click(score().sBitBtn2);

    signIn(QStringLiteral("ИВТ-21"), QStringLiteral("Петров"), QStringLiteral("Олег"));
    answer('A');
    program->click(testing().sBitBtn46);
    program->click(score().sBitBtn2);
    const QByteArray complete = resultFile(QStringLiteral("Петров Олег"));
    // The group differs from the earlier attempt's, so a rewritten file could not equal the saved
    // bytes.
    signIn(QStringLiteral("ИВТ-22"), QStringLiteral("Петров"), QStringLiteral("Олег"));
    program->click(testing().sBitBtn46);
    EXPECT_EQ(resultFile(QStringLiteral("Петров Олег")), complete);
}

TEST_F(AttemptFileTest, ALaterAttemptUnderTheSameNameReplacesTheFileAtItsFirstAnswer) {
    signIn(QStringLiteral("ИВТ-21"), QStringLiteral("Петров"), QStringLiteral("Олег"));
    answer('A');
    program->click(testing().sBitBtn46);
    program->click(score().sBitBtn2);
    EXPECT_EQ(resultLines(QStringLiteral("Петров Олег")).size(), 47);
    signIn(QStringLiteral("ИВТ-22"), QStringLiteral("Петров"), QStringLiteral("Олег"));
    question(2);
    answer('C');
    const QStringList lines = resultLines(QStringLiteral("Петров Олег"));
    // Back from 47 lines to 43: the file is started anew, neither appended to nor patched. Index 0
    // is empty because this attempt answered only question 2.
    EXPECT_EQ(lines.size(), 43);
    EXPECT_TRUE(lines[0].isEmpty()) << "the earlier attempt's answers are gone";
    EXPECT_EQ(lines[40], QStringLiteral("ИВТ-22"));
}

TEST_F(AttemptFileTest, AControlCharacterInANameBecomesABlankAndTheLinesKeepTheirPlaces) {
    signIn(QStringLiteral("ИВТ-21"), QStringLiteral("Петров"), QStringLiteral("Олег"));
    // What the registration refuses could still reach the writer some other way.
    testing().sEdit1->setText(QStringLiteral("ИВТ\t21"));
    // Each control character is replaced singly, so the pair \r\n gives two underscores in the
    // file name and two blanks in the line. Had a line end survived, the first name would have
    // moved away from index 42.
    testing().sEdit2->setText(QStringLiteral("Пет\r\nров"));
    testing().sEdit3->setText(QString(QStringLiteral("О\u0000лег\u0085")));
    drawn({2});
    answer('B');
    const QString stem = QStringLiteral("Пет__ров О_лег_");
    const QStringList lines = resultLines(stem);
    ASSERT_EQ(lines.size(), 43);
    EXPECT_EQ(lines[0], QStringLiteral("2 B"));
    EXPECT_EQ(lines[40], QStringLiteral("ИВТ 21"));
    EXPECT_EQ(lines[41], QStringLiteral("Пет  ров"));
    EXPECT_EQ(lines[42], QStringLiteral("О лег "));
    // Checked on the raw bytes, apart from the split into lines.
    EXPECT_FALSE(resultFile(stem).contains('\0'));
    program->click(testing().sBitBtn46);
    EXPECT_EQ(resultLines(stem).size(), 47);
}

TEST_F(AttemptFileTest, ALinkAtTheResultFilesNameIsRefusedAndNothingIsWrittenThroughIt) {
    // The link's target is a real file with known content, so anything written through the link
    // would show when it is read back.
    const QString outside = folder.file(QStringLiteral("lection/0.mht"));
    folder.writeFile(QStringLiteral("lection/0.mht"), "a page the attempt must not overwrite");
    const QString link = folder.file(QStringLiteral("usersfile/Петров Олег.dat"));
    ASSERT_TRUE(QFile::link(outside, link));
    signIn(QStringLiteral("ИВТ-21"), QStringLiteral("Петров"), QStringLiteral("Олег"));
    answer('A');
    ASSERT_EQ(services().errors.size(), 1);
    EXPECT_TRUE(services().errors[0].contains(QStringLiteral("ссылка")))
        << services().errors[0].toStdString();
    EXPECT_EQ(counter(), QStringLiteral("1")) << "the answer still counts once";
    program->click(testing().sBitBtn46);
    EXPECT_EQ(services().errors.size(), 2) << "the summary is refused too";
    EXPECT_TRUE(score().isVisible()) << "and the attempt still ends";
    EXPECT_FALSE(testing().isVisible());
    EXPECT_EQ(folder.readFile(QStringLiteral("lection/0.mht")), "a page the attempt must not overwrite");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // Hidden and system entries are listed as well, so a temporary file left behind by the refused
    // writes would be found.
    EXPECT_EQ(QDir(folder.file(QStringLiteral("usersfile")))
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("Петров Олег.dat")});
}

} // namespace
