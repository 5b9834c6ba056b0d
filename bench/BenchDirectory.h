#pragma once

#include <QDir>
#include <QString>
#include <functional>

class Database;

// A working directory of the benchmarks under the system's temporary directory, with its lection,
// usersfile and Skins folders and what fill writes there, base.mdb among it. Made once and reused by
// later runs: it is made beside its place and renamed into it, so that an interrupted run leaves
// nothing a later one takes for complete.
QString reusedWorkingDirectory(const QString& name, const std::function<void(const QDir&)>& fill);

// Adds questions as every benchmark's bank has them: numbered questions of middling length, five equal
// answers, the right one C. Called inside the caller's transaction, so that a large bank is written at
// once.
void addBenchQuestions(Database& database, int count);
