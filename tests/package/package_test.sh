#!/usr/bin/env bash
# Makes the .deb and the .tar.gz of a build tree, unpacks the .deb with dpkg -x into a scratch root
# and runs the programs from there: the package must hold everything a user needs, in its place.
#   bash package_test.sh CPACK BUILD_DIR
set -euo pipefail
cpack=$1
build=$2

scratch=$(mktemp -d "${TMPDIR:-/tmp}/ringup-package.XXXXXX")
keep=1
trap '[[ $keep == 0 ]] && rm -rf "$scratch" || echo "kept $scratch" >&2' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
expect_eq() {   # what, expected, actual
  [[ "$2" == "$3" ]] || fail "$1: expected [$2], got [$3]"
}

# Each run packs in a folder of its own, so parallel test runs never share CPack's work files.
"$cpack" --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack"; }
debs=("$scratch"/out/ringup_*.deb)
tars=("$scratch"/out/ringup-*.tar.gz)
[[ -f "${debs[0]}" && ${#debs[@]} == 1 ]] || fail "one .deb expected, found: ${debs[*]}"
[[ -f "${tars[0]}" && ${#tars[@]} == 1 ]] || fail "one .tar.gz expected, found: ${tars[*]}"
deb=${debs[0]}

expect_eq "package name" ringup "$(dpkg-deb -f "$deb" Package)"
expect_eq "maintainer" "RINGUP maintainers" "$(dpkg-deb -f "$deb" Maintainer)"

root=$scratch/root
dpkg -x "$deb" "$root"
for f in usr/bin/ringup usr/bin/lineup usr/share/man/man1/ringup.1 usr/share/man/man1/lineup.1 \
    usr/share/doc/ringup/README.md usr/share/doc/ringup/examples/bbslist.txt; do
  [[ -f "$root/$f" ]] || fail "the .deb lacks $f"
done
# The archive holds the same files under its top folder.
tar -tzf "${tars[0]}" >"$scratch/tar.list"
for f in bin/ringup bin/lineup share/man/man1/ringup.1 share/doc/ringup/examples/bbslist.txt; do
  grep -q "/$f\$" "$scratch/tar.list" || fail "the .tar.gz lacks $f"
done

bin=$root/usr/bin
expect_eq "ringup --version" "ringup 5.9 (portable edition)" "$("$bin/ringup" --version)"
expect_eq "lineup --version" "lineup 1.0 (portable edition)" "$("$bin/lineup" --version)"

# A real import of the installed example: 12 entries fill one 6150-byte Procomm directory.
work=$scratch/work
mkdir "$work"
cp "$root/usr/share/doc/ringup/examples/bbslist.txt" "$work/BBSLIST.TXT"
(cd "$work" && "$bin/ringup" BBSLIST.TXT /o:P 2>"$work/stderr.txt") || fail "ringup import: status $?"
expect_eq "summary line" "  12 entries in 100 records for PROCOMM.DIR" "$(sed -n 5p "$work/stderr.txt")"
expect_eq "PROCOMM.DIR size" 6150 "$(stat -c %s "$work/PROCOMM.DIR")"

printf 'a,bb\nccc,d\n' >"$work/list.csv"
expect_eq "lineup columns" $'a    bb\nccc  d' "$(cd "$work" && "$bin/lineup" list.csv 2>/dev/null)"

if command -v man >/dev/null 2>&1; then
  for page in ringup lineup; do
    MANWIDTH=80 man -l "$root/usr/share/man/man1/$page.1" 2>"$work/man.err" >"$work/$page.txt" ||
      { cat "$work/man.err" >&2; fail "man -l $page.1"; }
    grep -Eq "^ +$page +- " "$work/$page.txt" || fail "man -l $page.1 shows no NAME line"
  done
fi

keep=0
echo "package test passed: $(basename "$deb")"
