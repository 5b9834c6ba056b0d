// One activation of the results window over 10,000 result files, side by side with a bare Qt loop
// that reads the same files and decodes their seven summary lines, and nothing else.
#include "BenchMain.h"
#include "ResultsWorkingDirectory.h"
#include "app/Program.h"
#include "course/ResultsIndex.h"
#include "platform/os/DirectoryListing.h"
#include "platform/recording/RecordingServices.h"
#include "windows/Unit11.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringDecoder>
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
        double window = 0;
        double bare = 0;
        double index = 0;
        double listing = 0;
        for (auto _ : state) {
            clock.restart();
            results.FormActivate();
            const qint64 windowNs = clock.nsecsElapsed();
            clock.restart();
            benchmark::DoNotOptimize(bareSummaryLoop());
            const qint64 bareNs = clock.nsecsElapsed();
            clock.restart();
            benchmark::DoNotOptimize(
                ResultsIndex::rebuild(results.ADOConnection1, results.ADOTable1, {}, &results.resultsKnown));
            index += double(clock.nsecsElapsed()) / 1e6;
            clock.restart();
            benchmark::DoNotOptimize(
                os::listFilesWithStamps(QStringLiteral("usersfile/"), QStringLiteral(".dat")));
            listing += double(clock.nsecsElapsed()) / 1e6;
            state.SetIterationTime(double(windowNs) / 1e9);
            window += double(windowNs) / 1e6;
            bare += double(bareNs) / 1e6;
        }
        const double runs = double(state.iterations());
        state.counters["first_activation_ms"] = firstMs;
        state.counters["activation_ms"] = window / runs;
        state.counters["bare_loop_ms"] = bare / runs;
        state.counters["time_ratio"] = window / bare;
        state.counters["index_ms"] = index / runs;
        state.counters["listing_ms"] = listing / runs;
    }
    QDir::setCurrent(previous);
}

} // namespace

BENCHMARK(ActivationAgainstBareLoop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
