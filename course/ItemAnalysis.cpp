/*
 * Joins the attempts' answer lines with the question bank and works out statistics for each drawn
 * question and for the whole set. analyse drives this: it sums up the stored points, parses the
 * lines, forms the top and bottom groups, gathers counts and correlations in two passes, then
 * derives figures and flags. The order matters, since the groups need every attempt's points and
 * the flags need finished figures. A figure the data cannot define stays empty instead of becoming
 * zero. The remaining functions turn an Analysis into text cells or a spreadsheet sheet with the
 * same columns.
 */
#include "course/ItemAnalysis.h"

#include "course/Grading.h"
#include "course/ResultFile.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace ItemAnalysis {

namespace {

const QString letters = QStringLiteral("ABCDE");

// An answer line joined with the bank.
struct Line {
    int question = -1; // index into the analysis's questions; -1: none
    int option = -1;   // 0 to 4 for A to E; -1: no letter A to E
    bool right = false;
    int rest = 0; // the attempt's points without this question's lines
};

// The points here are counted from the joined lines against the bank as it stands now, and may
// differ from the stored points of the attempt's summary. Both marks stay false unless formGroups
// can form groups.
struct ParsedAttempt {
    std::vector<Line> lines;
    int points = 0;
    bool top = false;
    bool bottom = false;
};

// Only a single capital letter A to E gives an option. An empty text, "AB" and "a" all give -1,
// for answers and for keys alike.
int optionOf(QStringView letter) {
    return letter.size() == 1 ? int(letters.indexOf(letter[0])) : -1;
}

// Each call adds one draw and exactly one of unanswered or an option, so the five options and
// unanswered together always make up draws.
void count(Choices& choices, const Line& line) {
    ++choices.draws;
    if (line.right) {
        ++choices.right;
    }
    if (line.option < 0) {
        ++choices.unanswered;
    } else {
        ++choices.options[size_t(line.option)];
    }
}

Summary summarise(const std::vector<Attempt>& attempts) {
    Summary summary;
    summary.attempts = int(attempts.size());
    if (attempts.empty()) {
        return summary;
    }
    std::vector<double> points;
    points.reserve(attempts.size());
    for (const Attempt& attempt : attempts) {
        const ResultSummary& stored = attempt.summary;
        points.push_back(stored.points);
        // Stored points come from the file and may lie outside the histogram, so they are checked
        // before they serve as an index. Such a value still counts in the mean and the median.
        if (stored.points >= 0 && stored.points <= Grading::questionCount) {
            ++summary.histogram[size_t(stored.points)];
        }
        if (stored.grade >= 2 && stored.grade <= 5) {
            // The grades are stored from best to worst: grade 5 goes to index 0 and grade 2 to
            // index 3.
            ++summary.grades[size_t(5 - stored.grade)];
        }
    }
    double total = 0;
    for (const double value : points) {
        total += value;
    }
    summary.mean = total / double(points.size());
    std::sort(points.begin(), points.end());
    const size_t middle = points.size() / 2;
    // With an even count the median is the mean of the two middle values: 10, 20, 30, 40 gives
    // middle 2 and (20 + 30) / 2 = 25.
    summary.median = points.size() % 2 ? points[middle] : (points[middle - 1] + points[middle]) / 2;
    // The sample deviation divides by one less than the count, so a single attempt has none.
    if (points.size() > 1) {
        double squares = 0;
        for (const double value : points) {
            squares += (value - summary.mean) * (value - summary.mean);
        }
        summary.standardDeviation = std::sqrt(squares / double(points.size() - 1));
    }
    return summary;
}

// Marks the top and the bottom group; returns their sizes, or nothing when they would overlap.
std::optional<std::pair<int, int>> formGroups(std::vector<ParsedAttempt>& parsed) {
    const int n = int(parsed.size());
    if (n == 0) {
        return std::nullopt;
    }
    // The share of n is rounded to the nearest whole number in integer arithmetic, a half going
    // up, and is at least one attempt.
    const int size = std::max(1, (groupPercent * n + 50) / 100);
    std::vector<int> points;
    for (const ParsedAttempt& attempt : parsed) {
        points.push_back(attempt.points);
    }
    std::sort(points.begin(), points.end());
    // The groups are cut by points, not by position, so attempts tied at a border all join and a
    // group may exceed size. With points 10, 12, 12, 15, 20 and size 2 the borders are 15 and 12:
    // the top has two attempts, the bottom three. Borders that meet or cross would put an attempt
    // in both groups, so no groups are formed then; a single attempt always ends there.
    const int lowestTop = points[size_t(n - size)];
    const int highestBottom = points[size_t(size - 1)];
    if (lowestTop <= highestBottom) {
        return std::nullopt;
    }
    int top = 0;
    int bottom = 0;
    for (ParsedAttempt& attempt : parsed) {
        attempt.top = attempt.points >= lowestTop;
        attempt.bottom = attempt.points <= highestBottom;
        top += attempt.top ? 1 : 0;
        bottom += attempt.bottom ? 1 : 0;
    }
    return std::pair{top, bottom};
}

// Pearson's correlation of right/wrong with the rest of the points over a question's draws, which for
// a right/wrong x is the point-biserial one, summed in two passes (means, then deviations) so that
// large sets lose no precision.
struct Correlation {
    double draws = 0;
    double sumX = 0;
    double sumY = 0;
    double xx = 0;
    double yy = 0;
    double xy = 0;

