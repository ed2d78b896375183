#!/usr/bin/env bash
# pix-off over a DIR file of 1,000,000 lines against `sed -E` with its rules (the outputs are
# compared byte for byte first) and `grep -v` with its column-34 rule, in interleaved rounds;
# standard output is not a terminal (the plain transcript goes to a file).
# Usage: bench/pix-off/run.sh   (LINES, ROUNDS, WORK and BUILD may be set in the environment)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
LINES=${LINES:-1000000}
ROUNDS=${ROUNDS:-5}
WORK=${WORK:-/tmp/pix-off-bench}
BUILD=${BUILD:-$repo/build-bench}

cmake -S "$repo" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" --target pix-off -j4 >/dev/null
pix_off=$BUILD/bin/pix-off
mkdir -p "$WORK"
cd "$WORK"
if [ ! -f original.dir ] || [ "$(wc -l <original.dir)" -ne "$LINES" ]; then
  python3 "$here/make_dir_file.py" original.dir "$LINES"
fi
printf 'DIR1\r\n' >PIXTALO.CFG

# The column-34 rule as a regular expression (the first "|" in column 32, from column 34 a tag and
# blanks), for grep -v: the yardstick of reading and writing the file with one test a line.
rule=$'^[^|]{31}\\|.\\[[0-9]+x[0-9]+x[0-9]+\\] *\r$'
# All of pix-off's rules, for sed: that line goes; of a line of 78 characters (trailing blanks
# aside) ending in a tag after a blank, a tag line (blanks, "|" in columns 1 to 49) goes and any
# other loses the tag and the blanks before it. The generated file has no colour codes.
tag='\[[0-9]+x[0-9]+x[0-9]+\]'
script="/^[^|]{31}\\|.$tag *\r\$/d; /^.{77}[^ ] *\r\$/{ /^ {0,48}\\| +$tag *\r\$/d; s/ +$tag *\r\$/\r/ }"

run_pix_off() { printf yy | "$pix_off" PIXTALO.CFG >pix-off.out; }
run_grep() { LC_ALL=C grep -v -E "$rule" original.dir >grep.out || true; }
run_sed() { LC_ALL=C sed -E "$script" original.dir >sed.out; }

cp original.dir DIR1
run_pix_off
run_sed
if ! cmp -s DIR1 sed.out; then
  echo "pix-off and sed disagree: see $WORK/DIR1 and $WORK/sed.out" >&2
  exit 1
fi
tail -n 4 pix-off.out

seconds() {
  local start=$EPOCHREALTIME
  "$@"
  local end=$EPOCHREALTIME
  echo "$start $end" | awk '{printf "%.4f\n", $2 - $1}'
}

: >times.pix-off
: >times.grep
: >times.sed
for round in $(seq "$ROUNDS"); do
  cp original.dir DIR1
  sync
  seconds run_pix_off >>times.pix-off
  seconds run_grep >>times.grep
  seconds run_sed >>times.sed
done
median() { sort -n "$1" | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
p=$(median times.pix-off)
g=$(median times.grep)
d=$(median times.sed)
echo "lines: $LINES ($(stat -c %s original.dir) bytes) in $WORK, rounds: $ROUNDS (medians, seconds)"
echo "grep -v $g"
echo "sed -E  $d"
echo "pix-off $p"
awk -v p="$p" -v g="$g" -v d="$d" 'BEGIN {
  printf "pix-off / grep -v = %.2f (goal <= 2), pix-off / sed -E = %.2f\n", p / g, p / d }'
