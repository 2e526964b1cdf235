#!/usr/bin/env bash
# Builds the benchmarks in Release into build-bench/ and runs every bench_* program.
# Warnings are not errors here: the optimiser of a Release build raises some the test build does not.
# An optional argument is passed on as --benchmark_filter (a regular expression).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
targets=()
for source in bench/bench_*.cpp; do
  name=${source##*/}
  targets+=("${name%.cpp}")
done
BUILD_TYPE=Release BUILD_DIR=build-bench CMAKE_ARGS="${CMAKE_ARGS:-}" \
  scripts/build.sh "${targets[@]}"
status=0
for program in build-bench/bin/bench_*; do
  [[ -x "$program" ]] || continue
  echo "== ${program##*/}"
  if (($#)); then
    "$program" --benchmark_filter="$1" || status=1
  else
    "$program" || status=1
  fi
done
exit $status