    void addToMeans(double x, double y) {
        draws += 1;
        sumX += x;
        sumY += y;
    }
    // Uses the means, so every pair must have gone through addToMeans before the first call here,
    // and the same pairs must be given again.
    void addDeviations(double x, double y) {
        const double dx = x - sumX / draws;
        const double dy = y - sumY / draws;
        xx += dx * dx;
        yy += dy * dy;
        xy += dx * dy;
    }
    // Nothing when either side does not vary.
    std::optional<double> value() const {
        if (draws < 2 || xx == 0 || yy == 0) {
            return std::nullopt;
        }
        // For the pairs (1, 5) and (0, 3) the means are 0.5 and 4, so xx = 0.5, yy = 2, xy = 1 and
        // the result is 1 / sqrt(1) = 1.
        return xy / std::sqrt(xx * yy);
    }
};

// Expects the figures of the question to be filled in already. Below fewestDraws the only flag is
// FewData; from there on facility is set, as analyse uses the same limit, and it can be
// dereferenced.
std::vector<Flag> flagsOf(const Question& question, bool groupsFormed) {
    if (question.all.draws < fewestDraws) {
        return {Flag::FewData};
    }
    std::vector<Flag> flags;
    if (*question.facility > 0.9) {
        flags.push_back(Flag::TooEasy);
    }
    if (*question.facility < 0.2) {
        flags.push_back(Flag::TooHard);
    }
    // An undefined discrimination counts as none. A negative one gets this flag and Reversed as
    // well.
    if (!question.discrimination || *question.discrimination < 0.2) {
        flags.push_back(Flag::NoDiscrimination);
    }
    if (question.discrimination && *question.discrimination < 0) {
        flags.push_back(Flag::Reversed);
    }
    const int key = optionOf(question.key);
    bool keySuspect = false;
    if (groupsFormed && question.top.draws > 0) {
        // A key that is no letter A to E counts as chosen by nobody, so a single top attempt
        // choosing any option makes it suspect. With a proper key another option must be chosen
        // strictly more often; a tie is not enough.
        const int keyChosen = key < 0 ? 0 : question.top.options[size_t(key)];
        for (int option = 0; option < 5; ++option) {
            keySuspect |= option != key && question.top.options[size_t(option)] > keyChosen;
        }
    }
    // A wrong answer that goes with high rest scores more than the key does.
    // A key whose correlation is undefined stands below every positive one.
    const double keyCorrelation = key < 0 ? -1 : question.options[size_t(key)].correlation.value_or(-1);
    for (int option = 0; option < 5; ++option) {
        const double correlation = question.options[size_t(option)].correlation.value_or(0);
        keySuspect |= option != key && correlation > 0 && correlation > keyCorrelation;
    }
    if (keySuspect) {
        flags.push_back(Flag::KeySuspect);
    }
    // Raised once, however many options nobody chose. An option whose text is blank is passed
    // over, since there is nothing to choose.
    for (int option = 0; option < 5; ++option) {
        if (!question.answers[size_t(option)].trimmed().isEmpty() &&
            question.all.options[size_t(option)] == 0) {
            flags.push_back(Flag::EmptyOption);
            break;
        }
    }
    return flags;
}

// The upper-lower index over its highest given the question's right answers: as many of them as
// there are top draws in the top group, the rest in the middle and only then in the bottom.
std::optional<double> efficiencyOf(const Question& question) {
    if (!question.upperLower) {
        return std::nullopt;
    }
    // The best case for the index, with 20 draws, 5 of them in the top and 5 in the bottom group:
    // 18 right answers fill the top with 5 and the middle with 10, which leaves 3 for the bottom.
    // The highest index is 1 - 3/5 = 0.4, and an actual one of 0.2 gives an efficiency of 0.5. The
    // groups do not overlap, so middle is never negative.
    const int topRight = std::min(question.all.right, question.top.draws);
    const int middle = question.all.draws - question.top.draws - question.bottom.draws;
    const int bottomRight = std::max(0, question.all.right - topRight - middle);
    const double highest =
        double(topRight) / question.top.draws - double(bottomRight) / question.bottom.draws;
    // No index above zero is possible when all draws are right or none is, and there is nothing to
    // divide by.
    if (highest <= 0) {
        return std::nullopt;
    }
    return *question.upperLower / highest;
}

// Alpha for forms of Grading::questionCount questions, the error of measurement, skewness and
// excess kurtosis as SciPy's skew and kurtosis with bias=False give them.
void describeWhole(Summary& summary, const std::vector<Attempt>& attempts,
                   const std::vector<Question>& questions) {
    const double n = double(attempts.size());
    if (attempts.size() < 2) {
        return;
    }
    double m2 = 0;
    double m3 = 0;
    double m4 = 0;
    for (const Attempt& attempt : attempts) {
        const double deviation = attempt.summary.points - summary.mean;
        m2 += deviation * deviation;
        m3 += deviation * deviation * deviation;
        m4 += deviation * deviation * deviation * deviation;
    }
    m2 /= n;
    m3 /= n;
    m4 /= n;
    // When all attempts have the same points there is no spread, and alpha, skewness and kurtosis
    // would all divide by zero.
    if (m2 == 0) {
        return;
    }
    double weightedSpread = 0;
    double draws = 0;
    for (const Question& question : questions) {
        if (question.all.draws > 0) {
            const double facility = double(question.all.right) / question.all.draws;
            // Questions are weighted by their draws, since attempts are dealt different questions.
            // Divided by all draws, this gives the mean variance of one answer line, which stands
            // in for each of the k questions of a form.
            weightedSpread += question.all.draws * facility * (1 - facility);
            draws += question.all.draws;
        }
    }
    if (draws > 0) {
        const double k = Grading::questionCount;
        const double variance = m2 * n / (n - 1);
        // For example, a mean line variance of 0.2 and a points variance of 40 give 40/39 x (1 -
        // 40 x 0.2 / 40), about 0.82, and an error of measurement of about 2.68 points.
        summary.alpha = k / (k - 1) * (1 - k * (weightedSpread / draws) / variance);
        // The factor k / (k - 1) can lift alpha slightly above 1 when the lines hardly vary, and
        // the root would then be of a negative number.
        if (*summary.alpha <= 1) {
            summary.measurementError = std::sqrt(variance * (1 - *summary.alpha));
        }
    }
    // The corrections for small samples divide by n - 2 here and by n - 3 as well below, hence the
    // least counts of three and four attempts.
    if (attempts.size() >= 3) {
        summary.skewness = std::sqrt(n * (n - 1)) / (n - 2) * (m3 / std::pow(m2, 1.5));
    }
    if (attempts.size() >= 4) {
        const double excess = m4 / (m2 * m2) - 3;
        summary.kurtosis = ((n + 1) * excess + 6) * (n - 1) / ((n - 2) * (n - 3));
    }
}

} // namespace

