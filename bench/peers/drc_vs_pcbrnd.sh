#!/usr/bin/env bash
# Times our design rule check ("drc", the whole board) beside pcb-rnd's DRC of the same generated
# board, and prints the ratio. Installs nothing: says so and stops when a program is missing.
# Usage: bench/peers/drc_vs_pcbrnd.sh [N objects, default 20000] [BUILD_DIR, default build]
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

# Exit 1 means "findings" for our check and is not a failure; anything above is.
ours_drc() { "$CLI" drc "$WORK/b.tfl" >"$WORK/ours.txt" || [[ $? -eq 1 ]]; }
peer_drc() { echo 'DRC(print)' | pcb-rnd --gui batch "$WORK/b.pcb" >"$WORK/peer.txt" 2>&1; }

# Best of three runs each, wall-clock seconds.
best() {
  local best_t=""
  for _ in 1 2 3; do
    local s e t
    s=$(date +%s.%N)
    "$@" || { echo "failed: $*" >&2; return 1; }
    e=$(date +%s.%N)
    t=$(echo "$e - $s" | bc -l)
    if [[ -z "$best_t" ]] || (($(echo "$t < $best_t" | bc -l))); then best_t=$t; fi
  done
  echo "$best_t"
}

ours=$(best ours_drc)
peer=$(best peer_drc)
printf 'board: %s objects\n' "$N"
printf 'traceforge-cli drc:             %.3f s (%s)\n' "$ours" "$(tail -n 1 "$WORK/ours.txt")"
printf "pcb-rnd DRC(print) batch:       %.3f s\n" "$peer"
printf 'ratio ours / pcb-rnd: %.2f\n' "$(echo "$ours / $peer" | bc -l)"
