#!/bin/sh
# Builds the fuzz targets of tests/fuzz with clang and the sanitizers into build-fuzz/ and runs them.
#   ./scripts/fuzz.sh                    runs every target once over each input of its corpus (CI)
#   ./scripts/fuzz.sh SECONDS [NAME...]  fuzzes each target (or the named ones) for SECONDS
# A fuzzing run keeps the inputs it finds in build-fuzz/corpus/NAME and a crashing input in
# build-fuzz/artifacts/NAME/; once the fault is fixed, copy that input into tests/fuzz/corpus/NAME/,
# so that every later run meets it again. A target that reads its input in a bounded child process
# (jet_database) survives a fault of the library it drives; the inputs the child died on are kept in
# build-fuzz/survived/NAME/, to be added to the corpus in the same way.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-0}
[ $# -gt 0 ] && shift
"$root/scripts/install-deps.sh"
build="$root/build-fuzz"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ \
    -DLARVENTA_FUZZ=ON -DLARVENTA_TESTS=OFF -DLARVENTA_BENCH=OFF >/dev/null
cmake --build "$build" --target larventa_fuzz_targets --parallel "${JOBS:-$(nproc)}"

targets=${*:-$(cat "$build/fuzz-targets.txt")}
failed=0
for name in $targets; do
    program="$build/bin/fuzz_$name"
    seeds="$root/tests/fuzz/corpus/$name"
    set -- -print_final_stats=1
    if [ -f "$root/tests/fuzz/$name.dict" ]; then
        set -- "$@" "-dict=$root/tests/fuzz/$name.dict"
    fi
    if [ "$seconds" -eq 0 ]; then
        echo "fuzz_$name: every input of $seeds"
        log="$build/$name.corpus.log"
        # A slow or failing input is noted under build-fuzz/, never in the directory the script runs from.
        mkdir -p "$build/artifacts/$name"
        "$program" "$@" -runs=0 -artifact_prefix="$build/artifacts/$name/" "$seeds" >"$log" 2>&1 || failed=1
    else
        echo "fuzz_$name: fuzzing for $seconds s"
        log="$build/$name.fuzz.log"
        mkdir -p "$build/corpus/$name" "$build/artifacts/$name"
        LARVENTA_FUZZ_SURVIVED="$build/survived/$name" "$program" "$@" -max_total_time="$seconds" -artifact_prefix="$build/artifacts/$name/" \
            "$build/corpus/$name" "$seeds" >"$log" 2>&1 || failed=1
    fi
    grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb|ERROR|SUMMARY' "$log" || true
    if [ -d "$build/survived/$name" ]; then
        echo "survived: $(ls "$build/survived/$name" | wc -l) inputs the child process died on, in $build/survived/$name"
    fi
done
if [ "$failed" -ne 0 ]; then
    echo "A fuzz target failed; its log is in $build/." >&2
    exit 1
fi
