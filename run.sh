#!/usr/bin/env bash
# Installs what is missing, builds, and runs the program on the demo project.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh
if [[ -x build/bin/traceforge && -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  exec build/bin/traceforge data/demo/demo.tfl "$@"
fi
exec build/bin/traceforge-cli demo "$@"
