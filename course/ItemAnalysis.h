#pragma once

#include "course/BankSnapshot.h"
#include "course/ResultSummaryReader.h"
#include "platform/spreadsheet/TableWriter.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

// Which questions of the bank work, from the answer lines of the attempts joined with the bank as it
// stands now.
//
// Each answer line that names a question is one draw of it: a question drawn twice in one attempt
// counts twice, as grading counts it. An empty line names no question and counts for none; a line
// whose question is no longer in the bank counts for none either (grading counts both as wrong).
// An attempt's points here are its points by its answer lines against the current bank.
namespace ItemAnalysis {

// Below this many draws a question gets no figures, only the flag «мало данных».
constexpr int fewestDraws = 10;
// The top and the bottom group are 27 % of the attempts each.
constexpr int groupPercent = 27;

struct Summary {
    int attempts = 0;
    // Over the stored points of the attempts, as they were awarded.
    double mean = 0;
    double median = 0;
    // The sample standard deviation (divided by n - 1); nothing for fewer than two attempts.
    std::optional<double> standardDeviation;
    // Attempts with the stored grade 5, 4, 3 and 2, in this order.
    std::array<int, 4> grades{};
    // Attempts with 0 to 40 stored points.
    std::array<int, 41> histogram{};
    // The test as a whole. Alpha estimates the internal consistency of forms of 40 questions drawn at
    // random from the bank: k/(k-1) * (1 - k*m/s²), k = 40, m the mean of p(1-p) over the drawn
    // questions weighted by their draws, s² the sample variance of the stored points; nothing when
    // the points do not vary. The standard error of measurement is s*sqrt(1-alpha), nothing while
    // alpha is above 1 or missing. Skewness and excess kurtosis of the stored points carry the
    // small-sample correction; nothing below 3 and 4 attempts or when the points do not vary.
    std::optional<double> alpha;
    std::optional<double> measurementError;
    std::optional<double> skewness;
    std::optional<double> kurtosis;
};

// How often each answer was chosen: A to E, and lines that name the question with no letter A to E.
struct Choices {
    std::array<int, 5> options{};
    int unanswered = 0;
    int draws = 0;
    int right = 0;
};

enum class Flag { TooEasy, TooHard, NoDiscrimination, Reversed, KeySuspect, EmptyOption, FewData };

// One answer letter of a question: how often it was chosen, over all the question's draws.
struct Option {
    // Its share of the question's draws.
    std::optional<double> share;
    // The mean rest score of the draws that chose it; nothing when nobody chose it.
    std::optional<double> meanRest;
    // Pearson's correlation of choosing it (1) or not (0) with the rest score, the point-biserial
    // one; nothing when either side does not vary. The key's equals the question's discrimination.
    std::optional<double> correlation;
};

struct Question {
    qint64 id = 0;
    QString text;
    std::array<QString, 5> answers;
    QString key;
    Choices all;
    Choices top;    // in the top group
    Choices bottom; // in the bottom group
    // Nothing below fewestDraws; discrimination also when it is undefined (every draw right, every
    // draw wrong, or the rest of the points the same in every draw), the upper-lower index also when
    // the groups do not split or one of them never drew the question.
    std::optional<double> facility;
    std::optional<double> discrimination;
    std::optional<double> upperLower;
    // The upper-lower index over the highest it could reach with the question's right answers put
    // into the top group first, then the middle, then the bottom; nothing when that highest is 0.
    std::optional<double> efficiency;
    // A to E; figures only from fewestDraws draws on.
    std::array<Option, 5> options;
    std::vector<Flag> flags;
};

struct Analysis {
    Summary summary;
    // One per question drawn at least once, by id.
    std::vector<Question> questions;
    // Lines that name a question no longer in the bank.
    int unknownQuestionLines = 0;
    // The attempts in the top and the bottom group; 0 when the points do not split into two groups.
    int topGroup = 0;
    int bottomGroup = 0;
};

// The top group: the g attempts with the most points, g being 27 % of the attempts rounded to the
// nearest (a half up), at least 1; every attempt with as many points as the g-th is in the group too,
// so that equal points never part ways by file order. The bottom group alike from the least points.
// When the two would share attempts, the points do not split and neither group is formed.
Analysis analyse(const std::vector<Attempt>& attempts, const BankSnapshot& bank);

// The note the analysis window and the setup tool give on lines that name a question no longer in the
// bank; empty when there are none.
QString unknownQuestionsNote(const Analysis& analysis);

// The flag as the analysis window and the setup tool word it.
QString word(Flag flag);
QStringList words(const std::vector<Flag>& flags);
// The start of the question's text on one line, for a table cell.
QString textStart(const QString& text);

// The question table as the setup tool prints it and the exports write it: the header, and a
// question's cells, with a figure as a point and six decimals and an undefined one as an empty cell.
// The text is the start of the question's, or its whole text on one line.
QStringList tableHeader();
enum class TextLength { Start, Whole };
QStringList tableRow(const Question& question, TextLength length);
QString figure(std::optional<double> value);
// The test as a whole as name and value pairs, a figure as a point and six decimals, an undefined
// one empty: what `analyse --summary --csv` prints.
std::vector<std::pair<QString, QString>> summaryFigures(const Summary& summary);
// The same table as a sheet for the spreadsheet writers: numbers as numbers (figures rounded to six
// decimals, a missing one an empty cell), the whole text, the key's count marked as the right answer.
TableWriter::Sheet questionSheet(const Analysis& analysis);

} // namespace ItemAnalysis
