#!/usr/bin/env bash
# Whole-process benchmark: `column -t -s,` and lineup on the same comma files,
# one after the other in one run. Reports wall time, their ratio and peak memory.
#
# usage: bench/lineup/run_bench.sh [LINEUP_BINARY] [SIZES_MB] [COLUMN_UP_TO_MB]
#   LINEUP_BINARY    default: build-lineup/lineup/lineup below the repository
#   SIZES_MB         default: "50 500"
#   COLUMN_UP_TO_MB  column is slow and holds the whole file; sizes above this
#                    run lineup only (default: 50)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
lineup=$(realpath "${1:-$repo/build-lineup/lineup/lineup}")
sizes=${2:-"50 500"}
column_up_to=${3:-50}

[ -x "$lineup" ] || { echo "no lineup program at $lineup; build it first" >&2; exit 1; }
command -v column >/dev/null || { echo "column (util-linux) is not installed" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/lineup-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"   # lineup reads an argument that begins with '/' as a switch

# measure COMMAND...: runs it with stdout to /dev/null, prints "seconds kib"
if [ -x /usr/bin/time ] && /usr/bin/time -f %e true 2>/dev/null; then
  measure() {
    /usr/bin/time -f "%e %M" -o time.txt "$@" >/dev/null 2>run.err || { cat run.err >&2; return 1; }
    cat time.txt
  }
else
  # No GNU time: poll the child's own high-water mark, since the rusage of a
  # child forked from Python starts from Python's size.
  measure() {
    python3 - "$@" <<'PY'
import resource, subprocess, sys, time
start = time.monotonic()
child = subprocess.Popen(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
peak = 0
while child.poll() is None:
    try:
        with open("/proc/%d/status" % child.pid) as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    peak = max(peak, int(line.split()[1]))
    except OSError:
        pass
    time.sleep(0.002)
wall = time.monotonic() - start
if child.returncode != 0:
    sys.exit("%s failed" % sys.argv[1])
print("%.2f %d" % (wall, peak or resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss))
PY
  }
fi

mib() { awk -v k="$1" 'BEGIN { printf "%.1f MiB", k / 1024 }'; }

printf '%-8s %-10s %10s %12s\n' size program wall "peak memory"
for size in $sizes; do
  python3 "$here/make_comma_file.py" "$size" "comma_$size.txt"
  file="comma_$size.txt"
  cat "$file" >/dev/null   # both programs start with the file in the page cache

  figures=$(measure "$lineup" "$file")
  read -r lineup_s lineup_k <<<"$figures"
  printf '%-8s %-10s %9ss %12s\n' "${size}MB" lineup "$lineup_s" "$(mib "$lineup_k")"

  if awk -v s="$size" -v m="$column_up_to" 'BEGIN { exit !(s <= m) }'; then
    figures=$(measure column -t -s, "$file")
    read -r column_s column_k <<<"$figures"
    printf '%-8s %-10s %9ss %12s\n' "${size}MB" column "$column_s" "$(mib "$column_k")"
    awk -v c="$column_s" -v l="$lineup_s" 'BEGIN {
      if (l > 0) printf "%-8s lineup is %.1f times faster than column\n", "", c / l
      else printf "%-8s lineup took too little time to give a ratio\n", "" }'
  fi
  rm -f "$file"
done
