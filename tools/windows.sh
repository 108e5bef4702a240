#!/usr/bin/env bash
# Cross-compiles ringup and lineup for 64-bit Windows with MinGW-w64, warnings as errors, into
# build-win/. With --wine it then runs the Windows programs under Wine on the example list, for every
# directory type both ways, and checks that they write exactly the files and messages that the
# native build writes (Windows ends the message lines in CR LF; that is the only difference allowed).
#   bash tools/windows.sh           the cross-build
#   bash tools/windows.sh --wine    the cross-build and the comparison (native build in build/ first)
set -euo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)

source tools/packages.sh
need g++-mingw-w64-x86-64-posix command -v x86_64-w64-mingw32-g++-posix
need gcc-mingw-w64-x86-64-posix command -v x86_64-w64-mingw32-gcc-posix
need dpkg-dev command -v dpkg-source
need libutf8proc-dev test -f /usr/include/utf8proc.h
[[ "${1:-}" == "--wine" ]] && need wine64 command -v wine
install_missing

# Debian has no MinGW build of utf8proc: build one from Debian's own source package, the same version
# as the native library, so both programs measure alike. The sources come through apt with the
# machine's own package sources turned into source entries, in a folder of their own; apt checks
# them against the signed index, so dpkg-source need not find the uploader's key.
utf8proc=$top/build-win/utf8proc
if [[ ! -f "$utf8proc/lib/libutf8proc.a" ]]; then
  src=$top/build-win/utf8proc-source
  rm -rf "$src"
  mkdir -p "$src/apt/sources.list.d" "$src/apt/lists/partial" "$src/apt/cache/archives/partial" "$utf8proc/lib" "$utf8proc/include"
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f "$f" ]] && sed -n 's/^deb\( \|\t\)/deb-src\1/p' "$f"
  done >"$src/apt/sources.list"
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f "$f" ]] && sed 's/^Types: *deb$/Types: deb-src/' "$f" >"$src/apt/sources.list.d/$(basename "$f")"
  done
  apt_private=(-o Dir::Etc::SourceList="$src/apt/sources.list" -o Dir::Etc::SourceParts="$src/apt/sources.list.d"
    -o Dir::State::Lists="$src/apt/lists" -o Dir::Cache="$src/apt/cache" -o Debug::NoLocking=1 -qq)
  apt-get "${apt_private[@]}" update
  version=$(dpkg-query -W -f='${Version}' libutf8proc-dev)
  (cd "$src" && apt-get "${apt_private[@]}" source --download-only "utf8proc=$version" 2>/dev/null &&
    dpkg-source -x ./*.dsc tree >unpack.log 2>&1)
  x86_64-w64-mingw32-gcc-posix -O2 -DUTF8PROC_STATIC -c "$src/tree/utf8proc.c" -o "$src/utf8proc.o"
  x86_64-w64-mingw32-ar rcs "$utf8proc/lib/libutf8proc.a" "$src/utf8proc.o"
  cp "$src/tree/utf8proc.h" "$utf8proc/include/"
fi

generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
cmake -S . -B build-win "${generator[@]}" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DRINGUP_TESTS=OFF -DCMAKE_CXX_FLAGS="-Werror" -DUTF8PROC_ROOT="$utf8proc" >/dev/null
cmake --build build-win -j "$(nproc 2>/dev/null || echo 2)"
echo "Windows programs: build-win/ringup/ringup.exe build-win/lineup/lineup.exe"
[[ "${1:-}" == "--wine" ]] || exit 0

native=${NATIVE_BUILD:-build}
[[ -x "$native/ringup/ringup" && -x "$native/lineup/lineup" ]] || {
  echo "No native build in $native: run bash tools/test.sh first" >&2
  exit 1
}
work=$(mktemp -d "${TMPDIR:-/tmp}/ringup-wine.XXXXXX")
export WINEPREFIX="$work/prefix" WINEDEBUG=-all
wine "$top/build-win/ringup/ringup.exe" --version >/dev/null 2>&1 || true  # makes the prefix

failures=0
compared=0
compare() {  # compare WHAT NATIVE WINDOWS
  compared=$((compared + 1))
  if ! cmp -s "$2" "$3"; then
    echo "DIFFERS: $1"
    diff <(od -c "$2") <(od -c "$3") | head -n 10
    failures=$((failures + 1))
  fi
}
run_both() {  # run_both NAME ARGS...: the same run natively in n/ and under Wine in w/
  local name=$1
  shift
  (cd "$work/n" && "$top/$native/ringup/ringup" "$@" 2>"$work/$name.native.err" || true)
  (cd "$work/w" && wine "$top/build-win/ringup/ringup.exe" "$@" 2>"$work/$name.win.err" || true)
  tr -d '\r' <"$work/$name.win.err" >"$work/$name.win.lf"
  compare "$name: messages" "$work/$name.native.err" "$work/$name.win.lf"
}

# Every type the native program's --help lists.
mapfile -t codes < <("$top/$native/ringup/ringup" --help | sed -n '/^Directory types/,/^$/p' | awk 'NR > 1 && NF { print $1 }')
((${#codes[@]})) || { echo "No directory types in the native program's --help" >&2; exit 1; }
for code in "${codes[@]}"; do
  rm -rf "$work/n" "$work/w"
  mkdir -p "$work/n" "$work/w"
  for d in n w; do cp examples/bbslist.txt "$work/$d/LIST.TXT"; sed -n '1,/^|/p' examples/bbslist.txt >"$work/$d/BACK.TXT"; done
  # The type's (first) file, as --help names it.
  file=$("$top/$native/ringup/ringup" --help | awk -F '  +' -v c="$code" '/^Directory types/ { on = 1; next } on && !NF { exit } on && $2 == c { split($4, f, " "); print f[1] }')
  run_both "import $code" LIST.TXT "/o:$code" /k /l:404 /a:1-
  # A type that holds none of the list's phone numbers (EtherTerm's) writes no file: there is nothing
  # to export, and the two systems word the missing file's reason each its own way.
  [[ -e "$work/n/$file" ]] && run_both "export $code" BACK.TXT "/o:$code" /x /l:404 /a:1-
  # A type whose own file is among the examples (a directory of today's programs): that file exported
  # into a list wide enough for addresses, and the list imported again.
  example=examples/$(echo "$file" | tr '[:upper:]' '[:lower:]')
  if [[ -f "$example" ]]; then
    for d in n w; do
      cp "$example" "$work/$d/$file"
      printf '|N30                           |#40                                     |E9       |U8      |S8      |W40\n' >"$work/$d/WIDE.TXT"
    done
    run_both "export $code example" WIDE.TXT "/o:$code" /x
    run_both "import $code example" WIDE.TXT "/o:$code"
  fi
  for f in "$work/n"/*; do
    compare "type $code: $(basename "$f")" "$f" "$work/w/$(basename "$f")"
  done
done

# LINEUP: the columns of a comma file, CR LF lines included, on standard output; UTF-8 by display
# column and by bytes, cut and quoted.
printf 'a,bb\r\nccc,d\r\nname,number,speed\n' >"$work/in.csv"
printf 'name,city\nJos\303\251,Oslo\n\303\205sa,Ume\303\245\n\346\227\245\346\234\254,e\314\201\n"a,b",x\n' >"$work/utf8.csv"
lineup_both() {  # lineup_both NAME ARGS...
  local name=$1
  shift
  (cd "$work" && "$top/$native/lineup/lineup" "$@" >lineup.native 2>lineup.native.err || true)
  (cd "$work" && wine "$top/build-win/lineup/lineup.exe" "$@" 2>lineup.win.err | tr -d '\r' >lineup.win || true)
  tr -d '\r' <"$work/lineup.native" >"$work/lineup.native.lf"
  compare "lineup $name" "$work/lineup.native.lf" "$work/lineup.win"
  tr -d '\r' <"$work/lineup.win.err" >"$work/lineup.win.err.lf"
  compare "lineup $name: messages" "$work/lineup.native.err" "$work/lineup.win.err.lf"
}
lineup_both columns in.csv
lineup_both "utf-8 columns" utf8.csv /q
lineup_both "utf-8 cut" utf8.csv /m:3
lineup_both "bytes" utf8.csv /u:437 /m:3

if ((failures)); then
  echo "$failures differences between the Windows and the native programs (kept in $work)"
  exit 1
fi
rm -rf "$work"
echo "The Windows programs under Wine wrote the same files and messages as the native ones: $compared comparisons, ${#codes[@]} types both ways."
