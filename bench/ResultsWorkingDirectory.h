#pragma once

#include <QString>

// A working directory whose usersfile holds 10,000 scored attempts (or as many as asked): random points
// from 0 to 40 and dates within two years, so that both orderings have many equal keys. Made once under
// the system's temporary directory and reused by later runs.
constexpr int benchAttempts = 10000;
QString resultsWorkingDirectory(int attempts = benchAttempts);

// The yardstick of the results benchmarks, run in that directory: list usersfile, read each file,
// decode it from Windows-1251, split it into lines and convert the summary lines 41 to 47.
qint64 bareSummaryLoop();
