#!/usr/bin/env bash
# Builds the fuzz preset, replays the saved regressions, then fuzzes each
# target for a bounded time on a scratch copy of its seed corpus (the
# repository is left as it was). Fails on any finding.
#
#   .ci/fuzz.sh                 about 20 s per target
#   FUZZ_SECONDS=300 .ci/fuzz.sh
set -euo pipefail

cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-20}"

cmake --preset fuzz
cmake --build --preset fuzz

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# target:max_len. The viewer's inputs hold up to 70000 bytes of data, past
# the 64000-byte load limit; the finder's take two bytes of count and up to
# 64000 of data.
targets=(fuzz_key_decoder:1024 fuzz_options:512 fuzz_viewer:72000 fuzz_finder:64002)

failed=0
summary=()
for entry in "${targets[@]}"; do
  target="${entry%%:*}"
  max_len="${entry##*:}"
  binary="build/fuzz/fuzz/$target"
  log="$scratch/$target.log"

  if compgen -G "fuzz/regressions/$target/*" >/dev/null; then
    if ! "$binary" fuzz/regressions/"$target"/* >"$log" 2>&1; then
      echo "::error::$target fails on a saved regression"
      grep -E 'Running:|broken:|ERROR|SUMMARY|runtime error' "$log" | head -n 20 || true
      failed=1
      summary+=("$target: a saved regression FAILS")
    fi
  fi

  corpus="$scratch/corpus/$target"
  mkdir -p "$corpus" "$scratch/artifacts/$target"
  cp -R fuzz/corpus/"$target"/. "$corpus"/
  dict=()
  if [[ -f "fuzz/$target.dict" ]]; then dict=(-dict="fuzz/$target.dict"); fi

  echo "== $target: ${seconds}s, max_len $max_len"
  if "$binary" "$corpus" "${dict[@]}" -max_total_time="$seconds" -max_len="$max_len" \
      -timeout=10 -print_final_stats=1 -artifact_prefix="$scratch/artifacts/$target/" \
      >"$log" 2>&1; then
    executions="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
    summary+=("$target: ${executions:-?} executions in ${seconds}s, no findings")
  else
    echo "::error::$target found a failure"
    grep -E 'ERROR|SUMMARY|broken:|runtime error' "$log" | head -n 20 || true
    tail -n 40 "$log"
    for artifact in "$scratch/artifacts/$target"/*; do
      [[ -f "$artifact" ]] || continue
      echo "-- $(basename "$artifact") (base64):"
      base64 "$artifact" | head -c 4000
      echo
    done
    failed=1
    summary+=("$target: FAILED")
  fi
done

printf '%s\n' "${summary[@]}"
exit "$failed"
