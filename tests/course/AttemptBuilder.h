#pragma once

#include "course/BankSnapshot.h"
#include "course/Grading.h"
#include "course/ResultSummaryReader.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// Attempts and banks for the course tests, built in code.
inline BankRow bankQuestion(qint64 id, const QString& key,
                            std::array<QString, 5> answers = {QStringLiteral("a"), QStringLiteral("b"),
                                                              QStringLiteral("c"), QStringLiteral("d"),
                                                              QStringLiteral("e")}) {
    return {id, QStringLiteral("Вопрос %1").arg(id), std::move(answers), key};
}

// An attempt of the given answer lines ("17 C", or empty), the rest of its 40 lines empty, scored by
// its lines against the bank as the testing window would have scored it.
inline Attempt attemptOf(const QStringList& lines, const BankSnapshot& bank,
                         const QString& fileName = QStringLiteral("Иванов Иван.dat")) {
    Attempt attempt;
    attempt.fileName = fileName;
    attempt.answerLines = lines;
    while (attempt.answerLines.size() < Grading::questionCount) {
        attempt.answerLines << QString();
    }
    const Grading::Score score = Grading::score(Grading::points(attempt.answerLines, bank.keyOf()));
    attempt.summary = {QStringLiteral("ИВТ-21"), QStringLiteral("Иванов"),
                       QStringLiteral("Иван"),   score.points,
                       score.percentage,         score.grade,
                       QDate(2026, 12, 20)};
    return attempt;
}
