#pragma once

#include "course/BankSnapshot.h"
#include "course/Grading.h"
#include "course/ResultSummaryReader.h"

#include <QString>
#include <QStringList>
#include <vector>

// The answer check: each attempt's stored points, percentage and grade against what grading gives
// for its own answer lines and the bank as it stands now. A file it lists is a file to look at: a
// question whose key or text changed since the attempt gives the same difference as an edited file.
namespace AnswerCheck {

struct Finding {
    QString fileName;
    Grading::Score stored;
    Grading::Score byAnswers;
    // The ids its lines name that no question of the bank has, each once, in line order.
    QStringList missingQuestions;
};

// The attempts whose stored figures differ, or whose lines name a question that is gone, in the
// order given.
std::vector<Finding> check(const std::vector<Attempt>& attempts, const BankSnapshot& bank);

// One line for a finding: the file, both figures, the missing questions.
QString describe(const Finding& finding);
// What every list of findings is read with.
QString caveat();

} // namespace AnswerCheck
