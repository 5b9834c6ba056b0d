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

struct ParsedAttempt {
    std::vector<Line> lines;
    int points = 0;
    bool top = false;
    bool bottom = false;
};

int optionOf(QStringView letter) {
    return letter.size() == 1 ? int(letters.indexOf(letter[0])) : -1;
}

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
        if (stored.points >= 0 && stored.points <= Grading::questionCount) {
            ++summary.histogram[size_t(stored.points)];
        }
        if (stored.grade >= 2 && stored.grade <= 5) {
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
    summary.median = points.size() % 2 ? points[middle] : (points[middle - 1] + points[middle]) / 2;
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
    const int size = std::max(1, (groupPercent * n + 50) / 100);
    std::vector<int> points;
    for (const ParsedAttempt& attempt : parsed) {
        points.push_back(attempt.points);
    }
    std::sort(points.begin(), points.end());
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
        return xy / std::sqrt(xx * yy);
    }
};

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
    if (!question.discrimination || *question.discrimination < 0.2) {
        flags.push_back(Flag::NoDiscrimination);
    }
    if (question.discrimination && *question.discrimination < 0) {
        flags.push_back(Flag::Reversed);
    }
    if (groupsFormed && question.top.draws > 0) {
        const int key = optionOf(question.key);
        const int keyChosen = key < 0 ? 0 : question.top.options[size_t(key)];
        for (int option = 0; option < 5; ++option) {
            if (option != key && question.top.options[size_t(option)] > keyChosen) {
                flags.push_back(Flag::KeySuspect);
                break;
            }
        }
    }
    for (int option = 0; option < 5; ++option) {
        if (!question.answers[size_t(option)].trimmed().isEmpty() &&
            question.all.options[size_t(option)] == 0) {
            flags.push_back(Flag::EmptyOption);
            break;
        }
    }
    return flags;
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
            if (answer.id.isEmpty()) {
                continue;
            }
            const qsizetype position = bank.position(answer.id);
            if (position < 0) {
                ++analysis.unknownQuestionLines;
                continue;
            }
            const BankRow* question = &bank.at(position);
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
    std::vector<int> rightLines(analysis.questions.size(), 0);
    for (ParsedAttempt& attempt : parsed) {
        for (const Line& line : attempt.lines) {
            rightLines[size_t(line.question)] += line.right ? 1 : 0;
        }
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
        }
        for (const Line& line : attempt.lines) {
            rightLines[size_t(line.question)] = 0;
        }
    }
    for (const ParsedAttempt& attempt : parsed) {
        for (const Line& line : attempt.lines) {
            correlations[size_t(line.question)].addDeviations(line.right ? 1 : 0, line.rest);
        }
    }

    for (size_t q = 0; q < analysis.questions.size(); ++q) {
        Question& question = analysis.questions[q];
        if (question.all.draws >= fewestDraws) {
            question.facility = double(question.all.right) / question.all.draws;
            question.discrimination = correlations[q].value();
            if (groups && question.top.draws > 0 && question.bottom.draws > 0) {
                question.upperLower = double(question.top.right) / question.top.draws -
                                      double(question.bottom.right) / question.bottom.draws;
            }
        }
        question.flags = flagsOf(question, groups.has_value());
    }
    std::sort(analysis.questions.begin(), analysis.questions.end(),
              [](const Question& left, const Question& right) { return left.id < right.id; });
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
        return QStringLiteral("пустой вариант");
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

QString textStart(const QString& text) {
    constexpr int shownLength = 60;
    const QString line = text.simplified();
    return line.size() > shownLength ? line.left(shownLength - 1) + QStringLiteral("…") : line;
}

QStringList tableHeader() {
    return {QStringLiteral("id"),       QStringLiteral("Текст"),      QStringLiteral("Выдан"),
            QStringLiteral("Лёгкость"), QStringLiteral("Различение"), QStringLiteral("Верх-низ"),
            QStringLiteral("A"),        QStringLiteral("B"),          QStringLiteral("C"),
            QStringLiteral("D"),        QStringLiteral("E"),          QStringLiteral("Без ответа"),
            QStringLiteral("Ключ"),     QStringLiteral("Отметки")};
}

QString figure(std::optional<double> value) {
    return value ? QString::number(*value, 'f', 6) : QString();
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
          << words(question.flags).join(QStringLiteral(", "));
    return cells;
}

TableWriter::Sheet questionSheet(const Analysis& analysis) {
    using TableWriter::Cell;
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
        const int key = optionOf(question.key);
        for (int option = 0; option < 5; ++option) {
            row.push_back(Cell(question.all.options[size_t(option)],
                               option == key ? TableWriter::Mark::Right : TableWriter::Mark::Plain));
        }
        row.push_back(Cell(question.all.unanswered));
        row.push_back(Cell(question.key));
        row.push_back(Cell(words(question.flags).join(QStringLiteral(", "))));
        sheet.rows.push_back(std::move(row));
    }
    return sheet;
}

} // namespace ItemAnalysis
