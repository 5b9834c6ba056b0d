#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// How an attempt is graded: a point for every answer line whose letter is its question's key, the
// percentage of the 40 lines, and the grade of its band. The testing window, the answer check and the
// item analysis all grade through these.
namespace Grading {
constexpr int questionCount = 40;

// The stored key counts only as it stands: letter case counted, no blank beside the letter.
inline bool isRight(const QString& key, QStringView letter) {
    return key == letter;
}

// The key of the question with the id, as it stands in the bank; nothing when no question has it.
using KeyOf = std::function<std::optional<QString>(QStringView id)>;

// Points of the 40 answer lines (ResultFile's lines 0 to 39). Each line counts by itself: an empty
// line or an unknown question is wrong, and two lines for the same question count twice.
int points(const QStringList& answerLines, const KeyOf& keyOf);
// points x 100 / 40, a half going to the even neighbour.
int percentage(int points);
// "2" below 50 %, "3" below 75 %, "4" below 90 %, else "5".
int grade(int percentage);

struct Score {
    int points = 0;
    int percentage = 0;
    int grade = 2;
    bool operator==(const Score&) const = default;
};
Score score(int points);
} // namespace Grading
