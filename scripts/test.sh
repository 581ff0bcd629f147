#!/usr/bin/env bash
# Checks which folders include what, installs what is missing, builds Talvero with warnings
# as errors and runs every test; then builds the tests again with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs them again, and the background tasks' tests once more
# with ThreadSanitizer. Any failing test or sanitizer report fails the run.
#
# Extra arguments go to ctest, e.g. `scripts/test.sh -R money` or `scripts/test.sh -L engine`.
set -euo pipefail
cd "$(dirname "$0")/.."

echo "== Kontrollerer lagdelingen"
scripts/check_layers.sh

scripts/deps.sh

jobs=$(nproc)
# Ninja compiles each file as soon as the files it needs are there rather than one target
# after another, so every core stays busy. A build folder made before keeps its generator.
export CMAKE_GENERATOR=${CMAKE_GENERATOR:-Ninja}
# Line tables are all that a failing test's or a sanitizer's stack needs; full debug
# information made each compilation a quarter to a third slower. The tests' own code goes
# without them: a failing check names its file and line itself, and a sanitizer's stack names
# the test's functions. With the sanitizers' checks, the line tables took a third of compiling
# a source.
line_tables=-g1
# GCC collects its garbage less often, for some 5 to 10 percent of each compilation and a
# fifth more memory.
compiler_memory="--param=ggc-min-expand=100 --param=ggc-min-heapsize=1048576"
# Each stage says what it took on the clock and on the cores.
export TIMEFORMAT='   (%0R s; CPU %0U s user + %0S s system)'
# No test needs a display from here: each GUI test program starts an X server of its own
# (tests/gui_support/x_server.h), as the journeys do for the program they drive, so no window of
# one test takes the keyboard from another running beside it.
run_suite() {
  local build_dir=$1
  shift
  time (cd "$build_dir" && ctest --output-on-failure --no-tests=error -j"$jobs" "$@")
}

# The tests leave most cores idle while the longest of them run on, so the next build runs
# beside them at a lower priority, its output kept until it is done. Only one at a time.
background_job=
run_in_background() {
  background_log=$1
  shift
  setsid -w "$@" >"$background_log" 2>&1 &
  background_job=$!
}
build_in_background() {
  local build_dir=$1
  shift
  run_in_background "$build_dir/background_build.log" bash -c 'time nice -n 10 cmake --build "$@"' \
    build "$build_dir" -j"$jobs" "$@"
}
finish_background_job() {
  local status=0
  wait "$background_job" || status=$?
  background_job=
  cat "$background_log"
  return "$status"
}
# A failing test ends the run; the job beside it ends with it.
trap '[ -z "$background_job" ] || kill -- -"$background_job" 2>/dev/null || true' EXIT

echo "== Bygger (advarsler er fejl)"
# The program is tested as it is built for the user, optimised; the tests' own code is compiled
# without optimisation, which took a fifth of this build's time and changes nothing they check.
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVALNOR_WARNINGS_AS_ERRORS=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 $line_tables -DNDEBUG $compiler_memory" -DVALNOR_TEST_CODE_OPTIONS="-O0;-g0"
time cmake --build build/release -j"$jobs"

echo "== Bygger med AddressSanitizer og UndefinedBehaviorSanitizer, mens alle test kører"
cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="$line_tables $compiler_memory" \
  -DVALNOR_WARNINGS_AS_ERRORS=ON -DVALNOR_SANITIZE=ON -DVALNOR_BUILD_BENCHMARKS=OFF -DVALNOR_TEST_CODE_OPTIONS=-g0
build_in_background build/sanitize
echo "== Kører alle test"
run_suite build/release "$@"
echo "== Bygningen med sanitizere"
finish_background_job

# The background tasks hand their work between the user-interface thread and a worker;
# ThreadSanitizer watches that hand-over. Only their tests are built this way. The archive
# reader's fuzzer, a single process, is built and run beside the tests too; sharing the cores
# with them, it runs 45 seconds rather than the 30 it runs alone.
echo "== Bygger baggrundsopgavernes test med ThreadSanitizer og fuzzer arkivlæseren, mens testene med sanitizere kører"
cmake -S . -B build/thread -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="$line_tables" \
  -DVALNOR_WARNINGS_AS_ERRORS=ON -DVALNOR_SANITIZE_THREAD=ON -DVALNOR_BUILD_BENCHMARKS=OFF
# The fuzzer reports as the tests do.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan_suppressions.txt
run_in_background build/thread/background_build.log bash -c \
  "time nice -n 10 cmake --build build/thread -j$jobs --target background_task_tests && time FUZZ_SECONDS=${FUZZ_SECONDS:-45} scripts/fuzz.sh"
echo "== Kører alle test med sanitizere"
run_suite build/sanitize "$@"
echo "== Bygningen med ThreadSanitizer og fuzzeren"
finish_background_job

echo "== Kører baggrundsopgavernes test med ThreadSanitizer"
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
time (cd build/thread && ctest --output-on-failure --no-tests=error -R '^Background_task_test$')
