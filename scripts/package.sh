#!/usr/bin/env bash
# Builds the Debian package of Traceforge (installing under /usr) into package/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
BUILD_DIR=${BUILD_DIR:-build-package}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DTRACEFORGE_BUILD_BENCH=OFF -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON ${CMAKE_ARGS:-}
cmake --build "$BUILD_DIR" --target traceforge traceforge-cli
mkdir -p package
(cd "$BUILD_DIR" && cpack -G DEB -B "$PWD/../package")
ls -1 package/*.deb
