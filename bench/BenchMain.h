#pragma once

// Where the benchmarks' windows are shown: always offscreen, or on the platform QT_QPA_PLATFORM names
// (offscreen when it names none), for those measured under X as well.
enum class BenchPlatform { Offscreen, FromEnvironment };

// Starts the Qt application the benchmarks need, as the program starts its own (the browser's
// environment, the locale and look) and quiet about what the offscreen platform cannot do, then runs
// the benchmarks the command line selects.
int runBenchmarks(int argc, char** argv, BenchPlatform platform = BenchPlatform::Offscreen);
