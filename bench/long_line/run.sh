#!/usr/bin/env bash
# Peak memory of pixtal and pix-off on a DIR file of 2 GB without a line end (a caller's garbage):
# a reader holds at most 64 KiB of a line, so both stay far under 64 MiB and keep the line as it
# stands (written back with the CR LF every line gets). Each run is also made under a 256 MiB address-space limit, where nothing may end in a bare
# std::bad_alloc. Usage: bench/long_line/run.sh   (SIZE in bytes, WORK and BUILD may be set)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
SIZE=${SIZE:-2147483648}
WORK=${WORK:-/tmp/long-line-bench}
BUILD=${BUILD:-$repo/build-bench}
LIMIT_MIB=64

cmake -S "$repo" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" --target pixtal pixlst pix-off -j4 >/dev/null
rm -rf "$WORK"
mkdir -p "$WORK/PICS"
cd "$WORK"
# One picture, so that pixtal annotates; the DIR file lists it after the garbage, which has no
# line end, so the entry is part of the one long line.
printf 'GIF89a\x80\x02\xe0\x01\xf7\x00\x00' >PICS/SUNSET.GIF
head -c 1999 /dev/zero >>PICS/SUNSET.GIF
printf ';' >>PICS/SUNSET.GIF  # a whole GIF ends with its trailer
printf 'PIXTALO.CFG\r\nPictures\r\n1\r\n32\r\nSub\r\nIBM\r\nANSI\r\nPICS\r\n' >PIXTAL.CFG
printf 'DIR1\r\n' >PIXTALO.CFG

make_dir_file() {
  rm -f DIR1
  # Blanks, not zeros: a file of text without a single line end.
  head -c "$SIZE" /dev/zero | tr '\0' ' ' >DIR1
}

status=0
measure() {  # name, then the command
  local name=$1
  shift
  make_dir_file
  local before
  before=$(stat -c %s DIR1)
  local start=$EPOCHREALTIME
  local code=0
  /usr/bin/time -f %M -o time.out "$@" >"$name.out" 2>&1 || code=$?
  local seconds
  seconds=$(echo "$EPOCHREALTIME - $start" | bc)
  local peak_kib
  peak_kib=$(tail -n 1 time.out)
  # Kept: the same bytes (all blanks), then the line end.
  local kept=no
  if [ "$(stat -c %s DIR1)" -eq $((before + 2)) ] && [ "$(tail -c 2 DIR1 | od -An -tx1 | tr -d ' ')" = 0d0a ] &&
    [ "$(tr -d ' ' <DIR1 | head -c 3 | od -An -tx1 | tr -d ' ')" = 0d0a ]; then
    kept=yes
  fi
  printf '%-8s exit %3d  peak %6d KiB (%3d MiB)  %6.1f s  line kept: %s\n' "$name" "$code" \
    "$peak_kib" $((peak_kib / 1024)) "$seconds" "$kept"
  tail -n 3 "$name.out" | tr -d '\r' | sed 's/^/           | /'
  if [ "$code" -ne 0 ] || [ "$kept" != yes ] || [ $((peak_kib / 1024)) -ge $LIMIT_MIB ]; then
    status=1
  fi
  if grep -q 'bad_alloc' "$name.out"; then
    echo "           a bare std::bad_alloc"
    status=1
  fi
}

echo "DIR file of $SIZE bytes without a line end; limit $LIMIT_MIB MiB"
measure pixtal "$BUILD/bin/pixtal" PIXTAL.CFG
measure pix-off sh -c 'printf yy | "$0" PIXTALO.CFG' "$BUILD/bin/pix-off"
echo "under ulimit -v 262144:"
measure pixtal sh -c 'ulimit -v 262144; exec "$0" PIXTAL.CFG' "$BUILD/bin/pixtal"
measure pix-off sh -c 'ulimit -v 262144; printf yy | "$0" PIXTALO.CFG' "$BUILD/bin/pix-off"
[ ! -e tempfile.\$\$\$ ] || { echo "tempfile.\$\$\$ left"; status=1; }
rm -f DIR1
exit $status
