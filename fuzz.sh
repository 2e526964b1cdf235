#!/usr/bin/env bash
# Builds every fuzz/fuzz_*.cpp with libFuzzer and AddressSanitizer and runs each for the given
# number of seconds (default 600), printing the executions reached. Not part of test.sh.
#   ./fuzz.sh [seconds] [target...]     e.g. ./fuzz.sh 180 layout json
set -euo pipefail
cd "$(dirname "$0")"
seconds=${1:-600}
shift || true
command -v clang++ >/dev/null || { echo "fuzz.sh: clang++ not found" >&2; exit 2; }
out=build-fuzz
mkdir -p "$out/obj"

# Every core module, compiled once with the fuzzing flags (a file that does not compile is
# reported and left out; only targets that need it fail to link).
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer-no-link,address,undefined
       -Isrc/core -Isrc -I/usr/include/polyclipping)
objs=()
for src in src/core/*/*.cpp; do
  obj="$out/obj/$(echo "$src" | tr / _).o"
  if [[ ! -f "$obj" || "$src" -nt "$obj" ]]; then
    clang++ "${flags[@]}" -c "$src" -o "$obj" || { echo "fuzz.sh: $src left out" >&2; rm -f "$obj"; continue; }
  fi
  objs+=("$obj")
done

# The view module (QtGui), for targets that paint: compiled only when such a target is built.
qt_flags=($(pkg-config --cflags Qt6Gui 2>/dev/null) -fPIC)
qt_libs=($(pkg-config --libs Qt6Gui 2>/dev/null))
view_objs() {
  for src in src/view/*.cpp; do
    obj="$out/obj/$(echo "$src" | tr / _).o"
    if [[ ! -f "$obj" || "$src" -nt "$obj" ]]; then
      clang++ "${flags[@]}" "${qt_flags[@]}" -c "$src" -o "$obj" || { echo "fuzz.sh: $src left out" >&2; rm -f "$obj"; continue; }
    fi
    echo "$obj"
  done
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
    extra=("${qt_flags[@]}" $(view_objs) "${qt_libs[@]}")
  fi
  if clang++ "${flags[@]}" -fsanitize=fuzzer "fuzz/fuzz_$t.cpp" "${objs[@]}" "${extra[@]}" -lpolyclipping -ljpeg \
      -o "$out/fuzz_$t"; then
    built+=("$t")
  else
    echo "fuzz.sh: fuzz_$t does not build" >&2
    failed=1
  fi
done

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
