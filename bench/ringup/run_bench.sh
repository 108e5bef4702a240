#!/usr/bin/env bash
# Whole-process benchmark of ringup's import and export: Telix, Commo and GT-Power directories made
# from generated lists of 1,000 and 100,000 entries and exported back, `cat` of the same bytes as the
# floor. Builds ringup (optimised, with debug information for the profiles) unless given one.
#
# usage: bash bench/ringup/run_bench.sh [RINGUP_BINARY] [measure.py options]
#   e.g. bash bench/ringup/run_bench.sh "" --sizes "1000 100000" --repeat 5
#   --keep DIR leaves the lists and the directory files in DIR for a look or a profile.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
ringup=${1:-}
shift || true

source "$repo/tools/packages.sh"
need valgrind command -v valgrind
need time test -x /usr/bin/time
need python3 command -v python3
install_missing

if [[ -z "$ringup" ]]; then
  build_dir=$repo/build-bench
  generator=()
  command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
  cmake -S "$repo" -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRINGUP_TESTS=OFF >/dev/null
  cmake --build "$build_dir" --target ringup -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
  ringup=$build_dir/ringup/ringup
fi
[[ -x "$ringup" ]] || { echo "no ringup program at $ringup" >&2; exit 1; }

exec python3 "$here/measure.py" "$(realpath "$ringup")" "$@"
