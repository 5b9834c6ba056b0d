/*
 * Builds the directory of synthetic result files that the results benchmarks read, and the bare
 * loop they are measured against. The two halves share one file layout: fill() writes 40 answer
 * lines and then seven summary lines, and bareSummaryLoop() reads those seven back by fixed index,
 * so a change to one must be matched in the other.
 */
#include "ResultsWorkingDirectory.h"

#include "AgainstBare.h"
#include "BenchDirectory.h"
#include "core/ShortDate.h"
#include "core/WorkingDirectoryLayout.h"
#include "data/Database.h"
#include "platform/os/TextFile.h"

#include <QDate>
#include <QDir>
#include <random>

namespace {
// Ё lies outside the run А to Я in Unicode, so plain code-point order puts Ёлкина before Андреев.
const QString surnames[] = {
    QStringLiteral("Иванов"),  QStringLiteral("Петрова"),    QStringLiteral("Сидоров"),
    QStringLiteral("Ёлкина"),  QStringLiteral("Андреев"),    QStringLiteral("Кузнецова"),
    QStringLiteral("Смирнов"), QStringLiteral("Д.Артаньян"), QStringLiteral("Соколова")};
const QString firstNames[] = {QStringLiteral("Иван"), QStringLiteral("Анна"), QStringLiteral("Пётр"),
                              QStringLiteral("Олег"), QStringLiteral("Мария")};

void fill(const QDir& root, int attempts) {
    Database::create(root.filePath(databaseFileName));
    // The fixed seed repeats the same draws on every run; adding or reordering a draw changes all
    // later data.
    std::mt19937 random(47);
    for (int i = 0; i < attempts; ++i) {
        // The attempt number keeps file names distinct, since the few name pairs repeat and would
        // otherwise overwrite each other.
        const QString surname = surnames[random() % std::size(surnames)] + QString::number(i);
        const QString name = firstNames[random() % std::size(firstNames)];
        QStringList lines;
        for (int k = 1; k <= 40; ++k) {
            lines << QStringLiteral("%1 %2").arg(random() % 500 + 1).arg(QChar(u'A' + int(random() % 5)));
        }
        const int points = int(random() % 41);
        // Integer division throughout: 33 points give 82 percent and mark 4, and 36 points give 90
        // and 5.
        lines << QStringLiteral("ИВТ-%1").arg(random() % 30) << surname << name << QString::number(points)
              << QString::number(points * 100 / 40) << QString::number(2 + points / 12)
              << QDate(2024, 9, 1).addDays(int(random() % 700)).toString(shortdate::pattern);
        os::writeLines(root.filePath(resultsFolderName + QStringLiteral("/%1 %2.dat").arg(surname, name)),
                       lines);
    }
}
} // namespace

QString resultsWorkingDirectory(int attempts) {
    // The first directory kept its name when others of other sizes came.
    const QString name = attempts == benchAttempts
                             ? QStringLiteral("larventa-bench-results-v1")
                             : QStringLiteral("larventa-bench-results-%1").arg(attempts);
    return reusedWorkingDirectory(name, [attempts](const QDir& root) { fill(root, attempts); });
}

qint64 bareSummaryLoop() {
    return bareResultLines([](const QStringList& lines) -> qint64 {
        // Guards index 46 below; a shorter file counts as 0.
        if (lines.size() < 47) {
            return 0;
        }
        return lines[40].size() + lines[41].size() + lines[42].size() + lines[43].toInt() +
               lines[44].toInt() + lines[45].toInt() + QDate::fromString(lines[46], shortdate::pattern).day();
    });
}
