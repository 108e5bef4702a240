#!/usr/bin/env bash
# Builds RINGUP and takes the example BBS list once round the trip: into a Procomm 2.4.3 and a Telix
# dialing directory, and back out of each into a list of its own. Everything happens in a scratch folder,
# removed at the end unless --keep is given.
#   bash tools/example.sh            build, run, show what came back, remove the scratch folder
#   bash tools/example.sh --keep     leave the scratch folder in place for a look
#   RINGUP=path bash tools/example.sh    run a ringup already built instead of building one
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

keep=0
[[ "${1:-}" == "--keep" ]] && keep=1

if [[ -n "${RINGUP:-}" ]]; then
  ringup=$(realpath "$RINGUP")
else
  source tools/packages.sh
  need g++ command -v g++
  need cmake command -v cmake
  need libutf8proc-dev test -f /usr/include/utf8proc.h
  install_missing

  build_dir=${BUILD_DIR:-build-release}
  generator=()
  command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
  echo "== Building ringup (release) in $build_dir"
  cmake -S . -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DRINGUP_TESTS=OFF >/dev/null
  cmake --build "$build_dir" --target ringup -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
  ringup="$root/$build_dir/ringup/ringup"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/ringup-example.XXXXXX")
# On every way out, a failed step included.
trap '[[ $keep == 1 ]] || rm -rf "$work"' EXIT
cp examples/bbslist.txt "$work/BBSLIST.TXT"
# Export appends to a list: each gets a copy of the example's heading, down to its format line.
sed -n '1,/^|/p' examples/bbslist.txt >"$work/FROM-PROCOMM.TXT"
cp "$work/FROM-PROCOMM.TXT" "$work/FROM-TELIX.TXT"
cd "$work"

step() {
  echo
  echo "== ringup $*"
  "$ringup" "$@"
}
# ringup prints everything on standard error; 2>&1 keeps it in order with the step lines.
step BBSLIST.TXT /o:P 2>&1
step BBSLIST.TXT /o:T 2>&1
step FROM-PROCOMM.TXT /o:P /x 2>&1
step FROM-TELIX.TXT /o:T /x 2>&1

echo
echo "== The entries as they came back from PROCOMM.DIR"
sed '1,/^|/d' FROM-PROCOMM.TXT
echo
echo "== Files in $work"
ls -l "$work"
echo
echo "The example list is BBSLIST.TXT; PROCOMM.DIR and TELIX.FON were made from it, and"
echo "FROM-PROCOMM.TXT and FROM-TELIX.TXT hold what each directory gave back."
if [[ $keep == 1 ]]; then
  echo "They stay in $work."
else
  echo "The folder is removed now: bash tools/example.sh --keep leaves it for a look."
fi
