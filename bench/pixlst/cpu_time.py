#!/usr/bin/env python3
"""CPU time (user + system, from wait4) of pixlst against the yardstick lister, in interleaved
rounds over one folder: each round runs both, and the ratio is taken round by round, so a drift of
the machine's speed cancels out. Usage: cpu_time.py ROUNDS PIXLST FLOOR_LISTER OUT_FOLDER
[FLOOR_OPTION ...] (run in the folder of GIF files)."""
import os
import statistics
import subprocess
import sys


def cpu(argv, out):
    with open(out, "wb") as output:
        child = subprocess.Popen(argv, stdout=output)
        _, status, usage = os.wait4(child.pid, 0)
    if status != 0:
        sys.exit("%s failed (status %d)" % (argv[0], status))
    return usage.ru_utime, usage.ru_stime


def main():
    rounds, pixlst, floor, out = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
    floor_argv = [floor] + sys.argv[5:] + ["."]
    runs = {"floor": [], "pixlst": []}
    cpu(floor_argv, out + "/floor.out")  # warm-up: the folder in the cache
    cpu([pixlst, "*.GIF"], out + "/pixlst.out")
    for _ in range(rounds):
        runs["floor"].append(cpu(floor_argv, out + "/floor.out"))
        runs["pixlst"].append(cpu([pixlst, "*.GIF"], out + "/pixlst.out"))
    for name, times in runs.items():
        user = statistics.median(t[0] for t in times)
        system = statistics.median(t[1] for t in times)
        total = sorted(t[0] + t[1] for t in times)
        print("%-6s user %.4f s  sys %.4f s  user+sys median %.4f s (%.4f to %.4f, %d rounds)" %
              (name, user, system, statistics.median(total), total[0], total[-1], rounds))
    ratios = sorted((p[0] + p[1]) / (f[0] + f[1]) for p, f in zip(runs["pixlst"], runs["floor"]))
    quarter = len(ratios) // 4
    print("pixlst / %s (user+sys, paired) median %.3f, middle half %.3f to %.3f" %
          (" ".join([os.path.basename(floor)] + sys.argv[5:]), statistics.median(ratios),
           ratios[quarter], ratios[-1 - quarter]))
    print("load average %.2f %.2f %.2f" % os.getloadavg())


main()
