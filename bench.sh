#!/usr/bin/env bash
# Builds the benchmarks optimised, in a build folder of their own, and runs them; each figure is printed beside a
# baseline measured in the same run. Arguments go to the benchmark (for example --benchmark_min_time=5).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/Build/Setup.sh"
BENCH_DIR="${NORVO_BENCH_DIR:-$ROOT/build-bench}"
norvo_install_packages
if [ ! -f "$BENCH_DIR/build.ninja" ]; then
	cmake -S "$ROOT" -B "$BENCH_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNORVO_TESTS=OFF -DNORVO_BENCHMARKS=ON
fi
# The default targets: every module, program and plugin the engines started here may load, and the benchmarks. A
# module added later is built here without anyone listing it.
cmake --build "$BENCH_DIR" -j "$JOBS"
"$BENCH_DIR/Benchmarks/NorvoStageBenchmark" "$@"
"$BENCH_DIR/Benchmarks/NorvoHeadlessBenchmark"
"$BENCH_DIR/Benchmarks/NorvoMultiEngineBenchmark"
"$BENCH_DIR/Benchmarks/NorvoVideoBenchmark"
"$BENCH_DIR/Benchmarks/NorvoCallerPathBenchmark"
"$BENCH_DIR/Benchmarks/NorvoTakeStartBenchmark"
