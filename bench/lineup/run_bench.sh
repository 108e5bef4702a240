#!/usr/bin/env bash
# Whole-process benchmark of lineup, side by side in one run on the same comma files: against the
# floor `cat F F` (two reads of the file, as lineup's two passes make) and against `column -t -s,`.
# Each figure is the median of REPEAT interleaved runs, with the page cache warm; the ratios are what
# counts, as the machine's own speed cancels out of them.
#
# usage: bench/lineup/run_bench.sh [LINEUP_BINARY] [SIZES_MB] [COLUMN_UP_TO_MB] [REPEAT]
#   LINEUP_BINARY    default: build/lineup/lineup below the repository
#   SIZES_MB         default: "50 500"
#   COLUMN_UP_TO_MB  column is slow and holds the whole file; sizes above this
#                    run without it (default: 50)
#   REPEAT           runs of each command per size (default: 5)
# The closing lines check the targets: lineup within 4 times `cat F F` at the largest size, at least
# 50 times faster than column at the largest size column runs, time per MB and peak memory alike at
# every size.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
lineup=$(realpath "${1:-$repo/build/lineup/lineup}")
sizes=${2:-"50 500"}
column_up_to=${3:-50}
repeat=${4:-5}

[ -x "$lineup" ] || { echo "no lineup program at $lineup; build it first" >&2; exit 1; }
command -v column >/dev/null || { echo "column (util-linux) is not installed" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/lineup-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

printf '%-6s %-9s %9s %9s %12s %10s\n' size program wall "per MB" "peak memory" ratio
results=()
for size in $sizes; do
  file="comma_$size.txt"
  python3 "$here/make_comma_file.py" "$size" "$file"
  cat "$file" "$file" >/dev/null   # every program starts with the file in the page cache
  commands=("cat=cat $file $file" "lineup=$lineup $file")
  if awk -v s="$size" -v m="$column_up_to" 'BEGIN { exit !(s <= m) }'; then
    commands+=("column=column -t -s, $file")
  fi
  python3 "$here/measure.py" "$repeat" "${commands[@]}" >figures.txt
  read -r _ cat_s cat_k < <(grep '^cat ' figures.txt)
  read -r _ lineup_s lineup_k < <(grep '^lineup ' figures.txt)
  column_s=
  grep -q '^column ' figures.txt && read -r _ column_s column_k < <(grep '^column ' figures.txt)
  row() { awk -v n="$1" -v s="$2" -v k="$3" -v mb="$size" -v r="$4" \
    'BEGIN { printf "%-6s %-9s %8.3fs %7.2fms %8.1f MiB %10s\n", mb "MB", n, s, 1000 * s / mb, k / 1024, r }'; }
  row "cat F F" "$cat_s" "$cat_k" "1"
  row lineup "$lineup_s" "$lineup_k" "$(awk -v l="$lineup_s" -v c="$cat_s" 'BEGIN { printf "%.2f", l / c }')"
  [ -n "$column_s" ] && row column "$column_s" "$column_k" \
    "$(awk -v l="$lineup_s" -v c="$column_s" 'BEGIN { printf "%.2f", c / l }')"
  results+=("$size $cat_s $lineup_s $lineup_k ${column_s:-0}")
  rm -f "$file"
done
echo "(ratio: lineup's time over cat F F's; for column, column's time over lineup's)"

printf '%s\n' "${results[@]}" | awk '
  { size[NR] = $1; cat_s[NR] = $2; lineup_s[NR] = $3; peak[NR] = $4; column_s[NR] = $5 }
  END {
    n = NR
    printf "target: lineup within 4 times cat F F at %d MB: %.2f times, %s\n", size[n], lineup_s[n] / cat_s[n],
      (lineup_s[n] <= 4 * cat_s[n]) ? "met" : "NOT met"
    for (i = n; i >= 1; i--) if (column_s[i] > 0) {
      printf "target: lineup at least 50 times faster than column at %d MB: %.1f times, %s\n", size[i],
        column_s[i] / lineup_s[i], (column_s[i] >= 50 * lineup_s[i]) ? "met" : "NOT met"
      break
    }
    lo = lineup_s[1] / size[1]; hi = lo; plo = peak[1]; phi = plo
    for (i = 2; i <= n; i++) {
      r = lineup_s[i] / size[i]; if (r < lo) lo = r; if (r > hi) hi = r
      if (peak[i] < plo) plo = peak[i]; if (peak[i] > phi) phi = peak[i]
    }
    printf "linear: %.2f to %.2f ms per MB; flat: peak memory %.1f to %.1f MiB\n", 1000 * lo, 1000 * hi, plo / 1024, phi / 1024
  }'
