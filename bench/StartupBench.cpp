// Start-up on a large working directory, as a whole process from spawn until the main window is
// mapped and until its first activation is done, side by side with a bare Qt Widgets program that
// shows one list; and the first lecture's page, side by side with a bare Qt WebEngine program. The two
// alternate, and each figure is the median of its runs. Runs on the offscreen platform and, when
// DISPLAY names an X server, under X as well: only there does the window system (OpenGL, the X
// connection, a window manager's activation) take part.
#include "LargeWorkingDirectory.h"
#include "MonotonicClock.h"
#include "ProbeProcess.h"
#include "StolenTime.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

extern char** environ;

namespace {

// One line a probe printed: two moments, as milliseconds since the probe was spawned, and its resident
// memory at the second.
struct Line {
    double firstMs;
    double secondMs;
    double residentMb;
};

// The environment of this process for a probe on the platform: offscreen probes see no X server, so
// that Qt's offscreen platform does not reach for one's OpenGL.
std::vector<QByteArray> probeEnvironment(const char* platform) {
    std::vector<QByteArray> variables;
    const bool offscreen = qstrcmp(platform, "offscreen") == 0;
    for (char** variable = environ; *variable; ++variable) {
        const QByteArray entry(*variable);
        if (entry.startsWith("QT_QPA_PLATFORM=") || (offscreen && entry.startsWith("DISPLAY="))) {
            continue;
        }
        variables.push_back(entry);
    }
    variables.push_back(QByteArray("QT_QPA_PLATFORM=") + platform);
    return variables;
}

// Spawns the probe in the directory and reads the lines it printed; nothing when it failed or a moment
// never came.
std::optional<std::vector<Line>> runProbe(const char* program, const QString& directory, const char* argument,
                                          const std::vector<QByteArray>& environment) {
    std::vector<char*> variables;
    for (const QByteArray& variable : environment) {
        variables.push_back(const_cast<char*>(variable.constData()));
    }
    variables.push_back(nullptr);
    const long long started = monotonicNs();
    const std::optional<ProbeOutput> run = runProbeProcess(
        QByteArray(program), directory, {QByteArray(program), QByteArray(argument)}, variables.data());
    if (!run) {
        return std::nullopt;
    }
    std::vector<Line> lines;
    for (const QByteArray& text : run->text.trimmed().split('\n')) {
        const QList<QByteArray> fields = text.trimmed().split(' ');
        if (fields.size() != 3 || fields[0].toLongLong() < 0 || fields[1].toLongLong() < 0) {
            return std::nullopt;
        }
        lines.push_back({double(fields[0].toLongLong() - started) / 1e6,
                         double(fields[1].toLongLong() - started) / 1e6, fields[2].toDouble() / 1024.0});
    }
    return lines;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Runs the program's probe and the yardstick alternately, once per iteration, and sets each figure's
// medians and their ratio as counters.
struct Figure {
    const char* name;
    // From the lines one run printed.
    double (*value)(const std::vector<Line>&);
};

// How many lines each side prints.
struct Lines {
    size_t program;
    size_t bare;
};

void alternate(benchmark::State& state, const char* platform, const char* programArgument, const char* bare,
               const char* bareArgument, const char* bareName, Lines lines,
               const std::vector<Figure>& figures) {
    const QString directory = largeWorkingDirectory();
    const std::vector<QByteArray> environment = probeEnvironment(platform);
    std::vector<std::vector<double>> ours(figures.size());
    std::vector<std::vector<double>> theirs(figures.size());
    const double stolenBefore = stolenCpuSeconds();
    for (auto _ : state) {
        const auto larventa = runProbe(STARTUP_PROBE, directory, programArgument, environment);
        const auto yardstick = runProbe(bare, directory, bareArgument, environment);
        if (!larventa || !yardstick || larventa->size() != lines.program || yardstick->size() != lines.bare) {
            state.SkipWithError("a probe did not report every moment");
            return;
        }
        state.SetIterationTime(figures.front().value(*larventa) / 1000.0);
        for (size_t i = 0; i < figures.size(); ++i) {
            ours[i].push_back(figures[i].value(*larventa));
            theirs[i].push_back(figures[i].value(*yardstick));
        }
    }
    // Seconds of CPU the host took from the machine per round of both probes: near 0 on a quiet host.
    state.counters["host_stolen_cpu_s_per_round"] =
        (stolenCpuSeconds() - stolenBefore) /
        double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    for (size_t i = 0; i < figures.size(); ++i) {
        const std::string name = figures[i].name;
        const double program = median(ours[i]);
        const double yardstick = median(theirs[i]);
        state.counters["program_" + name] = program;
        state.counters[std::string(bareName) + "_" + name] = yardstick;
        const std::string figure = name.substr(0, name.find('_'));
        state.counters[figure + "_ratio"] = program / yardstick;
        // The fastest (smallest) run of each side, against each other.
        const double programMin = *std::min_element(ours[i].begin(), ours[i].end());
        const double yardstickMin = *std::min_element(theirs[i].begin(), theirs[i].end());
        state.counters["program_min_" + name] = programMin;
        state.counters[std::string(bareName) + "_min_" + name] = yardstickMin;
        state.counters[figure + "_ratio_of_mins"] = programMin / yardstickMin;
    }
}

// Start-up to the main window mapped and to its first activation done.
void StartUpAgainstBareQt(benchmark::State& state, const char* platform, const char* bareArgument) {
    alternate(state, platform, nullptr, BARE_LIST_PROBE, bareArgument, "bare_qt", {1, 1},
              {
                  {"active_ms", [](const std::vector<Line>& run) { return run[0].secondMs; }},
                  {"mapped_ms", [](const std::vector<Line>& run) { return run[0].firstMs; }},
                  {"rss_MB", [](const std::vector<Line>& run) { return run[0].residentMb; }},
              });
}

// From pressing "Главная" in the shown main window until the first lecture's page is drawn. The bare
// program links the engine and made its OpenGL share context at start-up, and makes its view when
// asked; the program prepares the engine's library and the share context in its first idle time, so
// a press at once may wait for what is left of that, a press a second later for nothing.
void FirstPageAgainstBareWebEngine(benchmark::State& state, const char* platform, bool later) {
    alternate(state, platform, later ? "first-page-later" : "first-page", BARE_WEB_PROBE,
              later ? "later" : nullptr, "bare_webengine", {2, 2},
              {
                  {"page_ms", [](const std::vector<Line>& run) { return run[1].secondMs - run[1].firstMs; }},
                  {"rss_MB", [](const std::vector<Line>& run) { return run[1].residentMb; }},
              });
}

// Memory, the child processes' with it, two seconds after the main window is mapped, the engine
// prepared in the idle time by then, against the bare program that has shown the first page.
void MemoryLaterAgainstBareWebEngine(benchmark::State& state, const char* platform) {
    alternate(state, platform, "memory-later", BARE_WEB_PROBE, "memory-later", "bare_webengine", {3, 4},
              {
                  {"later_ms", [](const std::vector<Line>& run) { return run.back().secondMs; }},
                  {"rss_MB", [](const std::vector<Line>& run) { return run[run.size() - 2].residentMb; }},
                  {"pss_MB", [](const std::vector<Line>& run) { return run.back().residentMb; }},
              });
}

void registerOn(const char* platform, int runs) {
    // The yardstick lists three short entries, or the same thousand titles the program lists.
    const std::pair<const char*, const char*> yardsticks[] = {
        {"bare_list_of_three", nullptr},
        {"bare_list_of_the_same_1000_titles", "1000"},
    };
    for (const auto& [name, argument] : yardsticks) {
        const std::string title = std::string("StartUpAgainstBareQt/") + platform + "/" + name;
        benchmark::RegisterBenchmark(title.c_str(), StartUpAgainstBareQt, platform, argument)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(runs);
    }
    if (qstrcmp(platform, "offscreen") != 0) {
        // The offscreen platform draws no page without an X server's OpenGL.
        // Pressed at once, and a second after the window is up, once the program had idle time.
        for (const bool later : {false, true}) {
            benchmark::RegisterBenchmark((std::string("FirstPageAgainstBareWebEngine/") + platform +
                                          (later ? "/a_second_later" : "/at_once"))
                                             .c_str(),
                                         FirstPageAgainstBareWebEngine, platform, later)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(runs);
        }
        benchmark::RegisterBenchmark((std::string("MemoryLaterAgainstBareWebEngine/") + platform).c_str(),
                                     MemoryLaterAgainstBareWebEngine, platform)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(runs);
    }
}

} // namespace

int main(int argc, char** argv) {
    registerOn("offscreen", 30);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "DISPLAY is not set: start-up under X is not measured (scripts/bench.sh starts "
                             "an X server of its own).\n");
    } else {
        registerOn("xcb", 30);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
