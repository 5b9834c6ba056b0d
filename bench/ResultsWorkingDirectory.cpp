#include "ResultsWorkingDirectory.h"

#include "app/Program.h"
#include "data/Database.h"
#include "platform/os/TextFile.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <random>

namespace {
const QString surnames[] = {
    QStringLiteral("Иванов"),  QStringLiteral("Петрова"),    QStringLiteral("Сидоров"),
    QStringLiteral("Ёлкина"),  QStringLiteral("Андреев"),    QStringLiteral("Кузнецова"),
    QStringLiteral("Смирнов"), QStringLiteral("Д.Артаньян"), QStringLiteral("Соколова")};
const QString firstNames[] = {QStringLiteral("Иван"), QStringLiteral("Анна"), QStringLiteral("Пётр"),
                              QStringLiteral("Олег"), QStringLiteral("Мария")};

void fill(const QString& path) {
    QDir root(path);
    root.mkpath(QStringLiteral("usersfile"));
    root.mkpath(QStringLiteral("lection"));
    root.mkpath(QStringLiteral("Skins"));
    const QString previous = QDir::currentPath();
    QDir::setCurrent(path);
    Database::create(databaseFileName);
    std::mt19937 random(47);
    for (int i = 0; i < benchAttempts; ++i) {
        const QString surname = surnames[random() % std::size(surnames)] + QString::number(i);
        const QString name = firstNames[random() % std::size(firstNames)];
        QStringList lines;
        for (int k = 1; k <= 40; ++k) {
            lines << QStringLiteral("%1 %2").arg(random() % 500 + 1).arg(QChar(u'A' + int(random() % 5)));
        }
        const int points = int(random() % 41);
        lines << QStringLiteral("ИВТ-%1").arg(random() % 30) << surname << name << QString::number(points)
              << QString::number(points * 100 / 40) << QString::number(2 + points / 12)
              << QDate(2024, 9, 1).addDays(int(random() % 700)).toString(QStringLiteral("dd.MM.yyyy"));
        os::writeLines(root.filePath(QStringLiteral("usersfile/%1 %2.dat").arg(surname, name)), lines);
    }
    QDir::setCurrent(previous);
}
} // namespace

QString resultsWorkingDirectory() {
    const QString path = QDir::temp().filePath(QStringLiteral("larventa-bench-results-v1"));
    if (!QFile::exists(QDir(path).filePath(QStringLiteral("base.mdb")))) {
        QDir(path).removeRecursively();
        fill(path);
    }
    return path;
}

int runBenchmarks(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    prepareApplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
