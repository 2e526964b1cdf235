#!/usr/bin/env bash
# Times "export gerber --all" beside pcb-rnd's Gerber export of the same generated board, in one
# run, and prints the ratio. Installs nothing: says so and stops when a program is missing.
# Usage: bench/peers/gerber_vs_pcbrnd.sh [N objects, default 20000] [BUILD_DIR, default build]
set -euo pipefail
source "$(dirname "$0")/common.sh"

mkdir -p "$WORK/ours" "$WORK/peer"

ours=$(best "$CLI" export gerber "$WORK/b.tfl" --all -o "$WORK/ours")
peer=$(best pcb-rnd -x gerber --gerberfile "$WORK/peer/b" --all-layers "$WORK/b.pcb")
printf 'board: %s objects\n' "$N"
printf 'traceforge-cli export gerber --all: %.3f s (%s files)\n' "$ours" "$(ls "$WORK/ours" | wc -l)"
printf 'pcb-rnd -x gerber --all-layers:    %.3f s (%s files)\n' "$peer" "$(ls "$WORK/peer" | wc -l)"
printf 'ratio ours / pcb-rnd: %.2f\n' "$(echo "$ours / $peer" | bc -l)"
