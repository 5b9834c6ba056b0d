// The results window's first activation over 15,000 result files whose index (the table vremen) is
// empty, as on a course that keeps years of results, side by side with the bare Qt loop that lists,
// reads and decodes the same files. Each side runs in a process of its own, which this program starts
// again as a probe, so that each one's peak resident memory is its own: the activation's time, its peak
// memory and the memory it added to the started program, each against the bare loop's.
#include "AgainstBare.h"
#include "BenchMain.h"
#include "MonotonicClock.h"
#include "ProbeProcess.h"
#include "ResultsWorkingDirectory.h"
#include "StartupWatch.h"
#include "app/Program.h"
#include "data/Database.h"
#include "platform/browser/BrowserEnvironment.h"
#include "platform/recording/RecordingServices.h"
#include "windows/Unit11.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <optional>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

constexpr int indexedAttempts = 15000;

// What one probe measured: the step's time, the resident memory before it and the peak after it.
struct Measured {
    double stepMs = 0;
    double beforeMb = 0;
    double peakMb = 0;
};

// The probe, in the working directory it was started in: "activation" starts the program and opens
// the results window once, "bare" starts a bare Qt application and runs the bare loop once. Prints
// "step_ns before_kB peak_kB", or nothing when the step did not do its whole job.
int probe(int argc, char** argv, const QByteArray& side) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    prepareBrowserEnvironment();
    QApplication application(argc, argv);
    prepareApplication();
    long long stepNs = 0;
    long beforeKb = 0;
    if (side == "activation") {
        RecordingServices services;
        Program program(services);
        TForm11& results = *program.Form11;
        beforeKb = residentKb();
        const long long started = monotonicNs();
        results.FormActivate();
        stepNs = monotonicNs() - started;
        if (results.ResultCount != indexedAttempts || !services.errors.isEmpty()) {
            return 1;
        }
    } else {
        beforeKb = residentKb();
        const long long started = monotonicNs();
        benchmark::DoNotOptimize(bareSummaryLoop());
        stepNs = monotonicNs() - started;
    }
    std::printf("%lld %ld %ld\n", stepNs, beforeKb,
                procFieldKb(QStringLiteral("/proc/self/status"), "VmHWM:"));
    return 0;
}

// Runs this program as a probe of the side in the directory.
std::optional<Measured> runProbe(const QString& directory, const char* side) {
    const QByteArray self = QFile::encodeName(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")));
    const std::optional<ProbeOutput> run =
        runProbeProcess(self, directory, {self, QByteArray("probe"), QByteArray(side)}, environ);
    if (!run) {
        return std::nullopt;
    }
    const QList<QByteArray> fields = run->text.trimmed().split(' ');
    if (!WIFEXITED(run->status) || WEXITSTATUS(run->status) != 0 || fields.size() != 3) {
        return std::nullopt;
    }
    return Measured{double(fields[0].toLongLong()) / 1e6, double(fields[1].toLong()) / 1024.0,
                    double(fields[2].toLong()) / 1024.0};
}

// Every activation finds the index empty, as the first one on such a directory does.
void emptyIndex(const QString& directory) {
    Database database(QDir(directory).filePath(databaseFileName));
    database.execute(QStringLiteral("DELETE FROM vremen"));
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void FirstActivationAgainstBareLoop(benchmark::State& state) {
    const QString directory = resultsWorkingDirectory(indexedAttempts);
    std::vector<double> stepMs, bareMs, peakMb, barePeakMb, addedMb, bareAddedMb, timeRatios, peakRatios;
    for (auto _ : state) {
        emptyIndex(directory);
        const std::optional<Measured> ours = runProbe(directory, "activation");
        const std::optional<Measured> bare = runProbe(directory, "bare");
        if (!ours || !bare) {
            state.SkipWithError("a probe failed, or the activation did not list every file");
            break;
        }
        state.SetIterationTime(ours->stepMs / 1000.0);
        stepMs.push_back(ours->stepMs);
        bareMs.push_back(bare->stepMs);
        peakMb.push_back(ours->peakMb);
        barePeakMb.push_back(bare->peakMb);
        addedMb.push_back(ours->peakMb - ours->beforeMb);
        bareAddedMb.push_back(bare->peakMb - bare->beforeMb);
        timeRatios.push_back(ours->stepMs / bare->stepMs);
        peakRatios.push_back(ours->peakMb / bare->peakMb);
    }
    emptyIndex(directory);
    if (stepMs.empty()) {
        return;
    }
    state.counters["files"] = indexedAttempts;
    state.counters["activation_ms"] = median(stepMs);
    state.counters["bare_loop_ms"] = median(bareMs);
    state.counters["time_ratio"] = median(timeRatios);
    state.counters["peak_rss_MB"] = median(peakMb);
    state.counters["bare_peak_rss_MB"] = median(barePeakMb);
    state.counters["peak_rss_ratio"] = median(peakRatios);
    // What the step itself added to its process's resident memory, at its peak.
    state.counters["added_rss_MB"] = median(addedMb);
    state.counters["bare_added_rss_MB"] = median(bareAddedMb);
}

} // namespace

BENCHMARK(FirstActivationAgainstBareLoop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    if (argc == 3 && QByteArray(argv[1]) == "probe") {
        return probe(argc, argv, argv[2]);
    }
    return runBenchmarks(argc, argv);
}
