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
[[ "${1:-}" == "--wine" ]] && need wine64 command -v wine
install_missing

# utf8proc has no MinGW package: it is built here from Debian's source package, fetched by apt with a
# source list of its own under build-win/ (the system's lists stay as they are), once per build folder.
utf8proc=$top/build-win/utf8proc
if [[ ! -f "$utf8proc/lib/libutf8proc.a" ]]; then
  rm -rf "$utf8proc"
  mkdir -p "$utf8proc/apt/lists/partial" "$utf8proc/apt/cache/archives/partial" "$utf8proc/apt/parts" "$utf8proc/src" "$utf8proc/lib"
  suite=${UTF8PROC_SUITE:-$( (. /etc/os-release && [[ "${ID:-}" == debian ]] && echo "${VERSION_CODENAME:-}") || true)}
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian ${suite:-stable} main" \
    >"$utf8proc/apt/sources.list"
  apt_own=(-qq -o "Dir::Etc::SourceList=$utf8proc/apt/sources.list" -o "Dir::Etc::SourceParts=$utf8proc/apt/parts"
    -o "Dir::State::Lists=$utf8proc/apt/lists" -o "Dir::Cache=$utf8proc/apt/cache")
  apt-get "${apt_own[@]}" update
  (cd "$utf8proc/src" && apt-get "${apt_own[@]}" source utf8proc >/dev/null)
  source_dir=$(find "$utf8proc/src" -mindepth 1 -maxdepth 1 -type d -name 'utf8proc-*' | head -n 1)
  x86_64-w64-mingw32-gcc-posix -O2 -DUTF8PROC_STATIC -c "$source_dir/utf8proc.c" -o "$utf8proc/utf8proc.o"
  cp "$source_dir/utf8proc.h" "$utf8proc/lib/"
  x86_64-w64-mingw32-ar rcs "$utf8proc/lib/libutf8proc.a" "$utf8proc/utf8proc.o"
fi

generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
cmake -S . -B build-win "${generator[@]}" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DRINGUP_TESTS=OFF -DCMAKE_CXX_FLAGS="-Werror" \
  -DUTF8PROC_INCLUDE_DIR="$utf8proc/lib" -DUTF8PROC_LIBRARY="$utf8proc/lib/libutf8proc.a" >/dev/null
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

codes=(B P + 2 Q 4 G T I M C R K O A Y D F U L E)
for code in "${codes[@]}"; do
  rm -rf "$work/n" "$work/w"
  mkdir -p "$work/n" "$work/w"
  for d in n w; do cp examples/bbslist.txt "$work/$d/LIST.TXT"; sed -n '1,/^|/p' examples/bbslist.txt >"$work/$d/BACK.TXT"; done
  run_both "import $code" LIST.TXT "/o:$code" /k /l:404 /a:1-
  run_both "export $code" BACK.TXT "/o:$code" /x /l:404 /a:1-
  for f in "$work/n"/*; do
    compare "type $code: $(basename "$f")" "$f" "$work/w/$(basename "$f")"
  done
done

# LINEUP: the columns of a comma file, CR LF lines included, on standard output.
printf 'a,bb\r\nccc,d\r\nname,number,speed\n' >"$work/in.csv"
(cd "$work" && "$top/$native/lineup/lineup" in.csv >lineup.native 2>/dev/null || true)
(cd "$work" && wine "$top/build-win/lineup/lineup.exe" in.csv 2>/dev/null | tr -d '\r' >lineup.win || true)
tr -d '\r' <"$work/lineup.native" >"$work/lineup.native.lf"
compare "lineup columns" "$work/lineup.native.lf" "$work/lineup.win"

if ((failures)); then
  echo "$failures differences between the Windows and the native programs (kept in $work)"
  exit 1
fi
rm -rf "$work"
echo "The Windows programs under Wine wrote the same files and messages as the native ones: $compared comparisons, 21 types both ways."
