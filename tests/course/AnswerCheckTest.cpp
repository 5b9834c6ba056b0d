/*
 * Checks that stored results are compared with what their answer lines score against a bank.
 * Attempts come either from fixture files read from disk or from attemptOf, which scores the lines
 * with the bank it is given, so a finding there needs a missing question or a bank whose keys
 * differ. The findings are then compared as whole sentences or field by field.
 */
#include "course/AnswerCheck.h"
#include "AttemptBuilder.h"
#include "course/Attempts.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The bank the files of tests/fixtures/check were scored against: ids 1 to 5, keys A to E.
BankSnapshot fixtureBank() {
    BankSnapshot bank;
    for (int id = 1; id <= 5; ++id) {
        // The key follows from the id: 1 gives A, 3 gives C, 5 gives E.
        bank.add(bankQuestion(id, QString(QChar(u'A' + id - 1))));
    }
    return bank;
}

TEST(AnswerCheckTest, EveryHandEditedFileIsFoundWithBothFiguresAndNoUntouchedOne) {
    const AttemptSet set = Attempts::read(QStringLiteral(LARVENTA_FIXTURES "/check"));
    // A fixture refused at reading would otherwise pass for one without a finding. Six are read
    // and four reported, so two must stay unmentioned.
    ASSERT_EQ(set.attempts.size(), 6u);
    const std::vector<AnswerCheck::Finding> findings = AnswerCheck::check(set.attempts, fixtureBank());
    QStringList lines;
    for (const AnswerCheck::Finding& finding : findings) {
        lines << AnswerCheck::describe(finding);
    }
    EXPECT_EQ(
        lines,
        (QStringList{
            QStringLiteral(
                "Козлов Олег.dat: в файле 29 б., 72 %, оценка 3; по ответам 30 б., 75 %, оценка 4"),
            QStringLiteral("Орлов Илья.dat: в файле 25 б., 62 %, оценка 3; по ответам 25 б., 62 %, оценка 3; "
                           "вопроса 99 больше нет в базе"),
            QStringLiteral(
                "Петров Пётр.dat: в файле 26 б., 50 %, оценка 3; по ответам 20 б., 50 %, оценка 3"),
            QStringLiteral(
                "Сидорова Анна.dat: в файле 35 б., 88 %, оценка 5; по ответам 35 б., 88 %, оценка 4"),
        }));
}

TEST(AnswerCheckTest, AChangedKeyListsTheAttemptsItChangesAndANamedMissingQuestionOnce) {
    BankSnapshot bank;
    bank.add(bankQuestion(1, QStringLiteral("A")));
    bank.add(bankQuestion(2, QStringLiteral("B")));
    // Against the first bank a.dat scores 2 and b.dat 0: its 2 C is wrong, and questions 3 and 4
    // are not in the bank.
    std::vector<Attempt> attempts = {
        attemptOf({QStringLiteral("1 A"), QStringLiteral("2 B")}, bank, QStringLiteral("a.dat")),
        attemptOf(
            {QStringLiteral("2 C"), QStringLiteral("3 A"), QStringLiteral("3 B"), QStringLiteral("4 A")},
            bank, QStringLiteral("b.dat")),
    };
    // Both stored scores still agree here; b.dat alone is found, for its missing questions.
    EXPECT_EQ(AnswerCheck::check(attempts, bank).size(), 1u);
    BankSnapshot changed;
    changed.add(bankQuestion(1, QStringLiteral("C")));
    changed.add(bankQuestion(2, QStringLiteral("B")));
    const std::vector<AnswerCheck::Finding> findings = AnswerCheck::check(attempts, changed);
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0].fileName, QStringLiteral("a.dat"));
    EXPECT_EQ(findings[0].stored.points, 2);
    EXPECT_EQ(findings[0].byAnswers.points, 1);
    // Question 3 stands on two lines of b.dat but is named once.
    EXPECT_EQ(findings[1].missingQuestions, (QStringList{QStringLiteral("3"), QStringLiteral("4")}));
    EXPECT_TRUE(
        AnswerCheck::describe(findings[1]).endsWith(QStringLiteral("вопросов 3, 4 больше нет в базе")));
}

} // namespace
