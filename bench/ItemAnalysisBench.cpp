// The item analysis and the answer check of 10,000 result files over a bank of 1,000 questions, as the
// analysis window computes them, side by side with a bare Qt loop that only reads the same files and
// decodes them into lines.
#include "AgainstBare.h"
#include "BenchDirectory.h"
#include "BenchMain.h"
#include "core/ShortDate.h"
#include "core/WorkingDirectoryLayout.h"
#include "course/AnswerCheck.h"
#include "course/Attempts.h"
#include "course/BankSnapshot.h"
#include "course/Grading.h"
#include "course/ItemAnalysis.h"
#include "data/Database.h"
#include "platform/os/TextFile.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <random>

namespace {

constexpr int attempts = 10000;
constexpr int questions = 1000;

void fill(const QDir& root) {
    auto database = Database::create(root.filePath(databaseFileName));
    database->transaction([&] { addBenchQuestions(*database, questions); });
    std::mt19937 random(22);
    for (int i = 0; i < attempts; ++i) {
        const int ability = int(random() % 100);
        QStringList lines;
        int points = 0;
        for (int k = 0; k < 40; ++k) {
            // The bench bank's key is C: an able taker gives it more often.
            const bool right = int(random() % 100) < ability;
            const QChar letter = right ? QChar(u'C') : QChar(u'A' + int(random() % 5));
            points += letter == u'C' ? 1 : 0;
            lines << QStringLiteral("%1 %2").arg(random() % questions + 1).arg(letter);
        }
        const Grading::Score score = Grading::score(points);
        lines << QStringLiteral("ИВТ-%1").arg(random() % 30) << QStringLiteral("Студент%1").arg(i)
              << QStringLiteral("Иван") << QString::number(score.points) << QString::number(score.percentage)
              << QString::number(score.grade)
              << QDate(2025, 9, 1).addDays(int(random() % 300)).toString(shortdate::pattern);
        os::writeLines(root.filePath(resultsFolderName + QStringLiteral("/Студент%1 Иван.dat").arg(i)),
                       lines);
    }
}

// The yardstick: list usersfile, read each file, decode it from Windows-1251 and split it into lines.
qint64 bareReadAndDecode() {
    return bareResultLines(
        [](const QStringList& lines) -> qint64 { return lines.size() + lines.value(43).toInt(); });
}

// Milliseconds spent in each step of the analysis, over all runs.
struct Steps {
    double reading = 0;
    double analysing = 0;
    double checking = 0;
};

// What the analysis window does with the same files: the bank, every attempt, the analysis and the
// answer check.
qint64 analysis(Database& database, Steps& steps) {
    QElapsedTimer clock;
    clock.start();
    const BankSnapshot bank = BankSnapshot::read(database);
    const AttemptSet set = Attempts::read(resultsFolderName);
    steps.reading += double(clock.nsecsElapsed()) / 1e6;
    clock.restart();
    const ItemAnalysis::Analysis analysed = ItemAnalysis::analyse(set.attempts, bank);
    steps.analysing += double(clock.nsecsElapsed()) / 1e6;
    clock.restart();
    const std::vector<AnswerCheck::Finding> findings = AnswerCheck::check(set.attempts, bank);
    steps.checking += double(clock.nsecsElapsed()) / 1e6;
    return qint64(analysed.questions.size() + findings.size() + set.attempts.size());
}

void AnalysisAgainstBareReading(benchmark::State& state) {
    const QString previous = QDir::currentPath();
    QDir::setCurrent(reusedWorkingDirectory(QStringLiteral("larventa-bench-analysis-v2"), fill));
    {
        Database database(databaseFileName);
        Steps first;
        if (analysis(database, first) != qint64(questions + attempts)) {
            state.SkipWithError("the analysis did not read every file and question");
            return;
        }
        Steps steps;
        const AgainstBare timed = timeAgainstBare(
            state,
            [&] {
                benchmark::DoNotOptimize(analysis(database, steps));
                return true;
            },
            bareReadAndDecode);
        const double runs = double(timed.runs);
        state.counters["analysis_ms"] = timed.stepMs;
        state.counters["bare_read_ms"] = timed.bareMs;
        state.counters["reading_ms"] = steps.reading / runs;
        state.counters["analysing_ms"] = steps.analysing / runs;
        state.counters["checking_ms"] = steps.checking / runs;
        state.counters["ratio_min"] = timed.minRatio;
        state.counters["ratio_median"] = timed.medianRatio;
    }
    QDir::setCurrent(previous);
}

} // namespace

BENCHMARK(AnalysisAgainstBareReading)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
