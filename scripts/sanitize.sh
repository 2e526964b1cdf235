#!/usr/bin/env bash
# Builds the whole suite with AddressSanitizer and UndefinedBehaviorSanitizer into build-sanitize/
# and runs every test there. Any report of ours fails the run; leaks of Qt and fontconfig, which
# keep caches for the life of the process, are suppressed by name in scripts/lsan.supp.
# Then every command-line job runs over the hostile layouts and the fuzz regression inputs
# (scripts/crafted_runs.sh), where the sanitizers must stay silent too.
#   scripts/sanitize.sh [ctest arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
BUILD_DIR=build-sanitize
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
# Warnings are not errors here: the instrumentation makes GCC's flow analysis report false
# "maybe uninitialized" inside the standard library; the normal build keeps -Werror. The address
# sanitizer brings its own malloc, so the programs are not linked with mimalloc here.
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRACEFORGE_BUILD_BENCH=OFF -DTRACEFORGE_WERROR=OFF \
  -DTRACEFORGE_MIMALLOC=OFF \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  $(command -v ccache >/dev/null && echo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake --build "$BUILD_DIR"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)" "$@"
scripts/crafted_runs.sh "$BUILD_DIR"
