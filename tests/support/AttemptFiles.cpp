/*
 * Builds the lines of a result file from a fixture, working out the score with the program's own
 * Grading code, and writes them out for tests to read.
 */
#include "tests/support/AttemptFiles.h"

#include "core/ShortDate.h"
#include "course/Grading.h"
#include "platform/os/TextFile.h"

#include <QDir>

QStringList attemptFileLines(const AttemptFixture& attempt) {
    QStringList lines = attempt.answers.mid(0, Grading::questionCount);
    while (lines.size() < Grading::questionCount) {
        lines << QString();
    }
    const Grading::Score score = Grading::score(attempt.points);
    lines << attempt.group << attempt.surname << attempt.firstName << QString::number(score.points)
          << QString::number(score.percentage) << QString::number(score.grade)
          << shortdate::text(attempt.date);
    return lines;
}

QString writeAttemptFile(const QString& usersfile, const AttemptFixture& attempt) {
    const QString name = attempt.surname + QLatin1Char(' ') + attempt.firstName + QStringLiteral(".dat");
    os::writeLines(QDir(usersfile).filePath(name), attemptFileLines(attempt));
    return name;
}