Analysis analyse(const std::vector<Attempt>& attempts, const BankSnapshot& bank) {
    Analysis analysis;
    analysis.summary = summarise(attempts);

    // The analysis's question for each question of the bank, -1 until it is drawn.
    std::vector<int> indexOf(size_t(bank.size()), -1);
    std::vector<ParsedAttempt> parsed;
    parsed.reserve(attempts.size());
    for (const Attempt& attempt : attempts) {
        ParsedAttempt joined;
        joined.lines.reserve(size_t(ResultFile::answerLines));
        const qsizetype lineCount = std::min<qsizetype>(attempt.answerLines.size(), ResultFile::answerLines);
        for (qsizetype k = 0; k < lineCount; ++k) {
            const AnswerLine::PartViews answer = AnswerLine::parseView(attempt.answerLines[k]);
            // A line without an id is no draw at all and is passed over silently; a line whose id
            // the bank lacks is counted for the note, but gives neither points nor a draw.
            if (answer.id.isEmpty()) {
                continue;
            }
            const qsizetype position = bank.position(answer.id);
            if (position < 0) {
                ++analysis.unknownQuestionLines;
                continue;
            }
            const BankRow* question = &bank.at(position);
            // Questions enter the analysis at their first draw, so those never drawn do not
            // appear. Lines keep an index, not a pointer, because the vector may still move its
            // elements as it grows.
            int& found = indexOf[size_t(position)];
            if (found < 0) {
                Question added;
                added.id = question->id;
                added.text = question->text;
                added.answers = question->answers;
                added.key = question->key;
                analysis.questions.push_back(std::move(added));
                found = int(analysis.questions.size() - 1);
            }
            Line line;
            line.question = found;
            line.option = optionOf(answer.letter);
            line.right = Grading::isRight(question->key, answer.letter);
            joined.points += line.right ? 1 : 0;
            joined.lines.push_back(line);
        }
        parsed.push_back(std::move(joined));
    }

    const std::optional<std::pair<int, int>> groups = formGroups(parsed);
    if (groups) {
        analysis.topGroup = groups->first;
        analysis.bottomGroup = groups->second;
    }

    // Each draw pairs right/wrong with the attempt's points without this question: without every line
    // of it, so that a question drawn twice is not correlated with itself.
    std::vector<Correlation> correlations(analysis.questions.size());
    std::vector<std::array<Correlation, 5>> optionCorrelations(analysis.questions.size());
    std::vector<std::array<double, 5>> restSums(analysis.questions.size(), std::array<double, 5>{});
    // Working counts for one attempt at a time: the right lines of each question, all zero between
    // attempts.
    std::vector<int> rightLines(analysis.questions.size(), 0);
    for (ParsedAttempt& attempt : parsed) {
        for (const Line& line : attempt.lines) {
            rightLines[size_t(line.question)] += line.right ? 1 : 0;
        }
        // Needs the finished counts of the loop above. In an attempt with 30 points where a
        // question was drawn twice and answered right both times, both lines get a rest of 28.
        for (Line& line : attempt.lines) {
            Question& question = analysis.questions[size_t(line.question)];
            count(question.all, line);
            if (attempt.top) {
                count(question.top, line);
            }
            if (attempt.bottom) {
                count(question.bottom, line);
            }
            line.rest = attempt.points - rightLines[size_t(line.question)];
            correlations[size_t(line.question)].addToMeans(line.right ? 1 : 0, line.rest);
            // Every draw counts for all five options, as 1 for the chosen one and 0 for the
            // others, so each option's correlation covers all draws of the question.
            for (int option = 0; option < 5; ++option) {
                optionCorrelations[size_t(line.question)][size_t(option)].addToMeans(
                    line.option == option ? 1 : 0, line.rest);
            }
            if (line.option >= 0) {
                restSums[size_t(line.question)][size_t(line.option)] += line.rest;
            }
        }
        // Clears only the entries this attempt touched, rather than the whole vector for every
        // attempt.
        for (const Line& line : attempt.lines) {
            rightLines[size_t(line.question)] = 0;
        }
    }
    // The second pass repeats the same pairs from the stored rest values, now that the means are
    // complete.
    for (const ParsedAttempt& attempt : parsed) {
        for (const Line& line : attempt.lines) {
            correlations[size_t(line.question)].addDeviations(line.right ? 1 : 0, line.rest);
            for (int option = 0; option < 5; ++option) {
                optionCorrelations[size_t(line.question)][size_t(option)].addDeviations(
                    line.option == option ? 1 : 0, line.rest);
            }
        }
    }

    for (size_t q = 0; q < analysis.questions.size(); ++q) {
        Question& question = analysis.questions[q];
        if (question.all.draws >= fewestDraws) {
            question.facility = double(question.all.right) / question.all.draws;
            question.discrimination = correlations[q].value();
            // Even when groups exist, a question may not have been drawn in one of them, and its
            // share there would divide by zero.
            if (groups && question.top.draws > 0 && question.bottom.draws > 0) {
                question.upperLower = double(question.top.right) / question.top.draws -
                                      double(question.bottom.right) / question.bottom.draws;
            }
            question.efficiency = efficiencyOf(question);
            for (size_t option = 0; option < 5; ++option) {
                Option& figures = question.options[option];
                const int chosen = question.all.options[option];
                figures.share = double(chosen) / question.all.draws;
                if (chosen > 0) {
                    figures.meanRest = restSums[q][option] / chosen;
                }
                figures.correlation = optionCorrelations[q][option].value();
            }
        }
        // Comes last for each question, as the flags read the facility, discrimination and
        // correlations set above.
        question.flags = flagsOf(question, groups.has_value());
    }
    // The sort must wait until here: the correlations, the rest sums and the lines refer to
    // questions by their index in order of first draw, which no longer holds afterwards.
    std::sort(analysis.questions.begin(), analysis.questions.end(),
              [](const Question& left, const Question& right) { return left.id < right.id; });
    describeWhole(analysis.summary, attempts, analysis.questions);
    return analysis;
}

