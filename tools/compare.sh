#!/usr/bin/env bash
# Runs two builds of ringup side by side over the same lists, every directory type both ways and
# several switch sets, and reports every run whose files, messages or status differ.
#   bash tools/compare.sh OLD_RINGUP NEW_RINGUP [TYPES]
# TYPES is a string of type codes (default: every type the new build lists in --help). The scratch
# folder is kept when something differs, and its path printed.
set -euo pipefail
cd "$(dirname "$0")/.."
old=$(realpath "$1")
new=$(realpath "$2")
types=${3:-$("$new" --help | sed -n '/^Directory types/,/^$/p' | awk 'NR > 1 && NF { print $1 }' | tr -d '\n')}

work=$(mktemp -d "${TMPDIR:-/tmp}/compare-outputs-XXXXXX")
lists=$work/lists
mkdir -p "$lists"
cp examples/bbslist.txt "$lists/example.txt"
python3 bench/ringup/make_bbs_list.py 2500 "$lists/generated.txt"
python3 bench/ringup/make_bbs_list.py 300 "$lists/crlf.txt" --cr-lf
# Internet addresses and a list that is not UTF-8.
{
  echo "Today's boards"
  echo "|N25                     |#30                           |P4  |W20"
  echo "Telnet board             bbs.example.org               9 EZ plain telnet"
  echo "SSH board                ssh://ssh.example.org:2222    B    secure"
  echo "Port board               telnet://[2001:db8::1]:2323        v6"
  echo "RLogin board             rlogin://old.example.net           remote"
  echo "Dial board               404-555-0101                  2    modem"
  printf 'Caf\xe9 Latin-1           555-0199                      1    bytes\n'
} > "$lists/today.txt"
printf '555\n556\n' > "$work/LDAREA.404"
printf '321\n' > "$work/METRO.770"

switch_sets=("" "/k" "/m:2" "/b:9 /p:X" "/l:404 /a:1-" "/d:770 /l:404" "/f:9" "/u:437")

differ=0
runs=0
# $1 side (old/new), $2 binary, $3 folder, rest: arguments. Leaves status and messages in the folder.
run_side() {
  local bin=$2 dir=$3
  shift 3
  (cd "$dir" && "$bin" "$@" >stdout.txt 2>stderr.txt; echo $? >status.txt) || true
}
compare_dirs() {
  runs=$((runs + 1))
  if ! diff -r "$1" "$2" >/dev/null; then
    differ=$((differ + 1))
    echo "DIFFER: $3"
    diff -r "$1" "$2" | head -5 || true
  fi
}

for list in "$lists"/*.txt; do
  lname=$(basename "$list" .txt)
  for t in $(echo "$types" | fold -w1); do
    for si in "${!switch_sets[@]}"; do
      read -r -a sw <<<"${switch_sets[$si]}"
      for side in old new; do
        d=$work/$side/$lname-$t-$si
        mkdir -p "$d/import" "$d/export"
        cp "$list" "$d/import/LIST.TXT"
        cp "$work/LDAREA.404" "$work/METRO.770" "$d/import/"
        bin=$old
        [[ $side == new ]] && bin=$new
        run_side "$side" "$bin" "$d/import" LIST.TXT "/o:$t" "${sw[@]}"
        # Back again: every file the import made, into a list of the format line alone.
        cp -r "$d/import/." "$d/export/"
        rm -f "$d/export/stdout.txt" "$d/export/stderr.txt" "$d/export/status.txt"
        grep -m1 '^|' "$list" > "$d/export/LIST.TXT" || true
        run_side "$side" "$bin" "$d/export" LIST.TXT "/o:$t" /x "${sw[@]}"
      done
      compare_dirs "$work/old/$lname-$t-$si" "$work/new/$lname-$t-$si" "$lname /o:$t ${switch_sets[$si]}"
    done
  done
done

# Published directories read as they are.
for f in examples/syncterm.lst ../shared/realworld/2021/syncterm.lst; do
  [[ -f $f ]] || continue
  for side in old new; do
    d=$work/$side/published-$(basename "$(dirname "$f")")
    mkdir -p "$d"
    cp "$f" "$d/SYNCTERM.LST"
    echo "|N30                           |#40                                     |P4  |W30" > "$d/LIST.TXT"
    bin=$old
    [[ $side == new ]] && bin=$new
    run_side "$side" "$bin" "$d" LIST.TXT /o:S /x
  done
  compare_dirs "$work/old/published-$(basename "$(dirname "$f")")" "$work/new/published-$(basename "$(dirname "$f")")" "$f /o:S /x"
done

echo "$runs comparisons, $differ differ"
if [[ $differ -eq 0 ]]; then
  rm -rf "$work"
else
  echo "kept: $work"
  exit 1
fi
