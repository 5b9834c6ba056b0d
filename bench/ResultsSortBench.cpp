// "По баллам" and "По дате" of the results window over 10,000 entries, side by side with the exchange
// sort they replace, run on the same three lists held as plain string lists: once as that sort is
// described (each key converted at each comparison) and once with every key converted beforehand,
// the fastest an exchange sort can be.
#include "BenchMain.h"
#include "ResultsWorkingDirectory.h"
#include "app/Program.h"
#include "platform/recording/RecordingServices.h"
#include "platform/ui/Controls.h"
#include "windows/Unit11.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

enum class Key { Points, Date };
enum class Conversion { AtEachComparison, Beforehand };

// One result is spread over the three lists at the same index, so whatever moves an entry must
// move it in all three.
struct Lists {
    QStringList names;
    QStringList dates;
    QStringList points;
};

QStringList texts(const ListBox* list) {
    QStringList all;
    for (int i = 0; i < list->count(); ++i) {
        all << list->itemText(i);
    }
    return all;
}

Lists lists(const TForm11& window) {
    // The order here must follow the members of Lists. All three are string lists, so a mix-up
    // would still compile.
    return {texts(window.sListBox1), texts(window.ListBox2), texts(window.ListBox3)};
}

// Sorts the keys and carries the three lists along. Each pass moves the largest remaining key to
// the end: 3, 1, 2 becomes 1, 2, 3 in the first pass. There is no early stop, so 10,000 entries
// always take 49,995,000 comparisons.
template<typename Value, typename Less> void exchangeSort(Lists& lists, std::vector<Value>& keys, Less less) {
    const int n = int(lists.names.size());
    for (int pass = 0; pass < n; ++pass) {
        // The bound is signed on purpose: with one entry it is -1 and the loop does not run.
        for (int i = 0; i <= n - 2 - pass; ++i) {
            // Only a strictly smaller key moves forward, so entries with equal keys keep their
            // directory order. The later check against the window depends on that order too.
            if (less(keys[size_t(i) + 1], keys[size_t(i)])) {
                std::swap(keys[size_t(i)], keys[size_t(i) + 1]);
                lists.names.swapItemsAt(i, i + 1);
                lists.dates.swapItemsAt(i, i + 1);
                lists.points.swapItemsAt(i, i + 1);
            }
        }
    }
}

void exchangeSort(Lists& lists, Key key, Conversion conversion) {
    const QLocale locale;
    // A text that is no short date of the locale gives an invalid date, which sorts before the
    // valid ones; a text that is no number counts as 0 points.
    const auto date = [&locale](const QString& text) { return locale.toDate(text, QLocale::ShortFormat); };
    const auto number = [](const QString& text) { return text.toInt(); };
    QStringList& keyTexts = key == Key::Date ? lists.dates : lists.points;
    if (conversion == Conversion::AtEachComparison) {
        // The keys are a copy because the sort swaps keys and lists separately. Working on the
        // list itself would swap each pair twice and leave it as it was.
        std::vector<QString> keys(keyTexts.begin(), keyTexts.end());
        if (key == Key::Date) {
            exchangeSort(lists, keys, [&](const QString& a, const QString& b) { return date(a) < date(b); });
        } else {
            exchangeSort(lists, keys,
                         [&](const QString& a, const QString& b) { return number(a) < number(b); });
        }
    } else if (key == Key::Date) {
        // Converting first takes 10,000 conversions instead of two for each comparison, nearly 100
        // million. The caller's clock covers this step as well.
        std::vector<QDate> keys;
        for (const QString& text : keyTexts) {
            keys.push_back(date(text));
        }
        exchangeSort(lists, keys, std::less<QDate>());
    } else {
        std::vector<int> keys;
        for (const QString& text : keyTexts) {
            keys.push_back(number(text));
        }
        exchangeSort(lists, keys, std::less<int>());
    }
}

void OrderingAgainstExchangeSort(benchmark::State& state, Key key, Conversion conversion) {
    const QString previous = QDir::currentPath();
    QDir::setCurrent(resultsWorkingDirectory());
    {
        // The services are declared before the program that uses them, so they are destroyed after
        // it. The block ends before the old current directory is restored.
        RecordingServices services;
        Program program(services);
        TForm11& results = *program.Form11;
        constexpr int windowRuns = 10;
        double window = 0;
        double exchange = 0;
        QElapsedTimer clock;
        for (auto _ : state) {
            results.FormActivate();
            // The yardstick copies the lists just after activation, so both sorts start from the
            // same order. The copying is not timed.
            Lists yardstick = lists(results);
            clock.start();
            exchangeSort(yardstick, key, conversion);
            exchange += double(clock.nsecsElapsed()) / 1e6;
            double windowMs = 0;
            for (int run = 0; run < windowRuns; ++run) {
                // Back to directory order, then the box's handler as a click runs it.
                results.FormActivate();
                // Restarted after the reload, so that filling the lists does not count as sorting.
                clock.restart();
                key == Key::Date ? results.sCheckBox1Click() : results.sCheckBox4Click();
                windowMs += double(clock.nsecsElapsed()) / 1e6;
            }
            window += windowMs / windowRuns;
            // The mean of the ten clicks, in seconds: 50 ms in all gives 5 ms, passed as 0.005.
            state.SetIterationTime(windowMs / windowRuns / 1000.0);
            const Lists sorted = lists(results);
            // All three lists must match entry by entry, so the order among equal keys has to
            // agree as well, and all the attempts must be there.
            if (sorted.names != yardstick.names || sorted.dates != yardstick.dates ||
                sorted.points != yardstick.points || sorted.names.size() != benchAttempts) {
                state.SkipWithError("the window and the exchange sort disagree");
                break;
            }
        }
        const double runs = double(state.iterations());
        state.counters["window_ms"] = window / runs;
        state.counters["exchange_sort_ms"] = exchange / runs;
        // Above 1 the window is faster: 6,000 ms against 3 ms gives 2,000.
        state.counters["speed_ratio"] = exchange / window;
    }
    QDir::setCurrent(previous);
}

} // namespace

// The arguments after the name are passed on as the key and the conversion. Manual time reports
// the window's handler alone; the exchange sort shows up only in the counters.
BENCHMARK_CAPTURE(OrderingAgainstExchangeSort, by_points_converting_at_each_comparison, Key::Points,
                  Conversion::AtEachComparison)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(OrderingAgainstExchangeSort, by_points_converted_beforehand, Key::Points,
                  Conversion::Beforehand)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
// The exchange sort as described takes minutes here: two short-date conversions for each of the
// fifty million comparisons.
BENCHMARK_CAPTURE(OrderingAgainstExchangeSort, by_date_converting_at_each_comparison, Key::Date,
                  Conversion::AtEachComparison)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(OrderingAgainstExchangeSort, by_date_converted_beforehand, Key::Date,
                  Conversion::Beforehand)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
