#!/usr/bin/env bash
# Installs what is missing, builds the test configuration (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs the whole test suite and a benchmark smoke run.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/bootstrap.sh

build=${KESTOVAR_TEST_BUILD_DIR:-build/test}
jobs=${KESTOVAR_JOBS:-$(nproc)}

cmake -S . -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug \
  -DKESTOVAR_SANITIZE=address,undefined \
  -DKESTOVAR_WERROR=ON
cmake --build "$build" --parallel "$jobs"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS="suppressions=$PWD/.ci/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

"$build/Benchmarks/KestovarBenchmarks" --benchmark_min_time=0.01 >/dev/null

ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 300
