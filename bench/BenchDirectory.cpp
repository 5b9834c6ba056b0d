/*
 * Makes the benchmarks' working directories, kept between runs under a fixed name, and fills their
 * question banks.
 */
#include "BenchDirectory.h"

#include "data/Database.h"

#include <QFile>
#include <stdexcept>

QString reusedWorkingDirectory(const QString& name, const std::function<void(const QDir&)>& fill) {
    const QString path = QDir::temp().filePath(name);
    // The database's presence alone marks the directory as complete, so a change in what fill
    // writes shows only under a new name.
    if (QFile::exists(QDir(path).filePath(databaseFileName))) {
        return path;
    }
    QDir(path).removeRecursively();
    const QString staging = path + QStringLiteral(".partial");
    QDir(staging).removeRecursively();
    QDir root(staging);
    for (const QString& folder : dataFolderNames) {
        root.mkpath(folder);
    }
    fill(root);
    if (!QDir().rename(staging, path)) {
        throw std::runtime_error("cannot rename the benchmark's working directory into place");
    }
    return path;
}

void addBenchQuestions(Database& database, int count) {
    // Parameter 2 stands in all five answer columns, so one binding fills A to E.
    Statement question = database.prepare(QStringLiteral(
        "INSERT INTO test (vopros, A, B, C, D, E, otvet) VALUES (?1, ?2, ?2, ?2, ?2, ?2, 'C')"));
    const QString answer = QStringLiteral("Вариант ответа средней длины, как в настоящем тесте по курсу");
    for (int i = 1; i <= count; ++i) {
        question.reset();
        question.bindText(1,
                          QStringLiteral("Вопрос %1: какое из утверждений об архитектуре ЭВМ верно?").arg(i));
        question.bindText(2, answer);
        question.step();
    }
}