QString unknownQuestionsNote(const Analysis& analysis) {
    return analysis.unknownQuestionLines > 0 ? QStringLiteral("Ответов на вопросы, которых нет в базе: %1")
                                                   .arg(analysis.unknownQuestionLines)
                                             : QString();
}

QString word(Flag flag) {
    switch (flag) {
    case Flag::TooEasy:
        return QStringLiteral("слишком лёгкий");
    case Flag::TooHard:
        return QStringLiteral("слишком трудный");
    case Flag::NoDiscrimination:
        return QStringLiteral("не различает");
    case Flag::Reversed:
        return QStringLiteral("обратная связь");
    case Flag::KeySuspect:
        return QStringLiteral("ключ?");
    case Flag::EmptyOption:
        return QStringLiteral("не выбирают");
    case Flag::FewData:
        return QStringLiteral("мало данных");
    }
    return {};
}

QStringList words(const std::vector<Flag>& flags) {
    QStringList all;
    for (const Flag flag : flags) {
        all << word(flag);
    }
    return all;
}

// Line breaks and runs of blanks become single blanks first. A text of 60 characters stays whole;
// one of 61 is cut to 59 and the ellipsis, so the result never exceeds 60.
QString textStart(const QString& text) {
    constexpr int shownLength = 60;
    const QString line = text.simplified();
    return line.size() > shownLength ? line.left(shownLength - 1) + QStringLiteral("…") : line;
}

