#include "course/ItemAnalysis.h"
#include "AttemptBuilder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

namespace {

using ItemAnalysis::Flag;

// Empty texts mean that the question does not offer these answers. Nobody choosing C, D or E then
// raises no empty-option flag, which it would for a question with five answers.
const std::array<QString, 5> onlyAB = {QStringLiteral("a"), QStringLiteral("b"), {}, {}, {}};
const std::array<QString, 5> onlyABC = {
    QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), {}, {}};

// Filler questions 2 to 7 (keys A), the first `right` of them answered right, the others B.
QStringList fillers(int right) {
    QStringList lines;
    for (int k = 0; k < 6; ++k) {
        lines << QStringLiteral("%1 %2").arg(k + 2).arg(k < right ? QLatin1Char('A') : QLatin1Char('B'));
    }
    return lines;
}

// Question 1 takes the given answer texts, since its unused options affect its flags. The fillers
// keep all five answers.
BankSnapshot bankWithFillers(const std::array<QString, 5>& firstAnswers) {
    BankSnapshot bank;
    bank.add(bankQuestion(1, QStringLiteral("A"), firstAnswers));
    for (int id = 2; id <= 7; ++id) {
        bank.add(bankQuestion(id, QStringLiteral("A")));
    }
    return bank;
}

// Ten attempts: question 1 answered with the letter given, the fillers right as given.
std::vector<Attempt> tenAttempts(const BankSnapshot& bank, const QString& firstLetters,
                                 const std::vector<int>& right) {
    // Both arguments need ten entries, one for each attempt. An attempt's points are its right
    // fillers plus one if its letter is A, the key of question 1: letter A with 5 fillers makes 6
    // points, letter B with 4 makes 4.
    std::vector<Attempt> attempts;
    for (int i = 0; i < 10; ++i) {
        attempts.push_back(
            attemptOf(QStringList{QStringLiteral("1 ") + firstLetters[i]} + fillers(right[size_t(i)]), bank));
    }
    return attempts;
}

// Gives a pointer into the analysis itself, not a copy, or null when the question is not listed,
// as for one that nobody drew.
const ItemAnalysis::Question* questionOf(const ItemAnalysis::Analysis& analysis, qint64 id) {
    for (const ItemAnalysis::Question& question : analysis.questions) {
        if (question.id == id) {
            return &question;
        }
    }
    return nullptr;
}

// A missing figure and a zero are different results, so presence is compared first. That assertion
// leaves the helper on a mismatch, before an empty value could be read.
void expectNear(std::optional<double> actual, std::optional<double> expected, const char* what) {
    ASSERT_EQ(actual.has_value(), expected.has_value()) << what;
    if (expected) {
        EXPECT_NEAR(*actual, *expected, 1e-12) << what;
    }
}

// The figures expected for one question. An empty optional demands that the analysis gives no
// figure at all.
struct Expected {
    qint64 id;
    int draws;
    std::optional<double> facility;
    std::optional<double> discrimination;
    std::optional<double> upperLower;
    std::vector<Flag> flags;
};

// One set of attempts with its expected outcome. The question ids must match completely and in
// order, while the expected figures may cover just the questions of interest.
struct Case {
    const char* what;
    BankSnapshot bank;
    std::vector<Attempt> attempts;
    int topGroup;
    int bottomGroup;
    std::vector<qint64> questionIds;
    std::vector<Expected> expected;
};

