#!/usr/bin/env bash
# Installs what is missing, builds, and opens the editor on the demo project. Without a display it
# runs the command-line demonstration on the same project instead.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh
demo=data/demo/demo.tfl
if [[ -x build/bin/traceforge && -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  exec build/bin/traceforge "$demo" "$@"
fi

cli=build/bin/traceforge-cli
out=out
mkdir -p "$out"
echo "== No display: the command-line demonstration on $demo"
"$cli" info "$demo"
echo
echo "== Design rule check"
"$cli" drc "$demo" || true   # exit 1 only says that there are findings
echo
echo "== Manufacturing files"
"$cli" export gerber "$demo" --all -o "$out"
"$cli" export drill "$demo" -o "$out/demo.drl"
"$cli" export milling "$demo" --layer C2 --width 0.2 --drills one -o "$out/demo_c2.plt"
echo
echo "The Gerber, Excellon and HPGL files of the demo are in $(pwd)/$out/"
ls -1 "$out"
