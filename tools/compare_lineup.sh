#!/usr/bin/env bash
# Runs two builds of lineup side by side over the same files and switch sets, each file named and
# through a pipe, and reports every run whose columns, messages or status differ.
#   bash tools/compare_lineup.sh OLD_LINEUP NEW_LINEUP
# The files: small ones for the corners of the quotes, random ones of every mixture (quotes, doubled
# quotes, line breaks inside quotes, CR LF, a lone CR, UTF-8 and bytes that are none, comment
# characters, long lines, empty fields) from a few bytes to several chunks, and the benchmark's
# files. The scratch folder is kept when something differs, and its path printed.
set -euo pipefail
cd "$(dirname "$0")/.."
old=$(realpath "$1")
new=$(realpath "$2")

work=$(mktemp -d "${TMPDIR:-/tmp}/lineup-compare-XXXXXX")
files=$work/files
mkdir -p "$files"
python3 - "$files" <<'EOF'
import random
import sys

folder = sys.argv[1]
def write(name, data):
    with open(f"{folder}/{name}", "wb") as out:
        out.write(data)

corners = {
    "comma_in_quotes": b'alpha,"Smith, John",3\n',
    "doubled": b'"say ""hi""",x\n"""",""""""\n',
    "break_in_quotes": b'"two\nlines",b\r\n"cr\r\nlf",c\n',
    "tail_after_quote": b'"closed"tail,x\n"a"\r\n"b"x\r\n',
    "quote_mid_field": b'mid"quote,x\n a,"b\n',
    "unclosed": b'a,"open,x\nmore\r\n',
    "unclosed_cr": b'"abc\r',
    "lone_cr": b'a\rb,"c\rd"\r\n\r\n\rx\n',
    "empty_fields": b',,\n,"",\n\n"",\n,',
    "comments": b'#a,"b\nc,d"\nx,y\n#\n"#q",1\n',
    "quote_comment": b'"a\nb",c\nd,e\n',
    "utf8": '"Jos\u00e9, Jr",x\n\u65e5\u672c,"e\u0301"\n'.encode(),
    "not_utf8": b'"caf\xe9",x\n"\xc3"\xa9,y\n',
    "joined_by_unquoting": b'"\xc3"\xa9,z\n',
    "long_quoted": b'"' + b"x" * 300 + b'",y\n' + b'"' + b"p," * 40000 + b'",z\n',
    "long_line": b"a," + b"w" * 600000 + b",b\nc,d\n",
    "empty": b"",
    "only_breaks": b"\n\r\n\n",
}
for name, data in corners.items():
    write(name, data)

pieces = [b"a", b"bb", b"xyz", b",", b",", b",", b"\n", b"\r\n", b"\r", b" ", b"#", b'"', b'""', b'","',
          b'"\n', b'\n"', "\u00e9".encode(), "\u65e5".encode(), b"e\xcc\x81", b"\xe9", b"\xff"]
def random_text(rng, size, quote_weight, long_runs):
    weights = [1] * len(pieces)
    for i, piece in enumerate(pieces):
        if b'"' in piece:
            weights[i] = quote_weight
    out = []
    total = 0
    while total < size:
        if long_runs and rng.random() < 0.002:
            piece = (b"w" if rng.random() < 0.5 else b"\xc3") * rng.randint(200, 300000)
        else:
            piece = rng.choices(pieces, weights)[0]
        out.append(piece)
        total += len(piece)
    return b"".join(out)

rng = random.Random(4180)
for i, (size, quote_weight, long_runs) in enumerate([
        (200, 1, False), (3000, 3, False), (50000, 0.2, False), (70000, 6, True), (300000, 1, False),
        (900000, 0.05, True), (2500000, 2, False), (4000000, 0.5, True), (3000000, 10, False)]):
    write(f"random_{i}", random_text(rng, size, quote_weight, long_runs))

# Rows that look like real ones, quoted fields with line breaks, commas and doubled quotes at random
# places, so that chunks start inside and outside quotes.
def row(rng, break_share):
    fields = []
    for _ in range(rng.randint(1, 8)):
        text = "".join(rng.choice("abcdefgh ,") for _ in range(rng.randint(0, 30)))
        if rng.random() < 0.5:
            if rng.random() < break_share:
                text += rng.choice(["\n", "\r\n"]) + "z" * rng.randint(0, 20)
            if rng.random() < 0.2:
                text += '""q""'
            fields.append('"' + text + '"')
        else:
            fields.append(text.replace(",", ";"))
    return ",".join(fields) + rng.choice(["\n", "\n", "\r\n"])
for i, break_share in enumerate([0.01, 0.3, 0.9]):
    write(f"rows_{i}", "".join(row(rng, break_share) for _ in range(60000)).encode())
EOF
python3 bench/lineup/make_comma_file.py 3 "$files/bench_quoted" --quoted
python3 bench/lineup/make_comma_file.py 3 "$files/bench_quoted_crlf" --quoted --cr-lf
python3 bench/lineup/make_comma_file.py 2 "$files/bench_plain"

switch_sets=("" "/q" "/q /m:5" "/q /s:0 /c:#" "/q /c:\"" "/q /c:," "/q /u:437" "/q /u:8 /m:1" "/m:3 /s:2" "/c:#" "/u:437 /c:")

differ=0
runs=0
# $1 binary, $2 folder, $3 file, $4 how (named or pipe), rest: switches.
run_side() {
  local bin=$1 dir=$2 file=$3 how=$4
  shift 4
  mkdir -p "$dir"
  if [[ $how == named ]]; then
    "$bin" "$@" "$file" >"$dir/stdout" 2>"$dir/stderr" && echo 0 >"$dir/status" || echo $? >"$dir/status"
  else
    cat "$file" | "$bin" "$@" >"$dir/stdout" 2>"$dir/stderr" && echo 0 >"$dir/status" || echo $? >"$dir/status"
  fi
}
for file in "$files"/*; do
  for switches in "${switch_sets[@]}"; do
    for how in named pipe; do
      # shellcheck disable=SC2086
      run_side "$old" "$work/old" "$file" "$how" $switches
      # shellcheck disable=SC2086
      run_side "$new" "$work/new" "$file" "$how" $switches
      runs=$((runs + 1))
      if ! diff -r "$work/old" "$work/new" >/dev/null; then
        differ=$((differ + 1))
        echo "DIFFER: $(basename "$file") [$switches] $how"
        diff -r "$work/old" "$work/new" | head -5 || true
      fi
    done
  done
done
echo "$runs comparisons, $differ differ"
if [[ $differ -eq 0 ]]; then rm -rf "$work"; else echo "kept $work"; exit 1; fi