// Other tests take the case with index 3 from this list by position, so new cases belong at the
// end.
std::vector<Case> cases() {
    std::vector<Case> all;
    {
        // Question 1 always right; question 2 right in half the attempts, which makes the points; question 3
        // is in the bank but drawn by nobody.
        Case c{"all right, one question never drawn", {}, {}, 5, 5, {1, 2}, {}};
        c.bank.add(bankQuestion(1, QStringLiteral("A"), {QStringLiteral("a"), {}, {}, {}, {}}));
        c.bank.add(bankQuestion(2, QStringLiteral("B")));
        c.bank.add(bankQuestion(3, QStringLiteral("C")));
        // Five attempts reach 2 points and five reach 1. Ties at the border pull in all equals, so
        // each group grows from three attempts to five.
        for (int i = 0; i < 10; ++i) {
            c.attempts.push_back(attemptOf(
                {QStringLiteral("1 A"), i < 5 ? QStringLiteral("2 B") : QStringLiteral("2 C")}, c.bank));
        }
        // Every draw right: no correlation. The rest of question 2 is always 1: none either.
        c.expected = {{1, 10, 1.0, std::nullopt, 0.0, {Flag::TooEasy, Flag::NoDiscrimination}},
                      {2, 10, 0.5, std::nullopt, 1.0, {Flag::NoDiscrimination, Flag::EmptyOption}}};
        all.push_back(std::move(c));
    }
    {
        Case c{"all wrong", {}, {}, 5, 5, {1, 2}, {}};
        c.bank.add(bankQuestion(1, QStringLiteral("A"), onlyAB));
        c.bank.add(bankQuestion(2, QStringLiteral("B"), onlyABC));
        // Question 1 gives no points, so question 2 alone splits the attempts into five with 1
        // point and five with 0.
        for (int i = 0; i < 10; ++i) {
            c.attempts.push_back(attemptOf(
                {QStringLiteral("1 B"), i < 5 ? QStringLiteral("2 B") : QStringLiteral("2 C")}, c.bank));
        }
        // The top group chose B, never the key; nobody chose A, the key.
        c.expected = {{1,
                       10,
                       0.0,
                       std::nullopt,
                       0.0,
                       {Flag::TooHard, Flag::NoDiscrimination, Flag::KeySuspect, Flag::EmptyOption}},
                      {2, 10, 0.5, std::nullopt, 1.0, {Flag::NoDiscrimination, Flag::EmptyOption}}};
        all.push_back(std::move(c));
    }
    {
        // Points 6 5 4 4 3 3 2 1 1 0: the top 27 % of ten is three attempts, and the fourth has as many
        // points as the third, so it is in the top group too; the bottom group is the three with at most 1
        // point. Question 1: right 3 of 4 at the top, 1 of 3 at the bottom. Discrimination by hand over
        // (right, rest): mean 0.6 and 2.3, sum of products 15 - 13.8 = 1.2, squares 2.4 and 81 - 52.9
        // = 28.1: 1.2 / sqrt(2.4 x 28.1).
        Case c{
            "ties at the border of the groups", bankWithFillers(onlyAB), {}, 4, 3, {1, 2, 3, 4, 5, 6, 7}, {}};
        c.attempts = tenAttempts(c.bank, QStringLiteral("AAABABABAB"), {5, 4, 3, 4, 2, 3, 1, 1, 0, 0});
        // The correlation is about 0.146: positive, yet still low enough for the flag. Questions 2
        // to 7 are listed in the analysis but have no figures checked here.
        c.expected = {{1, 10, 0.6, 1.2 / std::sqrt(2.4 * 28.1), 0.75 - 1.0 / 3, {Flag::NoDiscrimination}}};
        all.push_back(std::move(c));
    }
    {
        // Question 1's key is A, but the top group (points 6 5 4 4) chose C three times out of four.
        // By hand: mean 0.5 and 2.7, products 8 - 13.5 = -5.5, squares 2.5 and 105 - 72.9 = 32.1.
        Case c{"a key the top group avoids", bankWithFillers(onlyABC), {}, 4, 3, {1, 2, 3, 4, 5, 6, 7}, {}};
        // The points are 6 5 4 4 3 3 3 2 1 1. The bottom three answered A, B, A, so two of them
        // are right against one of four at the top, which makes the upper-lower figure negative.
        c.attempts = tenAttempts(c.bank, QStringLiteral("CCCACAAABA"), {6, 5, 4, 3, 3, 2, 2, 1, 1, 0});
        c.expected = {{1,
                       10,
                       0.5,
                       -5.5 / std::sqrt(2.5 * 32.1),
                       0.25 - 2.0 / 3,
                       {Flag::NoDiscrimination, Flag::Reversed, Flag::KeySuspect}}};
        all.push_back(std::move(c));
    }
    {
        // Question 9 is drawn once, in the first attempt: no figures, only its counts.
        Case c{"a question drawn once", bankWithFillers(onlyAB), {}, 4, 3, {1, 2, 3, 4, 5, 6, 7, 9}, {}};
        c.bank.add(bankQuestion(9, QStringLiteral("D")));
        c.attempts = tenAttempts(c.bank, QStringLiteral("AAABABABAB"), {5, 4, 3, 4, 2, 3, 1, 1, 0, 0});
        c.attempts[5].answerLines[20] = QStringLiteral("9 E");
        c.expected = {{9, 1, std::nullopt, std::nullopt, std::nullopt, {Flag::FewData}}};
        all.push_back(std::move(c));
    }
    return all;
}

