#!/usr/bin/env bash
# Times "export gerber --all" beside pcb-rnd's Gerber export of the same generated board, in one
# run, and prints the ratio. Installs nothing: says so and stops when a program is missing.
# Usage: bench/peers/gerber_vs_pcbrnd.sh [N objects, default 20000] [BUILD_DIR, default build]
set -euo pipefail
cd "$(dirname "$0")/../.."
N=${1:-20000}
BUILD_DIR=${2:-${BUILD_DIR:-build}}
CLI="$BUILD_DIR/bin/traceforge-cli"
GEN="$BUILD_DIR/bin/boardgen"
for p in "$CLI" "$GEN"; do
  [[ -x "$p" ]] || { echo "missing $p: build the targets traceforge-cli and boardgen first"; exit 2; }
done
if ! command -v pcb-rnd >/dev/null; then
  echo "pcb-rnd is not installed (Debian package pcb-rnd; scripts/install-deps.sh installs it); nothing to compare"
  exit 0
fi

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
"$GEN" "$N" 1 "$WORK/b.tfl" >/dev/null
"$GEN" "$N" 1 "$WORK/b.pcb" >/dev/null
mkdir -p "$WORK/ours" "$WORK/peer"

# Best of three runs each, wall-clock seconds.
best() {
  local best_t=""
  for _ in 1 2 3; do
    local s e t
    s=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; return 1; }
    e=$(date +%s.%N)
    t=$(echo "$e - $s" | bc -l)
    if [[ -z "$best_t" ]] || (($(echo "$t < $best_t" | bc -l))); then best_t=$t; fi
  done
  echo "$best_t"
}

ours=$(best "$CLI" export gerber "$WORK/b.tfl" --all -o "$WORK/ours")
peer=$(best pcb-rnd -x gerber --gerberfile "$WORK/peer/b" --all-layers "$WORK/b.pcb")
printf 'board: %s objects\n' "$N"
printf 'traceforge-cli export gerber --all: %.3f s (%s files)\n' "$ours" "$(ls "$WORK/ours" | wc -l)"
printf 'pcb-rnd -x gerber --all-layers:    %.3f s (%s files)\n' "$peer" "$(ls "$WORK/peer" | wc -l)"
printf 'ratio ours / pcb-rnd: %.2f\n' "$(echo "$ours / $peer" | bc -l)"
