#!/usr/bin/env bash
# Whole-process benchmark of ringup's import and export against the floor of the same work (`cat` of
# the input, the same bytes written and flushed to disk as the program does), on a tmpfs folder and on
# a disk-backed one; instructions per entry of every type under callgrind, system calls under strace,
# peak memory, and a summary of the targets. Builds ringup (optimised, with debug information for the
# profiles) unless given one. About 6 minutes with the defaults on a machine of 15 cores.
#
# usage: bash bench/ringup/run_bench.sh [RINGUP_BINARY] [measure.py options]
#   e.g. bash bench/ringup/run_bench.sh "" --sizes "100000 1000000" --repeat 5 --large-repeat 2
#        bash bench/ringup/run_bench.sh "" --sections instr --instr-sizes "1000 100000"
#        bash bench/ringup/run_bench.sh "" --disk-dir /var/tmp --folders disk
#   --keep leaves the work folders (lists, directory files, callgrind profiles) in place.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
ringup=${1:-}
shift || true

source "$repo/tools/packages.sh"
need valgrind command -v valgrind
need strace command -v strace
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
