#!/usr/bin/env bash
# Builds the fuzz harnesses with clang's libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer,
# replays the saved regression inputs, then fuzzes each harness for a while.
#   bash tools/fuzz.sh            600 seconds a harness (as long as you like: give the seconds)
#   bash tools/fuzz.sh 3600
#   bash tools/fuzz.sh --ci       the short run of CI
# New inputs found go to build-fuzz/corpus-NAME; a crash is saved as build-fuzz/crash-NAME-*.
# Keep every crash input in tests/fuzz/regressions/NAME once its fault is fixed.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-600}
[[ "$seconds" == "--ci" ]] && seconds=${FUZZ_SECONDS:-30}

source tools/packages.sh
need clang command -v clang++
need cmake command -v cmake
need libutf8proc-dev test -f /usr/include/utf8proc.h
need libclang-rt-dev compgen -G '/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a'
install_missing

generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
CXX=clang++ cmake -S . -B build-fuzz "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRINGUP_FUZZ=ON -DRINGUP_TESTS=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc 2>/dev/null || echo 2)"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
# The harnesses work in a scratch folder of their own, so every path handed to them is absolute.
top=$(pwd)
status=0
for h in import export lineup; do
  fuzzer=$top/build-fuzz/tests/fuzz/fuzz_$h
  regressions=("$top"/tests/fuzz/regressions/$h/*)
  if [[ -e "${regressions[0]}" ]]; then
    echo "== $h: replaying ${#regressions[@]} regression inputs"
    "$fuzzer" "${regressions[@]}" >/dev/null 2>build-fuzz/replay-$h.log || { cat build-fuzz/replay-$h.log; status=1; }
  fi
  echo "== $h: fuzzing for $seconds s"
  mkdir -p build-fuzz/corpus-$h
  if ! "$fuzzer" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$top/build-fuzz/crash-$h-" "$top/build-fuzz/corpus-$h" "$top/tests/fuzz/corpus/$h" \
      "$top/tests/fuzz/regressions/$h" \
      >build-fuzz/fuzz-$h.log 2>&1; then
    tail -n 60 build-fuzz/fuzz-$h.log
    status=1
  fi
  grep -E '^stat::number_of_executed_units' build-fuzz/fuzz-$h.log || true
done
exit $status
