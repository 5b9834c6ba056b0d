/*
 * Builds the lines of a result file for tests, either open (answers and name) or scored (the same
 * plus four summary lines), and writes them into a test folder.
 */
#pragma once

#include "platform/os/TextFile.h"
#include "tests/support/TestDirectory.h"

#include <QString>
#include <QStringList>

// The lines of a result file as the testing window leaves them.
struct ScoredAttempt {
    QString surname;
    QString firstName;
    int points = 0;
    QString date;
    QString group = QStringLiteral("ИВТ-21");

    QString stem() const { return surname + QLatin1Char(' ') + firstName; }
    // Always 43 lines: 40 answers, all A, then group, surname and first name.
    QStringList openLines() const {
        QStringList lines;
        for (int i = 1; i <= 40; ++i) {
            lines << QStringLiteral("%1 A").arg(i);
        }
        return lines << group << surname << firstName;
    }
    QStringList lines() const {
        // Multiplying first keeps the precision: 25 points give 125 / 2 = 62. The grade is 4 from
        // 30 points up.
        return openLines() << QString::number(points) << QString::number(points * 5 / 2)
                           << QString::number(points >= 30 ? 4 : 3) << date;
    }
};

inline void writeResult(const TestDirectory& folder, const QString& fileName, const QStringList& lines) {
    folder.writeFile(QStringLiteral("usersfile/") + fileName, os::encodeLines(lines));
}

inline void writeResult(const TestDirectory& folder, const ScoredAttempt& attempt) {
    writeResult(folder, attempt.stem() + QStringLiteral(".dat"), attempt.lines());
}
