#!/usr/bin/env bash
# pixlst over a folder of 100,000 small GIF files, in interleaved rounds against the floor program
# (readdir, stat, open, read 13 bytes, close, one printf line) and against `file -b`.
# Usage: bench/pixlst/run.sh   (COUNT, ROUNDS, WORK and BUILD may be set in the environment)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
COUNT=${COUNT:-100000}
ROUNDS=${ROUNDS:-5}
WORK=${WORK:-/tmp/pixlst-bench}
BUILD=${BUILD:-$repo/build-bench}

cmake -S "$repo" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" --target pixlst floor make_gifs -j4 >/dev/null
BUILD=$(cd "$BUILD" && pwd)
pixlst=$BUILD/bin/pixlst
mkdir -p "$WORK"

gifs=$WORK/gifs
if [ "$(find "$gifs" -maxdepth 1 -name '*.GIF' 2>/dev/null | wc -l)" -ne "$COUNT" ]; then
  rm -rf "$gifs"
  "$BUILD/bench/make_gifs" "$gifs" "$COUNT"
fi
cd "$gifs"

run_pixlst() { "$pixlst" '*.GIF' >"$WORK/pixlst.out"; }
run_floor() { "$BUILD/bench/floor" . >"$WORK/floor.out"; }
run_file() { printf '%s\0' *.GIF | xargs -0 file -b >"$WORK/file.out"; }

# Same lines from pixlst and the floor (in their own orders), and one line per file from both.
run_pixlst
run_floor
if ! cmp -s <(tail -n +3 "$WORK/pixlst.out" | sort) <(tail -n +3 "$WORK/floor.out" | sort); then
  echo "pixlst and the floor program disagree: see $WORK/pixlst.out and $WORK/floor.out" >&2
  exit 1
fi
[ "$(grep -c 'GIF  ' "$WORK/pixlst.out")" -eq "$COUNT" ] || { echo "lines missing" >&2; exit 1; }

seconds() {
  local start=$EPOCHREALTIME
  "$@"
  local end=$EPOCHREALTIME
  echo "$start $end" | awk '{printf "%.4f\n", $2 - $1}'
}

: >"$WORK/times.pixlst" >"$WORK/times.floor" >"$WORK/times.file"
for round in $(seq "$ROUNDS"); do
  seconds run_floor >>"$WORK/times.floor"
  seconds run_pixlst >>"$WORK/times.pixlst"
  seconds run_file >>"$WORK/times.file"
done
median() { sort -n "$1" | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
p=$(median "$WORK/times.pixlst")
f=$(median "$WORK/times.floor")
m=$(median "$WORK/times.file")
echo "files: $COUNT, rounds: $ROUNDS (medians, seconds)"
echo "floor  $f"
echo "pixlst $p"
echo "file   $m"
awk -v p="$p" -v f="$f" -v m="$m" 'BEGIN {
  printf "pixlst / floor = %.2f (goal <= 1.25)\n", p / f
  printf "file / pixlst  = %.1f (goal >= 8)\n", m / p
}'
