#!/usr/bin/env bash
# Builds every fuzz/fuzz_*.cpp with libFuzzer and AddressSanitizer and runs each for the given
# number of seconds (default 600), printing the executions reached. Not part of test.sh.
#   ./fuzz.sh [seconds] [target...]     e.g. ./fuzz.sh 180 layout json
#   ./fuzz.sh --build-only [target...]  builds the targets and stops (the test suite checks this)
# FUZZ_OUT names the build folder (default build-fuzz).
set -euo pipefail
cd "$(dirname "$0")"
build_only=0
if [[ ${1:-} == --build-only ]]; then
  build_only=1
  shift
  seconds=0
else
  seconds=${1:-600}
  shift || true
fi
clangxx=$(command -v clang++ || command -v clang++-14) || { echo "fuzz.sh: clang++ not found" >&2; exit 2; }
out=${FUZZ_OUT:-build-fuzz}
mkdir -p "$out/obj"
cxx=("$clangxx")
if command -v ccache >/dev/null; then cxx=(ccache "$clangxx"); fi
jobs=$(nproc 2>/dev/null || echo 2)

# Every core and view module, compiled with the fuzzing flags. A file that does not compile fails
# the build: the targets would otherwise link against a core with holes. With ccache every file is
# handed to the compiler (a changed header is then noticed); without it only sources newer than
# their object are.
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer-no-link,address,undefined
       -Isrc/core -Isrc -I/usr/include/polyclipping)
object_of() { echo "$out/obj/$(echo "$1" | tr / _).o"; }
compile() {  # list file, extra flags...
  local list=$1 src stale=()
  shift
  while read -r src; do
    if [[ ${cxx[0]} == ccache || ! -f $(object_of "$src") || "$src" -nt $(object_of "$src") ]]; then stale+=("$src"); fi
  done <"$list"
  ((${#stale[@]})) || return 0
  printf '%s\n' "${stale[@]}" | xargs -P "$jobs" -I{} bash -c \
    'obj="$0/obj/$(echo "$1" | tr / _).o"; "${@:2}" -c "$1" -o "$obj.part" && mv "$obj.part" "$obj" ||
     { echo "fuzz.sh: $1 does not compile" >&2; exit 1; }' "$out" {} "${cxx[@]}" "${flags[@]}" "$@"
}
core_list="$out/core.list"
view_list="$out/view.list"
find src/core -name '*.cpp' | sort >"$core_list"
find src/view -name '*.cpp' | sort >"$view_list"
compile "$core_list" || { echo "fuzz.sh: the core does not compile with clang" >&2; exit 1; }
core_objs=()
while read -r src; do core_objs+=("$(object_of "$src")"); done <"$core_list"

# The view module (QtGui), for targets that paint: compiled only when such a target is built.
qt_flags=($(pkg-config --cflags Qt6Gui 2>/dev/null) -fPIC)
qt_libs=($(pkg-config --libs Qt6Gui 2>/dev/null))
view_built=""
view_objs=()
build_view() {
  [[ -n $view_built ]] && return "$view_built"
  view_built=0
  compile "$view_list" "${qt_flags[@]}" || view_built=1
  while read -r src; do view_objs+=("$(object_of "$src")"); done <"$view_list"
  return "$view_built"
}

# Undefined behaviour stops a run, except for the known findings listed in fuzz/ubsan.supp.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$PWD/fuzz/ubsan.supp"

targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  for f in fuzz/fuzz_*.cpp; do targets+=("$(basename "$f" .cpp | sed 's/^fuzz_//')"); done
fi
built=()
failed=0
for t in "${targets[@]}"; do
  extra=()
  if grep -q "Links the view module" "fuzz/fuzz_$t.cpp"; then
    if ! build_view; then
      echo "fuzz.sh: fuzz_$t: the view module does not compile with clang" >&2
      failed=1
      continue
    fi
    extra=("${qt_flags[@]}" "${view_objs[@]}" "${qt_libs[@]}")
  fi
  if "${cxx[@]}" "${flags[@]}" -fsanitize=fuzzer "fuzz/fuzz_$t.cpp" "${core_objs[@]}" "${extra[@]}" -lpolyclipping \
      -ljpeg -lgif -o "$out/fuzz_$t"; then
    built+=("$t")
  else
    echo "fuzz.sh: fuzz_$t does not build" >&2
    failed=1
  fi
done
if ((build_only)); then
  echo "fuzz.sh: built ${built[*]:-nothing}"
  exit $failed
fi

for t in "${built[@]}"; do
  corpus="fuzz/corpus/$t"
  mkdir -p "$corpus" "$out/corpus_$t"
  log="$out/fuzz_$t.log"
  echo "== fuzz_$t: $seconds s"
  "$out/fuzz_$t" -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=256 -print_final_stats=1 \
    "$out/corpus_$t" "$corpus" >"$log" 2>&1 || { tail -40 "$log"; echo "fuzz_$t FAILED (log: $log)"; failed=1; continue; }
  grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$log" || true
done
exit $failed
