// Start-up on a large working directory, as a whole process from spawn to the main window's first
// completed activation, side by side with a bare Qt Widgets program that shows one list.
#include "LargeWorkingDirectory.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <benchmark/benchmark.h>
#include <ctime>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

struct Ready {
    double milliseconds;
    double residentMb;
};

long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Spawns the probe in the directory and reads the moment its window was ready.
Ready runProbe(const char* program, const QString& directory, const char* argument = nullptr) {
    int channel[2];
    if (pipe(channel) != 0) {
        return {-1, -1};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, channel[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, channel[0]);
    const QByteArray where = directory.toLocal8Bit();
    posix_spawn_file_actions_addchdir_np(&actions, where.constData());
    char* arguments[] = {const_cast<char*>(program), const_cast<char*>(argument), nullptr};
    const long long started = monotonicNs();
    pid_t child = 0;
    const int failed = posix_spawn(&child, program, &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(channel[1]);
    QByteArray output;
    char buffer[256];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;) {
        output.append(buffer, got);
    }
    close(channel[0]);
    int status = 0;
    if (failed == 0) {
        waitpid(child, &status, 0);
    }
    const QList<QByteArray> fields = output.trimmed().split(' ');
    if (failed != 0 || fields.size() != 2) {
        return {-1, -1};
    }
    return {double(fields[0].toLongLong() - started) / 1e6, fields[1].toDouble() / 1024.0};
}

void StartUpAgainstBareQt(benchmark::State& state, const char* bareArgument) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString directory = largeWorkingDirectory();
    double program = 0;
    double bare = 0;
    double programMemory = 0;
    double bareMemory = 0;
    int runs = 0;
    for (auto _ : state) {
        const Ready larventa = runProbe(STARTUP_PROBE, directory);
        const Ready yardstick = runProbe(BARE_LIST_PROBE, directory, bareArgument);
        if (larventa.milliseconds < 0 || yardstick.milliseconds < 0) {
            state.SkipWithError("a probe did not report");
            return;
        }
        state.SetIterationTime(larventa.milliseconds / 1000.0);
        program += larventa.milliseconds;
        bare += yardstick.milliseconds;
        programMemory += larventa.residentMb;
        bareMemory += yardstick.residentMb;
        ++runs;
    }
    state.counters["program_ms"] = program / runs;
    state.counters["bare_qt_ms"] = bare / runs;
    state.counters["time_ratio"] = program / bare;
    state.counters["program_rss_MB"] = programMemory / runs;
    state.counters["bare_qt_rss_MB"] = bareMemory / runs;
    state.counters["rss_ratio"] = programMemory / bareMemory;
}

} // namespace

// The yardstick lists three short entries, or the same thousand titles the program lists.
BENCHMARK_CAPTURE(StartUpAgainstBareQt, bare_list_of_three, nullptr)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(StartUpAgainstBareQt, bare_list_of_the_same_1000_titles, "1000")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_MAIN();
