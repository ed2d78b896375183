#!/usr/bin/env bash
# pixtal --check against a real run on a board of three big DIR files (about 300 MB each by
# default): wall time and peak resident set (/usr/bin/time -v) of each, in paired rounds, the DIR
# files copied back before every run, outside the timing. The check's report goes to a file, as
# a sysop would keep it. Goals: the check's peak memory under 64 MiB, its time at most twice the
# run's.
# Usage: bench/check/run.sh   (MB per DIR file, ROUNDS, WORK, BUILD and PIXTAL may be set; PIXTAL
# names another pixtal to time, say one built before a change)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
MB=${MB:-300}
ROUNDS=${ROUNDS:-3}
WORK=${WORK:-/tmp/check-bench}
BUILD=${BUILD:-$repo/build-bench}

cmake -S "$repo" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" --target pixtal pixlst -j4 >/dev/null
pixtal=${PIXTAL:-$BUILD/bin/pixtal}
mkdir -p "$WORK/PICS" "$WORK/orig"
cd "$WORK"

# 200 pictures; DIR files in the layout of a real board (entries of GIF files, two in three of
# them in the table, and of other files; descriptions of one to three lines; headers), made once
# from a block of about 4 MB repeated.
if [ ! -f "orig/DIR3" ] || [ "$(cat orig/size 2>/dev/null)" != "$MB" ]; then
  python3 - "$MB" <<'PY'
import random, struct, sys
random.seed(1990)
for n in range(1, 201):
    header = b"GIF89a" + struct.pack("<HH", random.choice([320, 640, 800, 1024]),
                                     random.choice([200, 400, 480, 600, 768])) + bytes([0xF7, 0, 0])
    open(f"PICS/P{n:05d}.GIF", "wb").write(header + bytes(2000) + b";")
words = "the a picture of sunset over sea mountain lake city night flower girl car ship".split()
lines = []
n = 0
while sum(len(l) + 2 for l in lines) < 4 << 20:
    n += 1
    kind = random.random()
    name = f"P{random.randint(1, 300):05d}.GIF" if kind < 0.6 else f"F{n % 99999:05d}.ZIP"
    text = " ".join(random.choice(words) for _ in range(random.randint(1, 8)))[:44]
    size = 2014 if kind < 0.6 else random.randint(1000, 999999)
    lines.append(f"{name:<12} {size:8d}  05-26-90  {text}")
    for _ in range(random.choice([0, 0, 1, 1, 2])):
        lines.append(" " * 31 + "| " + " ".join(random.choice(words) for _ in range(random.randint(1, 9)))[:44])
    if n % 40 == 0:
        lines += ["", f"Header {n}"]
block = ("\r\n".join(lines) + "\r\n").encode()
target = int(sys.argv[1]) << 20
for k in (1, 2, 3):
    with open(f"orig/DIR{k}", "wb") as out:
        out.write(b"@X0FPictures of the board\r\n")
        written = 0
        while written < target:
            out.write(block)
            written += len(block)
PY
  echo "$MB" >orig/size
fi
printf 'PIXTALO.CFG\r\nPictures\r\n0\r\n32\r\nSub\r\nIBM\r\nANSI\r\nPICS\r\n' >PIXTAL.CFG
printf 'DIR1\r\nDIR2\r\nDIR3\r\n' >PIXTALO.CFG

restore() { cp orig/DIR1 orig/DIR2 orig/DIR3 . && sync; }
# One timed command, its output to the file $1; prints "seconds peak-KiB exit-status".
timed() {
  local out=$1
  shift
  local status=0
  local start=$EPOCHREALTIME
  /usr/bin/time -v -o time.out "$@" >"$out" 2>"$out.err" || status=$?
  local end=$EPOCHREALTIME
  local kib
  kib=$(sed -n 's/.*Maximum resident set size (kbytes): //p' time.out)
  echo "$start $end $kib $status" | awk '{printf "%.3f %d %d\n", $2 - $1, $3, $4}'
}
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

echo "DIR files: 3 of $(stat -c %s orig/DIR1) bytes ($(wc -l <orig/DIR1) lines each); pixtal: $pixtal"
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
: >runs.out
: >checks.out
for round in $(seq "$ROUNDS"); do
  restore
  read -r s kib status < <(timed check.report "$pixtal" --check PIXTAL.CFG)
  echo "$s $kib $status" >>checks.out
  printf 'round %d  check %8.3f s %8d KiB exit %d  report %d bytes\n' "$round" "$s" "$kib" "$status" \
    "$(stat -c %s check.report)"
  read -r s kib status < <(timed run.out "$pixtal" PIXTAL.CFG)
  echo "$s $kib $status" >>runs.out
  printf 'round %d  run   %8.3f s %8d KiB exit %d\n' "$round" "$s" "$kib" "$status"
done
check_s=$(cut -d' ' -f1 checks.out | median)
run_s=$(cut -d' ' -f1 runs.out | median)
check_kib=$(cut -d' ' -f2 checks.out | sort -n | tail -1)
run_kib=$(cut -d' ' -f2 runs.out | sort -n | tail -1)
awk -v cs="$check_s" -v rs="$run_s" -v ck="$check_kib" -v rk="$run_kib" 'BEGIN {
  printf "median: check %.3f s, run %.3f s, check / run %.2f (goal at most 2)\n", cs, rs, cs / rs
  printf "largest peak resident set: check %d KiB (%.1f MiB, goal under 64), run %d KiB\n", ck, ck / 1024, rk
}'
