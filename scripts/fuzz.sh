#!/usr/bin/env bash
# Builds the archive reader's libFuzzer target with clang in a build folder of its own
# (build/fuzz; the gcc builds are not touched) and runs it for a bounded time, seeded with the
# test archives. Any crash, sanitizer report or write outside its scratch folder fails the run.
#
# FUZZ_SECONDS (default 30) and FUZZ_RUNS (default 2000000) bound the run.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/fuzz
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DVALNOR_FUZZ=ON -DVALNOR_BUILD_TESTS=OFF -DVALNOR_BUILD_BENCHMARKS=OFF
# scripts/test.sh runs this beside the sanitizer tests, which keep their share of the cores;
# the fuzzer itself runs at the usual priority.
nice -n 10 cmake --build "$build" -j"$(nproc)" --target archive_reader_fuzz

corpus="$build/corpus/archive_reader"
mkdir -p "$corpus" "$build/artifacts" "$build/tmp"
# The target makes its scratch folder inside TMPDIR and removes it at the end. Memory-backed
# /dev/shm makes a run some ten times quicker than a disk, whose file system may flush a file
# that is truncated and written again at every close.
scratch="$build/tmp"
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  scratch=/dev/shm
fi

# Besides the stored test archives, one written by GNU tar whose long path uses the prefix field.
seed_source="$build/tmp/seed"
rm -rf "$seed_source"
mkdir -p "$seed_source/bilag/en meget lang mappe med plads til mange tegn i navnet på bilaget"
printf 'Kontonr;Navn\n1000;Salg\n' >"$seed_source/kontoplan.csv"
printf '%%PDF-1.4\n' >"$seed_source/bilag/en meget lang mappe med plads til mange tegn i navnet på bilaget/kvittering nummer 1 for marts.pdf"
tar --format=ustar -b 1 --sort=name -cf "$corpus/gnu-ustar.tar" -C "$seed_source" .
rm -rf "$seed_source"

echo "== Fuzzer arkivlæseren i ${FUZZ_SECONDS:-30} sekunder"
TMPDIR="$(cd "$scratch" && pwd)" "$build/bin/archive_reader_fuzz" \
  -max_total_time="${FUZZ_SECONDS:-30}" -runs="${FUZZ_RUNS:-2000000}" -max_len=16384 -timeout=10 \
  -print_final_stats=1 -artifact_prefix="$build/artifacts/" \
  "$corpus" tests/talvero_engine/data
