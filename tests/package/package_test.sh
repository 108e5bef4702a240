#!/usr/bin/env bash
# Makes the .deb and the .tar.gz of a build tree, unpacks the .deb with dpkg -x into a scratch root
# and runs the programs from there: the package must hold everything a user needs, in its place, in
# the form Debian wants. An install under another prefix must name that prefix in its manual pages.
#   bash package_test.sh CPACK CMAKE BUILD_DIR [hardened|plain]
set -euo pipefail
cpack=$1
cmake=$2
build=$3
hardening=${4:-plain}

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
expect_eq "maintainer" "RINGUP maintainers <maintainers@ringup.invalid>" "$(dpkg-deb -f "$deb" Maintainer)"

root=$scratch/root
dpkg -x "$deb" "$root"
doc=usr/share/doc/ringup
man1=usr/share/man/man1
for f in usr/bin/ringup usr/bin/lineup $man1/ringup.1.gz $man1/lineup.1.gz \
    $doc/README.md $doc/copyright $doc/changelog.gz $doc/examples/bbslist.txt $doc/examples/syncterm.lst \
    $doc/examples/dialdirectory.xml $doc/examples/bbslist.csv; do
  [[ -f "$root/$f" ]] || fail "the .deb lacks $f"
done
for f in $man1/ringup.1 $man1/lineup.1 $doc/changelog; do
  [[ ! -e "$root/$f" ]] || fail "the .deb holds $f uncompressed"
done
# The archive holds the same files under its top folder.
tar -tzf "${tars[0]}" >"$scratch/tar.list"
for f in bin/ringup bin/lineup share/man/man1/ringup.1.gz share/doc/ringup/examples/bbslist.txt \
    share/doc/ringup/copyright share/doc/ringup/changelog.gz; do
  grep -q "/$f\$" "$scratch/tar.list" || fail "the .tar.gz lacks $f"
done

# gzip -9n: best compression, and neither the file's name nor a time in the header (byte 3 holds the
# flags, of which 8 means a name follows; bytes 4 to 7 the time), so every build packs the same bytes.
for f in $man1/ringup.1.gz $man1/lineup.1.gz $doc/changelog.gz; do
  gzip -t "$root/$f" || fail "$f is not gzip data"
  read -r -a header < <(od -An -tu1 -N10 "$root/$f")
  expect_eq "$f: name flag" 0 $((header[3] & 8))
  expect_eq "$f: time" "0 0 0 0" "${header[*]:4:4}"
  expect_eq "$f: compression level (2: best)" 2 "${header[8]}"
done

grep -q "^Copyright (c) 2026 the RINGUP authors\$" "$root/$doc/copyright" || fail "copyright names no holder"
grep -q "^Permission is hereby granted, free of charge" "$root/$doc/copyright" || fail "copyright holds no MIT licence"
gzip -dc "$root/$doc/changelog.gz" >"$scratch/changelog"
# The latest entry is the version packed.
expect_eq "changelog entry" "ringup ($(dpkg-deb -f "$deb" Version)) unstable; urgency=medium" "$(head -n 1 "$scratch/changelog")"
grep -Eq '^ -- .+ <.+>  [A-Z][a-z]{2}, [0-9]{2} [A-Z][a-z]{2} [0-9]{4} [0-9:]{8} [+-][0-9]{4}$' "$scratch/changelog" ||
  fail "changelog has no trailer line"

# The manual pages name the documentation where the package puts it.
files_section() {  # files_section PAGE.gz: the FILES section and SEE ALSO, as the page source has them
  gzip -dc "$1" | sed -n '/^\.SH FILES/,/^\.SH "EXIT STATUS"/p; /^\.SH "SEE ALSO"/,$p'
}
for page in ringup lineup; do
  if gzip -dc "$root/$man1/$page.1.gz" | grep -n '@[A-Z_]*@'; then fail "$page.1 has a placeholder left"; fi
done
files_section "$root/$man1/ringup.1.gz" | grep -x '\.I /usr/share/doc/ringup/examples/bbslist\.txt' >/dev/null ||
  fail "ringup.1 FILES does not name /usr/share/doc/ringup/examples/bbslist.txt"
files_section "$root/$man1/lineup.1.gz" | grep -x '\.I /usr/share/doc/ringup/README\.md' >/dev/null ||
  fail "lineup.1 FILES does not name /usr/share/doc/ringup/README.md"

# ... and where an install under another prefix puts it.
home=$scratch/home/.local
"$cmake" --install "$build" --prefix "$home" >"$scratch/install.log" 2>&1 ||
  { cat "$scratch/install.log" >&2; fail "cmake --install --prefix"; }
[[ -f "$home/share/doc/ringup/copyright" && -f "$home/share/man/man1/ringup.1.gz" ]] || fail "install under $home incomplete"
files_section "$home/share/man/man1/ringup.1.gz" | grep -x "\.I $home/share/doc/ringup/examples/bbslist\.txt" >/dev/null ||
  fail "ringup.1 installed under $home does not name its own example list"
if files_section "$home/share/man/man1/ringup.1.gz" | grep /usr/share/doc >/dev/null; then
  fail "ringup.1 installed under $home names /usr/share/doc"
fi
files_section "$home/share/man/man1/lineup.1.gz" | grep -x "\.I $home/share/doc/ringup/README\.md" >/dev/null ||
  fail "lineup.1 installed under $home does not name its own README"

# Hardened programs: full RELRO (GNU_RELRO and BIND_NOW), position independent, stack protector.
if [[ "$hardening" == hardened ]]; then
  for program in ringup lineup; do
    elf=$root/usr/bin/$program
    readelf -lW "$elf" | grep GNU_RELRO >/dev/null || fail "$program: no RELRO segment"
    readelf -dW "$elf" | grep -E '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' >/dev/null || fail "$program: not linked with -z now"
    readelf -hW "$elf" | grep -E 'Type: +DYN' >/dev/null || fail "$program: not a position-independent executable"
    readelf -dW "$elf" | grep -E '\(FLAGS_1\).*PIE' >/dev/null || fail "$program: no PIE flag"
    readelf --dyn-syms -W "$elf" | grep '__stack_chk_fail' >/dev/null || fail "$program: no stack protector"
  done
fi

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

if ! command -v man >/dev/null 2>&1; then
  echo "man not installed: the pages are not rendered"
else
  for page in ringup lineup; do
    MANWIDTH=80 man -l "$root/$man1/$page.1.gz" 2>"$work/man.err" >"$work/$page.txt" ||
      { cat "$work/man.err" >&2; fail "man -l $page.1"; }
    grep -Eq "^ +$page +- " "$work/$page.txt" || fail "man -l $page.1 shows no NAME line"
  done
fi

keep=0
echo "package test passed: $(basename "$deb")"
