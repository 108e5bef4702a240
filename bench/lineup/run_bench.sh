#!/usr/bin/env bash
# Whole-process benchmark of lineup, side by side in one run on the same comma files, on all cores
# and on one (taskset -c 0): the plain path against the floor `cat F F` (two reads of the file, as
# lineup's two passes make); /q on a quoted file against the plain path on the same file and against
# `mlr --icsv --opprint cat` and `csvtool readable`; lineup from a pipe (`cat F | lineup`) against the
# same file named and against the floor of the pipe itself (`cat F | cat`); `column -t -s,` at the
# smaller sizes. Each figure is the median of REPEAT interleaved runs, with the page cache warm; the
# ratios are what counts, as the machine's own speed cancels out of them.
#
# usage: bench/lineup/run_bench.sh [LINEUP_BINARY] [SIZES_MB] [REPEAT] [SLOW_REPEAT] [COLUMN_UP_TO_MB]
#   LINEUP_BINARY    default: build/lineup/lineup below the repository
#   SIZES_MB         default: "5 50 500"
#   REPEAT           runs of each command per size (default: 5)
#   SLOW_REPEAT      runs of mlr, csvtool and column, which take seconds to a minute (default: 3)
#   COLUMN_UP_TO_MB  column holds the whole file; sizes above this run without it (default: 50)
# The files go to BENCH_DIR (default: /dev/shm where there is one, else $TMPDIR), each size's
# removed before the next is made. mlr and csvtool hold the whole file too: some 15 times its size.
# With OLD_LINEUP set to another build, its runs of the file named, piped and with /q are
# interleaved with the others ("old ..."): figures before and after a change, from the same runs.
# The closing lines check the targets: /q within 3 times the plain path on the same quoted file at
# the largest size, a pipe within 1.5 times the same file named, the plain path within 1.5 times
# `cat F F`, and the same peak memory at every size.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
lineup=$(realpath "${1:-$repo/build/lineup/lineup}")
sizes=${2:-"5 50 500"}
repeat=${3:-5}
slow_repeat=${4:-3}
column_up_to=${5:-50}

[ -x "$lineup" ] || { echo "no lineup program at $lineup; build it first" >&2; exit 1; }
for tool in mlr csvtool column taskset; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (Debian: miller, csvtool, bsdextrautils, util-linux)" >&2; exit 1; }
done

