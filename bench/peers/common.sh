# Shared by the peer comparisons: arguments, the programs, the generated board and the timer.
# Sourced with the arguments [N objects, default 20000] [BUILD_DIR, default build]; leaves N, CLI,
# WORK (a temporary folder holding b.tfl and b.pcb, removed on exit) and the function best.
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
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

# Best of three runs of a command, wall-clock seconds.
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
