/*
 * Reads the result files with plain Qt calls as a yardstick, and times a step of the program in
 * turn with such a bare loop, reducing the pairs of times to means and ratios.
 */
#include "AgainstBare.h"

#include "core/WorkingDirectoryLayout.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <vector>

qint64 bareResultLines(const std::function<qint64(const QStringList& lines)>& use) {
    const QDir folder(resultsFolderName);
    qint64 checksum = 0;
    QStringDecoder decoder("windows-1251");
    for (const QString& name : folder.entryList({QStringLiteral("*.dat")}, QDir::Files)) {
        QFile file(folder.filePath(name));
        // A file that cannot be opened adds nothing to the sum.
        if (!file.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QString text = decoder.decode(file.readAll());
        checksum += use(text.split(QStringLiteral("\r\n")));
    }
    return checksum;
}

AgainstBare timeAgainstBare(benchmark::State& state, const std::function<bool()>& step,
                            const std::function<qint64()>& bare) {
    std::vector<double> ratios;
    double stepMs = 0;
    double bareMs = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        if (!step()) {
            break;
        }
        const qint64 stepNs = clock.nsecsElapsed();
        clock.restart();
        benchmark::DoNotOptimize(bare());
        const qint64 bareNs = clock.nsecsElapsed();
        // Only the step's time is handed to the benchmark, so the bare loop's share never shows in
        // the reported time.
        state.SetIterationTime(double(stepNs) / 1e9);
        stepMs += double(stepNs) / 1e6;
        bareMs += double(bareNs) / 1e6;
        ratios.push_back(double(stepNs) / double(bareNs));
    }
    AgainstBare timed;
    if (ratios.empty()) {
        return timed;
    }
    // Sorting puts the smallest ratio first and the median in the middle: of 9 runs index 4 is
    // taken, of 10 runs index 5, the upper of the two middle ones.
    std::sort(ratios.begin(), ratios.end());
    timed.runs = int(ratios.size());
    timed.stepMs = stepMs / timed.runs;
    timed.bareMs = bareMs / timed.runs;
    timed.minRatio = ratios.front();
    timed.medianRatio = ratios[ratios.size() / 2];
    return timed;
}