bench_dir=${BENCH_DIR:-$([ -w /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")}
work=$(mktemp -d "$bench_dir/lineup-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
pipe=$here/through_pipe.sh

printf '%-6s %-5s %-22s %9s %9s %12s %9s\n' size cores program wall "per MB" "peak memory" "/ cat F F"
: >all.txt
for size in $sizes; do
  plain="plain_$size.csv"
  quoted="quoted_$size.csv"
  python3 "$here/make_comma_file.py" "$size" "$plain"
  python3 "$here/make_comma_file.py" "$size" "$quoted" --quoted
  cat "$plain" "$quoted" >/dev/null   # every program starts with the files in the page cache
  for cores in all one; do
    on=()
    [ "$cores" = one ] && on=(taskset -c 0)
    commands=(
      "cat_F_F=${on[*]} cat $plain $plain"
      "lineup_F=${on[*]} $lineup $plain"
      "cat_F|cat=${on[*]} $pipe $plain cat"
      "cat_F|lineup=${on[*]} $pipe $plain $lineup"
      "lineup_Q=${on[*]} $lineup $quoted"
      "lineup_/q_Q=${on[*]} $lineup /q $quoted"
      "cat_Q|lineup_/q=${on[*]} $pipe $quoted $lineup /q"
      "mlr_Q@$slow_repeat=${on[*]} mlr --icsv --opprint cat $quoted"
      "csvtool_Q@$slow_repeat=${on[*]} $here/unlimited_stack.sh csvtool readable $quoted"
    )
    if [ -n "${OLD_LINEUP:-}" ]; then
      old=$(realpath "$OLD_LINEUP")
      commands+=(
        "old_lineup_F=${on[*]} $old $plain"
        "old_cat_F|lineup=${on[*]} $pipe $plain $old"
        "old_lineup_/q_Q=${on[*]} $old /q $quoted"
        "old_cat_Q|lineup_/q=${on[*]} $pipe $quoted $old /q"
      )
    fi
    if awk -v s="$size" -v m="$column_up_to" 'BEGIN { exit !(s <= m) }'; then
      commands+=("column_F@$slow_repeat=${on[*]} column -t -s, $plain")
    fi
    python3 "$here/measure.py" "$repeat" "${commands[@]}" >figures.txt
    floor=$(awk '$1 == "cat_F_F" { print $2 }' figures.txt)
    while read -r name seconds kib; do
      awk -v n="${name//_/ }" -v s="$seconds" -v k="$kib" -v mb="$size" -v c="$cores" -v f="$floor" \
        'BEGIN { printf "%-6s %-5s %-22s %8.3fs %7.2fms %8.1f MiB %9.2f\n", mb "MB", c, n, s, 1000 * s / mb, k / 1024, s / f }'
      echo "$size $cores $name $seconds $kib" >>all.txt
    done <figures.txt
  done
  rm -f "$plain" "$quoted"
done
echo "(F: the plain file; Q: the quoted file of the same size; one core: taskset -c 0)"

awk -v largest="${sizes##* }" '
  { wall[$1, $2, $3] = $4; peak[$1, $2, $3] = $5; if (!($1 in seen)) { seen[$1] = 1; order[++n] = $1 } }
  function ratio(a, b) { return b > 0 ? a / b : 0 }
  function verdict(r, limit) { return r <= limit ? "met" : "NOT met" }
  END {
    for (c = 1; c <= 2; c++) {
      cores = c == 1 ? "all" : "one"; label = c == 1 ? "all cores" : "one core"
      r = ratio(wall[largest, cores, "lineup_/q_Q"], wall[largest, cores, "lineup_Q"])
      printf "target (%s): /q within 3 times the plain path on the quoted file at %d MB: %.2f times, %s\n", label, largest, r, verdict(r, 3)
      for (i = 1; i <= n; i++) {
        s = order[i]
        if (s < 50) continue
        r = ratio(wall[s, cores, "cat_F|lineup"], wall[s, cores, "lineup_F"])
        f = ratio(wall[s, cores, "cat_F|cat"], wall[s, cores, "lineup_F"])
        q = ratio(wall[s, cores, "cat_Q|lineup_/q"], wall[s, cores, "lineup_/q_Q"])
        printf "target (%s): a pipe within 1.5 times the file named at %d MB: %.2f times, %s (the pipe alone: %.2f; with /q: %.2f)\n", label, s, r, verdict(r, 1.5), f, q
      }
      r = ratio(wall[largest, cores, "lineup_F"], wall[largest, cores, "cat_F_F"])
      printf "target (%s): the plain path within 1.5 times cat F F at %d MB: %.2f times, %s\n", label, largest, r, verdict(r, 1.5)
      printf "(%s) at %d MB lineup /q is %.1f times faster than mlr and %.1f times than csvtool\n", label, largest,
        ratio(wall[largest, cores, "mlr_Q"], wall[largest, cores, "lineup_/q_Q"]), ratio(wall[largest, cores, "csvtool_Q"], wall[largest, cores, "lineup_/q_Q"])
    }
    for (p = 1; p <= 4; p++) {
      name = p == 1 ? "lineup_F" : p == 2 ? "lineup_/q_Q" : p == 3 ? "cat_F|lineup" : "cat_Q|lineup_/q"
      lo = hi = peak[order[1], "all", name]
      for (i = 2; i <= n; i++) { k = peak[order[i], "all", name]; if (k < lo) lo = k; if (k > hi) hi = k }
      printf "flat: peak memory of %s %.1f to %.1f MiB at every size\n", name, lo / 1024, hi / 1024
    }
  }' all.txt