TEST(ItemAnalysisTest, FiguresAndFlagsOfSmallSetsAsComputedByHand) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        const ItemAnalysis::Analysis analysis = ItemAnalysis::analyse(c.attempts, c.bank);
        EXPECT_EQ(analysis.topGroup, c.topGroup);
        EXPECT_EQ(analysis.bottomGroup, c.bottomGroup);
        std::vector<qint64> ids;
        for (const ItemAnalysis::Question& question : analysis.questions) {
            ids.push_back(question.id);
        }
        // Questions in the bank that were not drawn must be absent, such as question 3 of the
        // first case.
        EXPECT_EQ(ids, c.questionIds);
        for (const Expected& expected : c.expected) {
            SCOPED_TRACE(expected.id);
            const ItemAnalysis::Question* question = questionOf(analysis, expected.id);
            ASSERT_TRUE(question);
            EXPECT_EQ(question->all.draws, expected.draws);
            expectNear(question->facility, expected.facility, "facility");
            expectNear(question->discrimination, expected.discrimination, "discrimination");
            expectNear(question->upperLower, expected.upperLower, "upper-lower");
            // Flags are compared as their words, so a failure prints text that can be read.
            EXPECT_EQ(ItemAnalysis::words(question->flags), ItemAnalysis::words(expected.flags));
        }
    }
}

TEST(ItemAnalysisTest, ChoicesAreCountedOverAllAndEachGroupWithLinesWithoutALetterApart) {
    Case c = std::move(cases()[3]);
    // The last attempt had "1 A". Without its letter the line is still a draw and still not right,
    // but it moves from the count of A, which falls from 5 to 4, to the unanswered. The bottom
    // group keeps its three draws and has one right instead of two.
    c.attempts[9].answerLines[0] = QStringLiteral("1");
    const ItemAnalysis::Question& question = *questionOf(ItemAnalysis::analyse(c.attempts, c.bank), 1);
    EXPECT_EQ(question.all.options, (std::array<int, 5>{4, 1, 4, 0, 0}));
    EXPECT_EQ(question.all.unanswered, 1);
    EXPECT_EQ(question.top.options, (std::array<int, 5>{1, 0, 3, 0, 0}));
    EXPECT_EQ(question.bottom.draws, 3);
    EXPECT_EQ(question.bottom.right, 1);
}

TEST(ItemAnalysisTest, AQuestionDrawnTwiceInAnAttemptIsTwoDrawsAgainstTheRestWithoutBoth) {
    BankSnapshot bank = bankWithFillers(onlyAB);
    std::vector<Attempt> attempts =
        tenAttempts(bank, QStringLiteral("AAABABABAB"), {5, 4, 3, 4, 2, 3, 1, 1, 0, 0});
    // The first attempt draws question 1 twice more, right once, wrong once: three draws, 6 points by
    // its lines, and the rest without question 1 stays 5 for all three.
    attempts[0].answerLines[10] = QStringLiteral("1 A");
    attempts[0].answerLines[11] = QStringLiteral("1 B");
    const ItemAnalysis::Question& question = *questionOf(ItemAnalysis::analyse(attempts, bank), 1);
    EXPECT_EQ(question.all.draws, 12);
    EXPECT_EQ(question.all.right, 7);
    // One entry for each draw, 1 when right. The first three belong to the first attempt and the
    // other nine to the remaining attempts in order.
    const double x[] = {1, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1, 0};
    // The points of the same attempt without any of its draws of question 1. Leaving out just the
    // draw at hand would give the first attempt 5, 5 and 6 instead of 5 three times.
    const double y[] = {5, 5, 5, 4, 3, 4, 2, 3, 1, 1, 0, 0};
    double mx = 0, my = 0;
    for (int i = 0; i < 12; ++i) {
        mx += x[i] / 12;
        my += y[i] / 12;
    }
    // Sums of products and squares about the means. Their ratio is the correlation, and the number
    // of draws cancels out, so nothing is divided by it.
    double xy = 0, xx = 0, yy = 0;
    for (int i = 0; i < 12; ++i) {
        xy += (x[i] - mx) * (y[i] - my);
        xx += (x[i] - mx) * (x[i] - mx);
        yy += (y[i] - my) * (y[i] - my);
    }
    ASSERT_TRUE(question.discrimination);
    EXPECT_NEAR(*question.discrimination, xy / std::sqrt(xx * yy), 1e-12);
}

