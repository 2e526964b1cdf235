#!/usr/bin/env bash
# Times our design rule check ("drc", the whole board) beside pcb-rnd's DRC of the same generated
# board, and prints the ratio. Installs nothing: says so and stops when a program is missing.
# Usage: bench/peers/drc_vs_pcbrnd.sh [N objects, default 20000] [BUILD_DIR, default build]
set -euo pipefail
source "$(dirname "$0")/common.sh"

# Exit 1 means "findings" for our check and is not a failure; anything above is.
ours_drc() { "$CLI" drc "$WORK/b.tfl" >"$WORK/ours.txt" || [[ $? -eq 1 ]]; }
peer_drc() { echo 'DRC(print)' | pcb-rnd --gui batch "$WORK/b.pcb" >"$WORK/peer.txt" 2>&1; }

ours=$(best ours_drc)
peer=$(best peer_drc)
printf 'board: %s objects\n' "$N"
printf 'traceforge-cli drc:             %.3f s (%s)\n' "$ours" "$(tail -n 1 "$WORK/ours.txt")"
printf "pcb-rnd DRC(print) batch:       %.3f s\n" "$peer"
printf 'ratio ours / pcb-rnd: %.2f\n' "$(echo "$ours / $peer" | bc -l)"
