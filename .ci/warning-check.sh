#!/usr/bin/env bash
# A user's first build must be quiet: the release preset, built from clean
# with g++ and with clang++, prints no compiler or linker warning.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
for compiler in g++ clang++; do
  dir=build/warning-check-$compiler
  log=$dir.log
  cmake --preset release -B "$dir" -DCMAKE_CXX_COMPILER="$compiler" >/dev/null
  cmake --build "$dir" --clean-first 2>&1 | tee "$log" >/dev/null
  if grep -q 'warning:' "$log"; then
    echo "warning-check: the release build with $compiler warns:" >&2
    grep -A3 'warning:' "$log" >&2
    status=1
  else
    echo "warning-check: release build with $compiler: no warning"
  fi
done
exit "$status"