TEST(ItemAnalysisTest, LinesOfQuestionsNoLongerInTheBankAndEmptyLinesCountForNoQuestion) {
    BankSnapshot bank;
    bank.add(bankQuestion(1, QStringLiteral("A")));
    // Of these four lines "8 A" names a question the bank lacks and "x B" has no number at all;
    // both count as unknown. The empty line and the padding up to 40 lines do not.
    const ItemAnalysis::Analysis analysis = ItemAnalysis::analyse(
        {attemptOf({QStringLiteral("1 A"), QStringLiteral("8 A"), {}, QStringLiteral("x B")}, bank)}, bank);
    ASSERT_EQ(analysis.questions.size(), 1u);
    EXPECT_EQ(analysis.questions[0].all.draws, 1);
    EXPECT_EQ(analysis.unknownQuestionLines, 2);
}

TEST(ItemAnalysisTest, TheSummaryDescribesTheStoredPointsAndGrades) {
    BankSnapshot bank;
    std::vector<Attempt> attempts;
    for (const int points : {10, 40, 20, 30, 99}) {
        // The answer lines are empty, so figures taken from them would all be 0. The values set
        // below show that the summary uses the stored ones.
        Attempt attempt = attemptOf({}, bank);
        const Grading::Score score = Grading::score(points);
        attempt.summary.points = score.points;
        attempt.summary.percentage = score.percentage;
        attempt.summary.grade = score.grade;
        attempts.push_back(attempt);
    }
    // Grade 7 lies outside 2 to 5 and 99 points outside the 40 possible. Such an attempt still
    // counts in the number, mean and median, but gets no place in the grade counts or the
    // histogram, which therefore total 4.
    attempts.back().summary.grade = 7;
    const ItemAnalysis::Summary all = ItemAnalysis::analyse(attempts, bank).summary;
    EXPECT_EQ(all.attempts, 5);
    EXPECT_DOUBLE_EQ(all.mean, 39.8);
    EXPECT_DOUBLE_EQ(all.median, 30);
    // Sample deviation: squares 29.8² + 0.2² + 19.8² + 9.8² + 59.2² over 4.
    ASSERT_TRUE(all.standardDeviation);
    EXPECT_NEAR(*all.standardDeviation,
                std::sqrt((29.8 * 29.8 + 0.04 + 19.8 * 19.8 + 9.8 * 9.8 + 59.2 * 59.2) / 4), 1e-12);
    EXPECT_EQ(all.grades, (std::array<int, 4>{1, 1, 1, 1}));
    int histogramTotal = 0;
    for (const int count : all.histogram) {
        histogramTotal += count;
    }
    EXPECT_EQ(histogramTotal, 4);
    EXPECT_EQ(all.histogram[10], 1);
    EXPECT_EQ(all.histogram[40], 1);

    // Without the 99 an even number remains, and the median is the mean of the middle two: 20 and
    // 30 give 25.
    attempts.pop_back();
    const ItemAnalysis::Summary even = ItemAnalysis::analyse(attempts, bank).summary;
    EXPECT_DOUBLE_EQ(even.median, 25);
    // A sample deviation divides by the count less one, so a single attempt has none.
    const ItemAnalysis::Summary one = ItemAnalysis::analyse({attempts[0]}, bank).summary;
    EXPECT_FALSE(one.standardDeviation);
    EXPECT_DOUBLE_EQ(one.median, 10);
    const ItemAnalysis::Analysis none = ItemAnalysis::analyse({}, bank);
    EXPECT_EQ(none.summary.attempts, 0);
    EXPECT_EQ(none.topGroup, 0);
}

