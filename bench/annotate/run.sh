#!/usr/bin/env bash
# The DIR file annotation over DIR files of 1,000 and 30,000 lines: pixtal's median wall time per
# size against a run with an empty DIR list (the other phases), the time per line from that
# difference, and the peak memory (maximum resident set) of each run.
# Usage: bench/annotate/run.sh   (SIZES, ROUNDS, WORK and BUILD may be set in the environment)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
SIZES=${SIZES:-"1000 30000"}
ROUNDS=${ROUNDS:-7}
WORK=${WORK:-/tmp/annotate-bench}
BUILD=${BUILD:-$repo/build-bench}

cmake -S "$repo" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" --target pixtal pixlst -j4 >/dev/null
pixtal=$BUILD/bin/pixtal
rm -rf "$WORK"
mkdir -p "$WORK/PICS"
cd "$WORK"

# 200 pictures; DIR files in the layout of a real board: entries of GIF files (two in three of
# them in the table) and of other files, descriptions of one to three lines, a header now and then.
python3 - $SIZES <<'PY'
import random, struct, sys
random.seed(1990)
for n in range(1, 201):
    header = b"GIF89a" + struct.pack("<HH", random.choice([320, 640, 800, 1024]),
                                     random.choice([200, 400, 480, 600, 768])) + bytes([0xF7, 0, 0])
    open(f"PICS/P{n:05d}.GIF", "wb").write(header + bytes(1999) + b";")  # whole: the trailer last
words = "the a picture of sunset over sea mountain lake city night flower girl car ship".split()
for size in map(int, sys.argv[1:]):
    lines = ["@X0FPictures of the board", "Name           Size      Date    Description", ""]
    n = 0
    while len(lines) < size:
        n += 1
        kind = random.random()
        name = f"P{random.randint(1, 300):05d}.GIF" if kind < 0.6 else f"F{n % 99999:05d}.ZIP"
        text = " ".join(random.choice(words) for _ in range(random.randint(1, 8)))[:44]
        # A GIF entry's size field is its picture's size (2,013 bytes), else it is not tagged.
        bytes_ = 2013 if kind < 0.6 else random.randint(1000, 999999)
        lines.append(f"{name:<12} {bytes_:8d}  05-26-90  {text}")
        for _ in range(random.choice([0, 0, 1, 1, 2])):
            text = " ".join(random.choice(words) for _ in range(random.randint(1, 9)))[:44]
            lines.append(" " * 31 + "| " + text)
        if n % 40 == 0:
            lines += ["", f"Header {n}"]
    open(f"DIR{size}", "wb").write(("\r\n".join(lines[:size]) + "\r\n").encode())
PY
printf 'PIXTALO.CFG\r\nPictures\r\n0\r\n32\r\nSub\r\nIBM\r\nANSI\r\nPICS\r\n' >PIXTAL.CFG

# One run: the DIR list names the file (or nothing); prints "seconds kilobytes".
run_once() {
  if [ -n "$1" ]; then cp "$1" DIR1 && printf 'DIR1\r\n' >PIXTALO.CFG; else printf '\r\n' >PIXTALO.CFG; fi
  sync
  local start=$EPOCHREALTIME
  /usr/bin/time -f '%M' -o time.out "$pixtal" PIXTAL.CFG >pixtal.out
  local end=$EPOCHREALTIME
  echo "$start $end $(cat time.out)" | awk '{printf "%.4f %d\n", $2 - $1, $3}'
}
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

measure() {  # $1: DIR file or empty; prints "median-seconds peak-kilobytes"
  : >runs.out
  for _ in $(seq "$ROUNDS"); do run_once "$1" >>runs.out; done
  echo "$(cut -d' ' -f1 runs.out | median) $(cut -d' ' -f2 runs.out | sort -n | tail -1)"
}

read -r base_s base_kb < <(measure "")
echo "rounds: $ROUNDS (median wall time, largest peak resident set), work folder $WORK"
printf '%-24s %9s %12s %14s %10s\n' "DIR file" "pixtal s" "annotate s" "us per line" "peak kB"
printf '%-24s %9.4f %12s %14s %10d\n' "none (empty list)" "$base_s" "-" "-" "$base_kb"
first=""
for size in $SIZES; do
  read -r s kb < <(measure "DIR$size")
  [ -z "$first" ] && first="$size $s $kb"
  last="$size $s $kb"
  grep -q "Adding resolutions to DIR1" pixtal.out || { echo "DIR$size was not annotated" >&2; exit 1; }
  tags=$(grep -c $']\r$' DIR1 || true)
  awk -v n="$size" -v s="$s" -v b="$base_s" -v kb="$kb" -v t="$tags" 'BEGIN {
    printf "%-24s %9.4f %12.4f %14.2f %10d\n", n " lines (" t " tags)", s, s - b, (s - b) * 1e6 / n, kb }'
done
read -r n1 s1 kb1 <<<"$first"
read -r n2 s2 kb2 <<<"$last"
awk -v n1="$n1" -v s1="$s1" -v k1="$kb1" -v n2="$n2" -v s2="$s2" -v k2="$kb2" 'BEGIN {
  if (n2 > n1) printf "from %d to %d lines: %.2f us per added line, peak memory %+d kB\n",
    n1, n2, (s2 - s1) * 1e6 / (n2 - n1), k2 - k1 }'

# The heap's peak per run, exact where valgrind is installed (the resident set above varies by
# some 200 kB between identical runs).
if command -v valgrind >/dev/null; then
  for dir in "" $SIZES; do
    if [ -n "$dir" ]; then cp "DIR$dir" DIR1 && printf 'DIR1\r\n' >PIXTALO.CFG; else printf '\r\n' >PIXTALO.CFG; fi
    valgrind --tool=massif --massif-out-file=massif.out "$pixtal" PIXTAL.CFG >/dev/null 2>&1
    peak=$(sed -n 's/^mem_heap_B=//p' massif.out | sort -n | tail -1)
    printf 'heap peak, %-18s %8d bytes\n' "${dir:-no} lines:" "$peak"
  done
fi
