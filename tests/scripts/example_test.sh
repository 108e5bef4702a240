#!/usr/bin/env bash
# tools/example.sh with the ringup of this build: the round trip runs, and the scratch folder goes
# away at the end, after a failed step too, and stays only with --keep.
#   bash example_test.sh SOURCE_DIR RINGUP
set -euo pipefail
source_dir=$1
ringup=$2

# A temporary folder of this test's own, so other tests' folders are never counted.
tmp=$(mktemp -d "${TMPDIR:-/tmp}/ringup-example-test.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
left() { compgen -G "$tmp/ringup-example.*" || true; }

TMPDIR=$tmp RINGUP=$ringup bash "$source_dir/tools/example.sh" >"$tmp/out.txt" 2>&1 ||
  { cat "$tmp/out.txt" >&2; fail "example.sh: status $?"; }
for line in "== ringup BBSLIST.TXT /o:P" "== ringup FROM-TELIX.TXT /o:T /x" "== The entries as they came back from PROCOMM.DIR"; do
  grep -qxF -- "$line" "$tmp/out.txt" || { cat "$tmp/out.txt" >&2; fail "no line [$line]"; }
done
[[ $(grep -c '^ Normal completion\.$' "$tmp/out.txt") == 4 ]] || { cat "$tmp/out.txt" >&2; fail "not four normal completions"; }
[[ -z "$(left)" ]] || fail "example.sh left $(left)"

# A step that fails stops the script, and the folder still goes.
if TMPDIR=$tmp RINGUP=$(command -v false) bash "$source_dir/tools/example.sh" >"$tmp/out.txt" 2>&1; then
  fail "example.sh with a failing ringup: status 0"
fi
[[ -z "$(left)" ]] || fail "example.sh left $(left) after a failed step"

TMPDIR=$tmp RINGUP=$ringup bash "$source_dir/tools/example.sh" --keep >"$tmp/out.txt" 2>&1 || fail "example.sh --keep: status $?"
kept=$(left)
[[ -n "$kept" && -f "$kept/PROCOMM.DIR" ]] || fail "example.sh --keep kept no folder with PROCOMM.DIR"
grep -qxF "They stay in $kept." "$tmp/out.txt" || fail "example.sh --keep does not say where"
echo "example.sh ran, and removed its folder unless asked to keep it"