// The key A is avoided by the top group, which chose C. Rest scores 6 5 4 3 3 2 2 1 1 0 (mean 2.7,
// squares 32.1); C chosen at 6 5 4 3, B at 1, A at the others, D and E never. Per option by hand:
// products A 8 - 13.5, B 1 - 2.7, C 18 - 10.8; squares of choosing A 2.5, B 0.9, C 2.4.
// The 5 right answers would at best fill the top group's 4 draws, the fifth in the middle: 1 - 0.
TEST(ItemAnalysisTest, EachOptionHasItsShareMeanRestAndCorrelationAndTheIndexItsEfficiency) {
    Case c = std::move(cases()[3]);
    const ItemAnalysis::Analysis analysis = ItemAnalysis::analyse(c.attempts, c.bank);
    const ItemAnalysis::Question& question = *questionOf(analysis, 1);
    const struct {
        std::optional<double> share;
        std::optional<double> meanRest;
        std::optional<double> correlation;
    } expected[] = {{0.5, 1.6, -5.5 / std::sqrt(2.5 * 32.1)},
                    {0.1, 1.0, -1.7 / std::sqrt(0.9 * 32.1)},
                    {0.4, 4.5, 7.2 / std::sqrt(2.4 * 32.1)},
                    {0.0, std::nullopt, std::nullopt},
                    {0.0, std::nullopt, std::nullopt}};
    for (size_t option = 0; option < 5; ++option) {
        SCOPED_TRACE(option);
        expectNear(question.options[option].share, expected[option].share, "share");
        expectNear(question.options[option].meanRest, expected[option].meanRest, "mean rest score");
        expectNear(question.options[option].correlation, expected[option].correlation, "correlation");
    }
    EXPECT_EQ(question.options[0].correlation, question.discrimination);
    expectNear(question.efficiency, 0.25 - 2.0 / 3, "efficiency");

    // A question every draw got right can discriminate no better than 0: no efficiency.
    const BankSnapshot bank = bankWithFillers(onlyAB);
    const ItemAnalysis::Analysis allRight = ItemAnalysis::analyse(
        tenAttempts(bank, QStringLiteral("AAAAAAAAAA"), {6, 5, 4, 3, 3, 2, 2, 1, 1, 0}), bank);
    EXPECT_FALSE(questionOf(allRight, 1)->efficiency);
    expectNear(questionOf(allRight, 1)->options[0].share, 1.0, "share of a key everybody chose");
    EXPECT_FALSE(questionOf(allRight, 1)->options[0].correlation);
}

// A wrong option that goes with higher rest scores than the key is suspect even when the top group
// chose the key most: here the top group (points 7 6 5) chose only A, but B stands at the rest
// scores 3 3 3 2 (mean 2.75) and A also at the lowest, 1 0 0 (its mean 2.67 against 2.7 overall).
TEST(ItemAnalysisTest, AWrongOptionCorrelatingAboveTheKeyMarksTheKeySuspect) {
    const BankSnapshot bank = bankWithFillers(onlyAB);
    const ItemAnalysis::Analysis analysis = ItemAnalysis::analyse(
        tenAttempts(bank, QStringLiteral("AAABBBBAAA"), {6, 5, 4, 3, 3, 3, 2, 1, 0, 0}), bank);
    const ItemAnalysis::Question& question = *questionOf(analysis, 1);
    ASSERT_TRUE(question.options[1].correlation);
    EXPECT_GT(*question.options[1].correlation, 0);
    EXPECT_GT(question.top.options[0], question.top.options[1]);
    const std::vector<Flag>& flags = question.flags;
    EXPECT_NE(std::find(flags.begin(), flags.end(), Flag::KeySuspect), flags.end());
}

