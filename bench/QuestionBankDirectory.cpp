/*
 * Keeps a separate reusable directory for each question count by putting the count in its name:
 * 500 gives larventa-bench-bank-500, so one size is not taken for another.
 */
#include "QuestionBankDirectory.h"

#include "BenchDirectory.h"
#include "data/Database.h"

QString questionBankDirectory(int questions) {
    return reusedWorkingDirectory(QStringLiteral("larventa-bench-bank-%1").arg(questions),
                                  [&](const QDir& root) {
                                      auto database = Database::create(root.filePath(databaseFileName));
                                      database->transaction([&] { addBenchQuestions(*database, questions); });
                                  });
}
