// The XLSX export of 10,000 attempts (read, choose, both sheets written, the book checked and put in
// place) side by side with the bare Qt loop that only reads and decodes the same files.
#include "AgainstBare.h"
#include "BenchMain.h"
#include "ResultsWorkingDirectory.h"
#include "core/WorkingDirectoryLayout.h"
#include "course/Attempts.h"
#include "course/BankSnapshot.h"
#include "course/ResultsExport.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A bank of the 500 question ids the attempts answer, keyed so that about a fifth of the answer lines
// are marked right, its keys found as the export finds them.
BankSnapshot benchBank() {
    BankSnapshot bank;
    for (qint64 id = 1; id <= 500; ++id) {
        bank.add({id, QStringLiteral("Вопрос %1").arg(id), {}, QString(QChar(char16_t(u'A' + id % 5)))});
    }
    return bank;
}

void XlsxExportAgainstBareLoop(benchmark::State& state) {
    const QString previous = QDir::currentPath();
    QDir::setCurrent(resultsWorkingDirectory());
    QTemporaryDir output;
    const QString path = QDir(output.path()).filePath(QStringLiteral("Результаты.xlsx"));
    const BankSnapshot bank = benchBank();
    const Grading::KeyOf keys = bank.keyOf();
    const AgainstBare timed = timeAgainstBare(
        state,
        [&] {
            const AttemptSet set = Attempts::read(resultsFolderName);
            const std::vector<Attempt> chosen = Attempts::select(set.attempts, {});
            ResultsExport::write(path, ResultsExport::Format::Xlsx, chosen, {}, keys, QDate(2026, 12, 21));
            if (chosen.size() != size_t(benchAttempts)) {
                state.SkipWithError("the export did not take every attempt");
                return false;
            }
            return true;
        },
        bareSummaryLoop);
    QDir::setCurrent(previous);
    if (timed.runs == 0) {
        return;
    }
    state.counters["export_ms"] = timed.stepMs;
    state.counters["bare_loop_ms"] = timed.bareMs;
    state.counters["min_ratio"] = timed.minRatio;
    state.counters["median_ratio"] = timed.medianRatio;
}

} // namespace

BENCHMARK(XlsxExportAgainstBareLoop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
