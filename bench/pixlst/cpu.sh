#!/usr/bin/env bash
# pixlst's CPU time (user + system) over a folder of 10,000 small GIF files against the yardstick
# lister ../shared/bench/floor_lister.c (fstatat, openat from the searched folder, read 13 bytes,
# close, one line per file), in interleaved rounds.
# Usage: bench/pixlst/cpu.sh   (COUNT, ROUNDS, WORK and BUILD may be set in the environment)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
COUNT=${COUNT:-10000}
ROUNDS=${ROUNDS:-40}
WORK=${WORK:-/tmp/pixlst-cpu}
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
gifs=$WORK/gifs
if [ "$(find "$gifs" -maxdepth 1 -name '*.GIF' 2>/dev/null | wc -l)" -ne "$COUNT" ]; then
  rm -rf "$gifs"
  "$BUILD/bench/make_gifs" "$gifs" "$COUNT"
fi
cd "$gifs"
# Both list every file once.
"$BUILD/bin/pixlst" '*.GIF' >"$WORK/pixlst.out"
"$WORK/floor_lister" . >"$WORK/floor.out"
[ "$(grep -c '^P[0-9]*\.GIF ' "$WORK/pixlst.out")" -eq "$COUNT" ] || { echo "pixlst lines missing" >&2; exit 1; }
[ "$(grep -c '^P[0-9]*\.GIF ' "$WORK/floor.out")" -eq "$COUNT" ] || { echo "floor lines missing" >&2; exit 1; }
python3 "$here/cpu_time.py" "$ROUNDS" "$BUILD/bin/pixlst" "$WORK/floor_lister" "$WORK"
