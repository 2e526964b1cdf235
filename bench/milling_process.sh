#!/usr/bin/env bash
# Isolation-milling contours of the C1 layer of generated boards, timed as the whole command-line
# process (load, contours, HPGL file): CPU seconds (user + system, best of three) per board size,
# and how the time grows from one size to the next (the exponent k of n^k).
# Usage: bench/milling_process.sh [BUILD_DIR, default build] ["sizes", default "20000 50000 100000"]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build}
SIZES=${2:-"20000 50000 100000"}
CLI="$BUILD_DIR/bin/traceforge-cli"
GEN="$BUILD_DIR/bin/boardgen"
for p in "$CLI" "$GEN"; do
  [[ -x "$p" ]] || { echo "missing $p: build the targets traceforge-cli and boardgen first"; exit 2; }
done
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

prev_n="" prev_t=""
for n in $SIZES; do
  "$GEN" "$n" 1 "$WORK/b.tfl" >/dev/null
  best=""
  for _ in 1 2 3; do
    /usr/bin/time -f "%U %S" -o "$WORK/time" \
      "$CLI" export milling "$WORK/b.tfl" --layer C1 --width 0.2 -o "$WORK/m.plt" >/dev/null
    t=$(awk '{ printf "%.3f", $1 + $2 }' "$WORK/time")
    if [[ -z "$best" ]] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
  done
  growth=""
  if [[ -n "$prev_n" ]]; then
    growth=$(awk -v t="$best" -v pt="$prev_t" -v n="$n" -v pn="$prev_n" \
      'BEGIN { if (pt > 0 && t > 0) printf ", grows as n^%.2f", log(t / pt) / log(n / pn) }')
  fi
  printf "milling C1 of %6d objects: %6.2f s CPU (%s bytes)%s\n" "$n" "$best" "$(stat -c %s "$WORK/m.plt")" "$growth"
  prev_n=$n prev_t=$best
done