// Stored points 10 20 30 40: mean 25, sample variance 500/3, symmetric, so no skewness; the fourth
// moment 25625 over the second's square 15625 gives -1.36, corrected ((5 x -1.36 + 6) x 3 / 2) -1.2.
// Question 1 right in three of four draws, question 2 in two: m = (4 x 0.1875 + 4 x 0.25) / 8.
TEST(ItemAnalysisTest, TheWholeTestHasItsAlphaErrorOfMeasurementSkewnessAndKurtosis) {
    BankSnapshot bank;
    bank.add(bankQuestion(1, QStringLiteral("A")));
    bank.add(bankQuestion(2, QStringLiteral("A")));
    const QStringList answers[] = {{QStringLiteral("1 A"), QStringLiteral("2 A")},
                                   {QStringLiteral("1 A"), QStringLiteral("2 B")},
                                   {QStringLiteral("1 B"), QStringLiteral("2 B")},
                                   {QStringLiteral("1 A"), QStringLiteral("2 A")}};
    std::vector<Attempt> attempts;
    for (int k = 0; k < 4; ++k) {
        attempts.push_back(attemptOf(answers[k], bank));
        attempts.back().summary.points = 10 * (k + 1);
    }
    const ItemAnalysis::Summary whole = ItemAnalysis::analyse(attempts, bank).summary;
    const double variance = 500.0 / 3;
    const double alpha = 40.0 / 39 * (1 - 40 * ((4 * 0.1875 + 4 * 0.25) / 8) / variance);
    expectNear(whole.alpha, alpha, "alpha");
    expectNear(whole.measurementError, std::sqrt(variance * (1 - alpha)), "error of measurement");
    expectNear(whole.skewness, 0.0, "skewness");
    expectNear(whole.kurtosis, -1.2, "kurtosis");
    EXPECT_EQ(
        ItemAnalysis::summaryFigures(whole),
        (std::vector<std::pair<QString, QString>>{
            {QStringLiteral("Попыток"), QStringLiteral("4")},
            {QStringLiteral("Средний балл"), QStringLiteral("25.000000")},
            {QStringLiteral("Стандартное отклонение"), QString::number(std::sqrt(variance), 'f', 6)},
            {QStringLiteral("Альфа"), QString::number(alpha, 'f', 6)},
            {QStringLiteral("Ошибка измерения"), QString::number(std::sqrt(variance * (1 - alpha)), 'f', 6)},
            {QStringLiteral("Асимметрия"), QStringLiteral("0.000000")},
            {QStringLiteral("Эксцесс"), QStringLiteral("-1.200000")}}));

    // Three attempts have no kurtosis; points that do not vary, none of the four figures.
    attempts.pop_back();
    const ItemAnalysis::Summary three = ItemAnalysis::analyse(attempts, bank).summary;
    EXPECT_TRUE(three.skewness);
    EXPECT_FALSE(three.kurtosis);
    for (Attempt& attempt : attempts) {
        attempt.summary.points = 20;
    }
    const ItemAnalysis::Summary even = ItemAnalysis::analyse(attempts, bank).summary;
    EXPECT_FALSE(even.alpha);
    EXPECT_FALSE(even.measurementError);
    EXPECT_FALSE(even.skewness);
    EXPECT_FALSE(even.kurtosis);
}

TEST(ItemAnalysisTest, TheTableRowHasSixDecimalsWithAPointAndEmptyCellsForMissingFigures) {
    Case c = std::move(cases()[3]);
    const ItemAnalysis::Analysis analysis = ItemAnalysis::analyse(c.attempts, c.bank);
    const QStringList row = ItemAnalysis::tableRow(*questionOf(analysis, 1), ItemAnalysis::TextLength::Whole);
    EXPECT_EQ(row, (QStringList{QStringLiteral("1"),
                                QStringLiteral("Вопрос 1"),
                                QStringLiteral("10"),
                                QStringLiteral("0.500000"),
                                QStringLiteral("-0.613960"),
                                QStringLiteral("-0.416667"),
                                QStringLiteral("5"),
                                QStringLiteral("1"),
                                QStringLiteral("4"),
                                QStringLiteral("0"),
                                QStringLiteral("0"),
                                QStringLiteral("0"),
                                QStringLiteral("A"),
                                QStringLiteral("не различает, обратная связь, ключ?"),
                                QStringLiteral("-0.416667"),
                                QStringLiteral("-0.613960"),
                                QStringLiteral("-0.316282"),
                                QStringLiteral("0.820303"),
                                QString(),
                                QString()}));
    EXPECT_EQ(ItemAnalysis::tableHeader().join(u';'),
              QStringLiteral("id;Текст;Выдан;Лёгкость;Различение;Верх-низ;A;B;C;D;E;Без ответа;Ключ;Отметки;"
                             "Эффективность;r A;r B;r C;r D;r E"));
    ItemAnalysis::Question few;
    few.id = 9;
    few.flags = {Flag::FewData};
    EXPECT_EQ(ItemAnalysis::tableRow(few, ItemAnalysis::TextLength::Start).mid(3, 3),
              (QStringList{QString(), QString(), QString()}));
    EXPECT_EQ(ItemAnalysis::textStart(QString(80, u'x') + QStringLiteral("\nи ещё")).size(), 60);
}

} // namespace
