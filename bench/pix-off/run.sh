#!/usr/bin/env bash
# pix-off over a DIR file of 1,000,000 lines against `grep -v` with a regular expression that
# removes the same lines, in interleaved rounds; standard output is not a terminal (the plain
# transcript goes to /dev/null). Both outputs are compared byte for byte first.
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

# The resolution-line rule as a regular expression: no "|", "[", "]" or "x" in columns 1 to 31,
# "|" in 32, column 33 neither bracket nor "x", "[" in 34, an "x" before the first "]", and a "]"
# as the last character that is not a blank (then the CR of the line end).
rule=$'^[^][|x]{31}\\|[^][x]\\[[^]]*x[^]]*\\](.*\\])? *\r$'

run_pix_off() { printf yy | "$pix_off" PIXTALO.CFG >pix-off.out; }
run_grep() { LC_ALL=C grep -v -E "$rule" original.dir >grep.out || true; }

cp original.dir DIR1
run_pix_off
run_grep
if ! cmp -s DIR1 grep.out; then
  echo "pix-off and grep disagree: see $WORK/DIR1 and $WORK/grep.out" >&2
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
for round in $(seq "$ROUNDS"); do
  cp original.dir DIR1
  sync
  seconds run_pix_off >>times.pix-off
  seconds run_grep >>times.grep
done
median() { sort -n "$1" | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
p=$(median times.pix-off)
g=$(median times.grep)
echo "lines: $LINES ($(stat -c %s original.dir) bytes) in $WORK, rounds: $ROUNDS (medians, seconds)"
echo "grep -v $g"
echo "pix-off $p"
awk -v p="$p" -v g="$g" 'BEGIN { printf "pix-off / grep -v = %.2f (goal <= 2)\n", p / g }'
