#pragma once

#include <QStringList>
#include <benchmark/benchmark.h>
#include <functional>

// The bare Qt reading the results yardsticks share, in the current directory: list usersfile, read
// each file, decode it from Windows-1251 and split it into lines. Each file's lines go to use, and
// the sum of what it gives comes back, so that nothing is optimised away.
qint64 bareResultLines(const std::function<qint64(const QStringList& lines)>& use);

// A step of the program timed against the bare loop that does its least part, by turns, once per
// run of the benchmark; the step's time is the run's. The means are over the runs done.
struct AgainstBare {
    double stepMs = 0;
    double bareMs = 0;
    double minRatio = 0;
    double medianRatio = 0;
    int runs = 0;
};
// step returns false to stop the benchmark, having said why with state.SkipWithError.
AgainstBare timeAgainstBare(benchmark::State& state, const std::function<bool()>& step,
                            const std::function<qint64()>& bare);
