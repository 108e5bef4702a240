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
[[ "${1:-}" == "--wine" ]] && need wine64 command -v wine
install_missing

generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
cmake -S . -B build-win "${generator[@]}" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DRINGUP_TESTS=OFF -DCMAKE_CXX_FLAGS="-Werror" >/dev/null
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

codes=(B P + 2 Q 4 G T I M C R K O A Y D F U L E S)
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
echo "The Windows programs under Wine wrote the same files and messages as the native ones: $compared comparisons, 22 types both ways."
