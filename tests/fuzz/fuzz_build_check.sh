#!/usr/bin/env bash
# The libFuzzer targets of fuzz/ must keep building with clang. Skipped (77) where clang or its
# fuzzer runtime is not installed (scripts/install-deps.sh installs both).
#   fuzz_build_check.sh SOURCE_DIR OUT_DIR
set -uo pipefail
src=$1
out=$2
clangxx=$(command -v clang++ || command -v clang++-14) || { echo "clang++ not installed: fuzz targets not checked"; exit 77; }
mkdir -p "$out"
probe="$out/probe"
if ! echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' |
    "$clangxx" -x c++ -fsanitize=fuzzer,address,undefined - -o "$probe" 2>"$probe.log"; then
  echo "clang++ cannot link libFuzzer targets (libclang-rt missing?): fuzz targets not checked"
  cat "$probe.log"
  exit 77
fi
FUZZ_OUT="$out" exec "$src/fuzz.sh" --build-only
