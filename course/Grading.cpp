/*
 * Counts an attempt's right answer lines and turns the count into a percentage and a grade.
 */
#include "course/Grading.h"

#include "course/ResultFile.h"
#include "platform/os/Rounding.h"

namespace Grading {

int points(const QStringList& answerLines, const KeyOf& keyOf) {
    int right = 0;
    for (qsizetype k = 0; k < answerLines.size() && k < ResultFile::answerLines; ++k) {
        const AnswerLine::PartViews answer = AnswerLine::parseView(answerLines[k]);
        if (answer.id.isEmpty()) {
            continue;
        }
        const std::optional<QString> key = keyOf(answer.id);
        if (key && isRight(*key, answer.letter)) {
            ++right;
        }
    }
    return right;
}

int percentage(int points) {
    // 100.0 keeps the fraction for the rounding: 25 points are 62.5 and give 62, 27 are 67.5 and
    // give 68.
    return os::roundHalfEven(points * 100.0 / questionCount);
}

int grade(int percentage) {
    // 20 points make 50 % and grade 3; 36 make 90 % and grade 5.
    return percentage < 50 ? 2 : percentage < 75 ? 3 : percentage < 90 ? 4 : 5;
}

Score score(int points) {
    const int percent = percentage(points);
    return {points, percent, grade(percent)};
}

} // namespace Grading
