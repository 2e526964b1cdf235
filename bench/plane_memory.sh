#!/usr/bin/env bash
# Peak memory (maximum resident set) of `net` and `drc` on a generated board with the ground plane
# of C2 on, and of `net` without the plane for comparison.
# Usage: [CLI=path] bench/plane_memory.sh [N objects, default 100000] [BUILD_DIR, default build-bench]
set -euo pipefail
cd "$(dirname "$0")/.."
N=${1:-100000}
BUILD_DIR=${2:-build-bench}
CLI=${CLI:-$BUILD_DIR/bin/traceforge-cli}  # another build of the tool may be measured on the same boards
GEN="$BUILD_DIR/bin/boardgen"
for p in "$CLI" "$GEN"; do
  [[ -x "$p" ]] || { echo "missing $p: build the targets traceforge-cli and boardgen first"; exit 2; }
done
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
start=$("$GEN" "$N" 7 "$WORK/plane.tfl" --ground-plane | sed -n 's/^plane walk start: //p')
"$GEN" "$N" 7 "$WORK/bare.tfl" >/dev/null

# Peak resident set in MiB and CPU seconds of one run; drc exits 1 when it finds something.
peak() {
  /usr/bin/time -o "$WORK/time" -f '%M %U %S' "$@" >/dev/null 2>&1 || true
  read -r kib user sys < <(tail -1 "$WORK/time")
  printf '%-34s %7.1f MiB  %6.2f s CPU\n' "$LABEL" "$(echo "$kib / 1024" | bc -l)" "$(echo "$user + $sys" | bc -l)"
}
LABEL="net, plane on (object $start)" peak "$CLI" net "$WORK/plane.tfl" --object "$start"
LABEL="drc, plane on" peak "$CLI" drc "$WORK/plane.tfl"
LABEL="net, no plane (object $start)" peak "$CLI" net "$WORK/bare.tfl" --object "$start"
