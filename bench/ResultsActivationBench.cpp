// One activation of the results window over 10,000 result files, side by side with a bare Qt loop
// that reads the same files and decodes their seven summary lines, and nothing else.
#include "AgainstBare.h"
#include "BenchMain.h"
#include "ResultsWorkingDirectory.h"
#include "app/Program.h"
#include "core/WorkingDirectoryLayout.h"
#include "course/ResultsIndex.h"
#include "platform/os/DirectoryListing.h"
#include "platform/recording/RecordingServices.h"
#include "windows/Unit11.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace {

void ActivationAgainstBareLoop(benchmark::State& state) {
    const QString previous = QDir::currentPath();
    QDir::setCurrent(resultsWorkingDirectory());
    {
        RecordingServices services;
        Program program(services);
        TForm11& results = *program.Form11;
        QElapsedTimer clock;
        clock.start();
        results.FormActivate();
        const double firstMs = double(clock.nsecsElapsed()) / 1e6;
        if (results.ResultCount != benchAttempts || !services.errors.isEmpty()) {
            state.SkipWithError("the activation did not list every file");
            return;
        }
        const AgainstBare timed = timeAgainstBare(
            state,
            [&] {
                results.FormActivate();
                return true;
            },
            bareSummaryLoop);
        state.counters["first_activation_ms"] = firstMs;
        state.counters["activation_ms"] = timed.stepMs;
        state.counters["bare_loop_ms"] = timed.bareMs;
        state.counters["time_ratio"] = timed.stepMs / timed.bareMs;
        state.counters["ratio_min"] = timed.minRatio;
        state.counters["ratio_median"] = timed.medianRatio;
        // Where a reopening's time goes: the index over files it already knows, and the listing with
        // each file's size and time alone, which no reopening can go below.
        clock.restart();
        benchmark::DoNotOptimize(
            ResultsIndex::rebuild(results.ADOConnection1, results.ADOTable1, {}, &results.resultsKnown));
        state.counters["index_ms"] = double(clock.nsecsElapsed()) / 1e6;
        clock.restart();
        benchmark::DoNotOptimize(
            os::listFilesWithStamps(resultsFolderName + QLatin1Char('/'), QStringLiteral(".dat")));
        state.counters["listing_ms"] = double(clock.nsecsElapsed()) / 1e6;
    }
    QDir::setCurrent(previous);
}

} // namespace

BENCHMARK(ActivationAgainstBareLoop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
