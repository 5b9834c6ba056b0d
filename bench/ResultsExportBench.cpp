// The XLSX export of 10,000 attempts (read, choose, both sheets written, the book checked and put in
// place) side by side with the bare Qt loop that only reads and decodes the same files.
#include "BenchMain.h"
#include "ResultsWorkingDirectory.h"
#include "course/AttemptSet.h"
#include "course/ResultsExport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <unordered_map>

namespace {

// The keys of a bank of the 500 question ids the attempts answer, so that about a fifth of the answer
// lines are marked right.
Grading::KeyOf benchKeys() {
    auto keys = std::make_shared<std::unordered_map<QString, QString>>();
    for (int id = 1; id <= 500; ++id) {
        keys->emplace(QString::number(id), QString(QChar(u'A' + id % 5)));
    }
    return [keys](QStringView id) -> std::optional<QString> {
        const auto found = keys->find(id.toString());
        return found == keys->end() ? std::nullopt : std::optional<QString>(found->second);
    };
}

void XlsxExportAgainstBareLoop(benchmark::State& state) {
    const QString previous = QDir::currentPath();
    QDir::setCurrent(resultsWorkingDirectory());
    QTemporaryDir output;
    const QString path = QDir(output.path()).filePath(QStringLiteral("Результаты.xlsx"));
    const Grading::KeyOf keys = benchKeys();
    std::vector<double> ratios;
    double exportMs = 0;
    double bareMs = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        const AttemptSet set = Attempts::read(QStringLiteral("usersfile"));
        const std::vector<Attempt> chosen = Attempts::select(set.attempts, {});
        ResultsExport::write(path, ResultsExport::Format::Xlsx, chosen, {}, keys, QDate(2026, 12, 21));
        const qint64 exportNs = clock.nsecsElapsed();
        if (chosen.size() != size_t(benchAttempts)) {
            state.SkipWithError("the export did not take every attempt");
            break;
        }
        clock.restart();
        benchmark::DoNotOptimize(bareSummaryLoop());
        const qint64 bareNs = clock.nsecsElapsed();
        state.SetIterationTime(double(exportNs) / 1e9);
        exportMs += double(exportNs) / 1e6;
        bareMs += double(bareNs) / 1e6;
        ratios.push_back(double(exportNs) / double(bareNs));
    }
    QDir::setCurrent(previous);
    if (ratios.empty()) {
        return;
    }
    std::sort(ratios.begin(), ratios.end());
    const double runs = double(ratios.size());
    state.counters["export_ms"] = exportMs / runs;
    state.counters["bare_loop_ms"] = bareMs / runs;
    state.counters["min_ratio"] = ratios.front();
    state.counters["median_ratio"] = ratios[ratios.size() / 2];
}

} // namespace

BENCHMARK(XlsxExportAgainstBareLoop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
