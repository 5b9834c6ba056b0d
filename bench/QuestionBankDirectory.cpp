#include "QuestionBankDirectory.h"

#include "data/Database.h"

#include <QDir>
#include <QFile>

namespace {
void fill(const QString& path, int questions) {
    QDir root(path);
    root.mkpath(QStringLiteral("lection"));
    root.mkpath(QStringLiteral("usersfile"));
    root.mkpath(QStringLiteral("Skins"));
    const QString previous = QDir::currentPath();
    QDir::setCurrent(path);
    {
        auto database = Database::create(QStringLiteral("base.partial"));
        database->transaction([&] {
            Statement question = database->prepare(QStringLiteral(
                "INSERT INTO test (vopros, A, B, C, D, E, otvet) VALUES (?1, ?2, ?2, ?2, ?2, ?2, 'C')"));
            const QString answer =
                QStringLiteral("Вариант ответа средней длины, как в настоящем тесте по курсу");
            for (int i = 1; i <= questions; ++i) {
                question.reset();
                question.bindText(
                    1, QStringLiteral("Вопрос %1: какое из утверждений об архитектуре ЭВМ верно?").arg(i));
                question.bindText(2, answer);
                question.step();
            }
        });
    }
    // Only a finished bank takes the name, so that an interrupted run makes a new one next time.
    QFile::rename(QStringLiteral("base.partial"), databaseFileName);
    QDir::setCurrent(previous);
}
} // namespace

QString questionBankDirectory(int questions) {
    const QString path = QDir::temp().filePath(QStringLiteral("larventa-bench-bank-%1").arg(questions));
    if (!QFile::exists(QDir(path).filePath(databaseFileName))) {
        QDir(path).removeRecursively();
        fill(path, questions);
    }
    return path;
}
