#!/usr/bin/env bash
# Installs every Debian package the project needs. Fast when all are present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
  libpolyclipping-dev libboost-dev nlohmann-json3-dev
  libjpeg62-turbo-dev libgif-dev libmimalloc-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-wqy-microhei
  gerbv xvfb xauth hp2xx desktop-file-utils shared-mime-info
  pcb-rnd bc
  poppler-utils
  linuxcnc-uspace
  clang-14 libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "install-deps: installing ${missing[*]}"
  SUDO=""
  [[ $(id -u) -eq 0 ]] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The tracespace Gerber/Excellon readers that check our output (pinned by tests/external's lock file).
external="$(dirname "$0")/../tests/external"
if command -v npm >/dev/null && [[ ! -d "$external/node_modules/gerber-to-svg" ]]; then
  (cd "$external" && npm ci --no-audit --no-fund --silent) || echo "install-deps: npm ci in tests/external failed; those checks will skip"
fi
