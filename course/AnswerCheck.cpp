/*
 * Regrades saved attempts against the given question bank and collects the doubtful ones. A score
 * is recomputed from the answer lines and compared with the one stored in the attempt's summary.
 * Findings keep the order of the attempts, and each can then be turned into one line of text.
 */
#include "course/AnswerCheck.h"

namespace AnswerCheck {

namespace {
// The lone percent sign stays as text, because arg() replaces only those followed by a number.
QString figures(const Grading::Score& score) {
    return QStringLiteral("%1 б., %2 %, оценка %3").arg(score.points).arg(score.percentage).arg(score.grade);
}
} // namespace

std::vector<Finding> check(const std::vector<Attempt>& attempts, const BankSnapshot& bank) {
    std::vector<Finding> findings;
    for (const Attempt& attempt : attempts) {
        Finding finding;
        finding.fileName = attempt.fileName;
        finding.stored = {attempt.summary.points, attempt.summary.percentage, attempt.summary.grade};
        // Grading asks for the key of every line's question: the ones the bank has not are noted.
        const int points =
            Grading::points(attempt.answerLines, [&](QStringView id) -> std::optional<QString> {
                if (const BankRow* question = bank.find(id)) {
                    return question->key;
                }
                // An id repeated within one attempt is listed once.
                if (!finding.missingQuestions.contains(id)) {
                    finding.missingQuestions << id.toString();
                }
                return std::nullopt;
            });
        finding.byAnswers = Grading::score(points);
        // A missing question is enough to report the attempt, even when both scores agree.
        if (finding.stored != finding.byAnswers || !finding.missingQuestions.isEmpty()) {
            findings.push_back(std::move(finding));
        }
    }
    return findings;
}

QString describe(const Finding& finding) {
    // One arg() call for all three strings keeps a file name containing %2 from being taken for a
    // placeholder.
    QString line = QStringLiteral("%1: в файле %2; по ответам %3")
                       .arg(finding.fileName, figures(finding.stored), figures(finding.byAnswers));
    if (finding.missingQuestions.size() == 1) {
        line += QStringLiteral("; вопроса %1 больше нет в базе").arg(finding.missingQuestions[0]);
    } else if (!finding.missingQuestions.isEmpty()) {
        line += QStringLiteral("; вопросов %1 больше нет в базе")
                    .arg(finding.missingQuestions.join(QStringLiteral(", ")));
    }
    return line;
}

QString caveat() {
    return QStringLiteral("Оценки пересчитаны по нынешней базе вопросов: если вопрос или его правильный "
                          "ответ изменили после попытки, расхождение выглядит так же, как исправленный "
                          "файл. Это список файлов, которые стоит посмотреть, а не доказательство.");
}

} // namespace AnswerCheck
