#!/usr/bin/env bash
# Bench smoke check: the benchmarks build, start, measure and print. It fails
# only when one of them cannot run; the figures themselves never fail it.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset bench >/dev/null
cmake --build --preset bench -j 8

bin=build/bench/bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
head -c 64000 /dev/urandom >"$work/random.bin"

if [[ -x $bin/bench_screen_test ]]; then
  "$bin/bench_screen_test" --gtest_brief=1
fi

"$bin/ptybench" --repeat 1 --data "$work/random.bin" --json "$work/ptybench.json" | tee "$work/ptybench.txt"
grep -q '^recpeek over ' "$work/ptybench.txt"
grep -q '"programs"' "$work/ptybench.json"

"$bin/footprint" --repeat 1 | tee "$work/footprint.txt"
grep -q '^recpeek ' "$work/footprint.txt"

"$bin/commands_bench" --benchmark_min_time=0.01 | tee "$work/commands.txt"
grep -q '^keys/PgDn_PgUp ' "$work/commands.txt"
grep -q '^grid_copy ' "$work/commands.txt"

"$bin/length_bench" --repeat 1 | tee "$work/length.txt"
grep -q '^ranking ' "$work/length.txt"
grep -q '^time per call' "$work/length.txt"

"$bin/fields_bench" --repeat 1 | tee "$work/fields.txt"
grep -q '^all ' "$work/fields.txt"

"$bin/finder_timing" --runs 3 | tee "$work/finder.txt"
grep -q '^random ' "$work/finder.txt"

"$bin/fields_csv_bench" --megabytes 2 --runs 1 | tee "$work/fields_csv.txt"
grep -q '^--csv into /dev/null ' "$work/fields_csv.txt"

echo "bench-smoke: ok"
