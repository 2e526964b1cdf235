#!/usr/bin/env bash
# Runs every command-line job over the hostile layouts of tests/crafted (at the sizes that used to
# stall or abort the program) and over the regression inputs of the export fuzzer. Each run must
# end within its time limit with exit 0, 1 (findings) or 2 (a refusal with its message), without a
# sanitizer report, and write at most 64 MiB.
#   scripts/crafted_runs.sh [BUILD_DIR]        (TIME_LIMIT=seconds per run, default 120)
set -uo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build}
cli=$BUILD_DIR/bin/traceforge-cli
gen=$BUILD_DIR/bin/crafted-layouts
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

while read -r family n; do
  "$gen" "$family" "$n" "$work/$family.tfl" || exit 1
done <<'SIZES'
pads-at-spot 20000
tracks-at-spot 20000
overlapping-pads 10000
star-zone 10000
zigzag-track 100000
wide-rings 100
ring-at-limit 1
hatched-zone-at-limit 10
huge-board 10
SIZES
cp fuzz/corpus/exports/*.tfl "$work/"

failures=0
for file in "$work"/*.tfl; do
  out=$work/out
  for job in "net $file --object 0" "drc $file" "export milling $file --layer C1 -o $out.plt" \
             "export gerber $file --all -o $out-gerber" "export image $file --format png -o $out.png" \
             "export image $file --format svg -o $out.svg" "print $file --pdf $out.pdf"; do
    rm -rf "$out"* && mkdir -p "$out-gerber"
    # shellcheck disable=SC2086
    timeout "${TIME_LIMIT:-120}" "$cli" $job >/dev/null 2>"$work/err"
    rc=$?
    written=$(du -sm "$out"* 2>/dev/null | awk '{s += $1} END {print s + 0}')
    if ((rc > 2)) || grep -q "runtime error\|Sanitizer" "$work/err" || ((written > 64)); then
      echo "FAIL (exit $rc, $written MiB written): ${job//$work\//}"
      head -20 "$work/err"
      failures=$((failures + 1))
    else
      echo "ok (exit $rc): ${job//$work\//}"
    fi
  done
done
((failures == 0)) || { echo "$failures runs failed"; exit 1; }