// tableRow and questionSheet fill these twenty columns by position, so a column added or moved
// here must change in both of them too.
QStringList tableHeader() {
    return {QStringLiteral("id"),       QStringLiteral("Текст"),      QStringLiteral("Выдан"),
            QStringLiteral("Лёгкость"), QStringLiteral("Различение"), QStringLiteral("Верх-низ"),
            QStringLiteral("A"),        QStringLiteral("B"),          QStringLiteral("C"),
            QStringLiteral("D"),        QStringLiteral("E"),          QStringLiteral("Без ответа"),
            QStringLiteral("Ключ"),     QStringLiteral("Отметки"),    QStringLiteral("Эффективность"),
            QStringLiteral("r A"),      QStringLiteral("r B"),        QStringLiteral("r C"),
            QStringLiteral("r D"),      QStringLiteral("r E")};
}

// Six decimals with a point, whatever the locale: 0.5 becomes "0.500000". A figure that is not
// defined gives an empty cell, which keeps it apart from a real zero.
QString figure(std::optional<double> value) {
    return value ? QString::number(*value, 'f', 6) : QString();
}

std::vector<std::pair<QString, QString>> summaryFigures(const Summary& summary) {
    return {{QStringLiteral("Попыток"), QString::number(summary.attempts)},
            {QStringLiteral("Средний балл"),
             figure(summary.attempts > 0 ? std::optional(summary.mean) : std::nullopt)},
            {QStringLiteral("Стандартное отклонение"), figure(summary.standardDeviation)},
            {QStringLiteral("Альфа"), figure(summary.alpha)},
            {QStringLiteral("Ошибка измерения"), figure(summary.measurementError)},
            {QStringLiteral("Асимметрия"), figure(summary.skewness)},
            {QStringLiteral("Эксцесс"), figure(summary.kurtosis)}};
}

