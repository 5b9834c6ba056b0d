/*
 * Checks the way from answer lines to points, from points to a percentage and from there to a
 * grade. Points come from matching each line's letter with a key that a lookup function supplies,
 * so the tests put a small hash in place of a bank. With 40 lines a point is worth 2.5 %, which is
 * why rounding matters for each odd count.
 */
#include "course/Grading.h"

#include <QHash>
#include <gtest/gtest.h>

namespace {

// Halves go to the even neighbour: 1 point is 2.5 % and gives 2, while 3 points are 7.5 % and give
// 8. Plain rounding up would turn 29 points (72.5 %) into 73 instead of 72.
TEST(GradingTest, PercentageRoundsHalvesToEvenAndTheBandsMeetAtTheirEdges) {
    struct Case {
        int points;
        int percentage;
        int grade;
    } cases[] = {
        {0, 0, 2},   {1, 2, 2},   {3, 8, 2},   {5, 12, 2},  {7, 18, 2},  {19, 48, 2}, {20, 50, 3},
        {21, 52, 3}, {29, 72, 3}, {30, 75, 4}, {33, 82, 4}, {35, 88, 4}, {36, 90, 5}, {40, 100, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Grading::percentage(c.points), c.percentage) << c.points << " points";
        EXPECT_EQ(Grading::grade(c.percentage), c.grade) << c.percentage << " %";
        EXPECT_EQ(Grading::score(c.points), (Grading::Score{c.points, c.percentage, c.grade}));
    }
    // Every half of the 40 lines: an odd count of points lies on a half, which goes to the even side.
    for (int points = 1; points <= 39; points += 2) {
        // Integer division drops the half: for 3 points 15 / 2 is 7, which is odd, so 8 is
        // expected; for 5 points 25 / 2 is 12, which is even and stays.
        const int below = points * 5 / 2;
        EXPECT_EQ(Grading::percentage(points), below % 2 == 0 ? below : below + 1) << points << " points";
    }
    // The edges are tested on percentages directly, since no count of points out of 40 gives 49,
    // 74 or 89.
    for (const auto& [percentage, grade] : {std::pair{49, 2}, {50, 3}, {74, 3}, {75, 4}, {89, 4}, {90, 5}}) {
        EXPECT_EQ(Grading::grade(percentage), grade) << percentage << " %";
    }
}

// A bank with the keys of its questions; a question not in it has no key.
Grading::KeyOf bank(const QHash<QString, QString>& keys) {
    // The hash is captured by value, so the returned function does not depend on the argument's
    // lifetime. An unknown id gives no value, which differs from an empty key.
    return [keys](QStringView id) -> std::optional<QString> {
        if (const auto found = keys.find(id.toString()); found != keys.end()) {
            return *found;
        }
        return std::nullopt;
    };
}

// Pads the answers with empty lines to the full count, as in a test left partly unanswered. A
// longer list would stay as it is.
QStringList answerLines(const QStringList& answered) {
    QStringList lines = answered;
    while (lines.size() < Grading::questionCount) {
        lines << QString();
    }
    return lines;
}

TEST(GradingTest, EachAnswerLineCountsByItselfAgainstItsQuestionsKeyAsItStands) {
    // Keys 2 and 3 are irregular on purpose: one is lower-case and one has a blank after it.
    // Trimming or changing case in the comparison would break the cases that rely on them.
    const QHash<QString, QString> keys{{QStringLiteral("1"), QStringLiteral("A")},
                                       {QStringLiteral("2"), QStringLiteral("b")},
                                       {QStringLiteral("3"), QStringLiteral("C ")},
                                       {QStringLiteral("4"), QStringLiteral("D")}};
    struct Case {
        const char* what;
        QStringList answered;
        int points;
    } cases[] = {
        {"nothing answered", {}, 0},
        {"the right letter", {QStringLiteral("1 A")}, 1},
        {"a wrong letter", {QStringLiteral("1 B")}, 0},
        {"a lower-case key is not the upper-case letter", {QStringLiteral("2 B")}, 0},
        {"a lower-case key is matched only as it stands", {QStringLiteral("2 b")}, 1},
        {"a key with a blank beside it matches no letter", {QStringLiteral("3 C")}, 0},
        {"the same question twice counts twice", {QStringLiteral("1 A"), QStringLiteral("1 A")}, 2},
        {"a question no longer in the bank is wrong", {QStringLiteral("99 A")}, 0},
        {"a line without a letter is wrong", {QStringLiteral("1")}, 0},
        {"an empty line between answers counts nothing",
         {QStringLiteral("1 A"), QString(), QStringLiteral("4 D")},
         2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Grading::points(answerLines(c.answered), bank(keys)), c.points) << c.what;
    }
}

TEST(GradingTest, OnlyTheFortyAnswerLinesAreGraded) {
    const QHash<QString, QString> keys{{QStringLiteral("1"), QStringLiteral("A")}};
    QStringList lines;
    // All 40 lines are right and so are the three added after them; a result of 43 would mean that
    // the grading ran past the answers.
    for (int i = 0; i < Grading::questionCount; ++i) {
        lines << QStringLiteral("1 A");
    }
    // The lines after them (group, surname, first name) are never taken for answers.
    lines << QStringLiteral("1 A") << QStringLiteral("1 A") << QStringLiteral("1 A");
    EXPECT_EQ(Grading::points(lines, bank(keys)), 40);
    EXPECT_EQ(Grading::points(lines.mid(0, 10), bank(keys)), 10) << "a short list is no fault";
}

} // namespace
