#!/usr/bin/env bash
# pixlst's CPU time (user + system) over folders of 10,000 and 100,000 GIF files against the
# yardstick lister ../shared/bench/floor_lister.c with -T (fstatat, openat from the searched folder,
# read 13 bytes, read the last 128, close, one line per file), in interleaved rounds, the ratio
# taken pair by pair. Goal: at most 1.10 at 10,000, and as much at 100,000.
# Usage: bench/pixlst/cpu.sh   (COUNTS, ROUNDS, WORK, BUILD, FLOOR_OPTIONS and PIXLST, another
# pixlst to time instead of this build's, may be set in the environment)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
COUNTS=${COUNTS:-10000 100000}
ROUNDS=${ROUNDS:-40}
WORK=${WORK:-/tmp/pixlst-cpu-whole}
BUILD=${BUILD:-$repo/build-bench}
yardstick=$repo/../shared/bench/floor_lister.c
if [ ! -f "$yardstick" ]; then
  echo "skipped: no $yardstick beside the repository" >&2
  exit 0
fi

cmake -S "$repo" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" --target pixlst make_gifs -j4 >/dev/null
BUILD=$(cd "$BUILD" && pwd)
mkdir -p "$WORK"
cc -O2 -o "$WORK/floor_lister" "$yardstick"
pixlst=${PIXLST:-$BUILD/bin/pixlst}
# The yardstick's options: -T by default; FLOOR_OPTIONS= (empty) for its plain form.
FLOOR_OPTIONS=${FLOOR_OPTIONS--T}
for count in $COUNTS; do
  gifs=$WORK/gifs-$count
  if [ "$(find "$gifs" -maxdepth 1 -name '*.GIF' 2>/dev/null | wc -l)" -ne "$count" ]; then
    rm -rf "$gifs"
    "$BUILD/bench/make_gifs" "$gifs" "$count"
  fi
  cd "$gifs"
  # Both list every file once, and neither finds one cut short.
  "$pixlst" '*.GIF' >"$WORK/pixlst.out"
  "$WORK/floor_lister" $FLOOR_OPTIONS . >"$WORK/floor.out"
  [ "$(grep -c '^P[0-9]*\.GIF ' "$WORK/pixlst.out")" -eq "$count" ] || { echo "pixlst lines missing" >&2; exit 1; }
  [ "$(grep -c '^P[0-9]*\.GIF ' "$WORK/floor.out")" -eq "$count" ] || { echo "floor lines missing" >&2; exit 1; }
  ! grep -qi 'cut short' "$WORK/pixlst.out" "$WORK/floor.out" || { echo "a whole GIF marked" >&2; exit 1; }
  echo "$count files:"
  python3 "$here/cpu_time.py" "$ROUNDS" "$pixlst" "$WORK/floor_lister" "$WORK" $FLOOR_OPTIONS
done