QStringList tableRow(const Question& question, TextLength length) {
    QStringList cells{QString::number(question.id),
                      length == TextLength::Start ? textStart(question.text) : question.text.simplified(),
                      QString::number(question.all.draws),
                      figure(question.facility),
                      figure(question.discrimination),
                      figure(question.upperLower)};
    for (const int chosen : question.all.options) {
        cells << QString::number(chosen);
    }
    cells << QString::number(question.all.unanswered) << question.key
          << words(question.flags).join(QStringLiteral(", ")) << figure(question.efficiency);
    for (const Option& option : question.options) {
        cells << figure(option.correlation);
    }
    return cells;
}

TableWriter::Sheet questionSheet(const Analysis& analysis) {
    using TableWriter::Cell;
    // Keeps the value a number in the sheet, with the same six decimals as the text table: a third
    // becomes 0.333333. An undefined figure leaves the cell empty.
    const auto rounded = [](std::optional<double> value) {
        return value ? Cell(std::round(*value * 1e6) / 1e6) : Cell();
    };
    TableWriter::Sheet sheet;
    sheet.name = QStringLiteral("Анализ вопросов");
    sheet.header = tableHeader();
    for (const Question& question : analysis.questions) {
        TableWriter::Row row{
            Cell(question.id),          Cell(question.text.simplified()), Cell(question.all.draws),
            rounded(question.facility), rounded(question.discrimination), rounded(question.upperLower)};
        // A key that is no letter A to E gives -1, and then no option cell of the row is marked as
        // right.
        const int key = optionOf(question.key);
        for (int option = 0; option < 5; ++option) {
            row.push_back(Cell(question.all.options[size_t(option)],
                               option == key ? TableWriter::Mark::Right : TableWriter::Mark::Plain));
        }
        row.push_back(Cell(question.all.unanswered));
        row.push_back(Cell(question.key));
        row.push_back(Cell(words(question.flags).join(QStringLiteral(", "))));
        row.push_back(rounded(question.efficiency));
        for (const Option& option : question.options) {
            row.push_back(rounded(option.correlation));
        }
        sheet.rows.push_back(std::move(row));
    }
    return sheet;
}

} // namespace ItemAnalysis
