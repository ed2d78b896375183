#!/usr/bin/env python3
"""CPU time (user + system, from wait4) of pixlst against the yardstick lister, in interleaved
rounds over one folder. Usage: cpu_time.py ROUNDS PIXLST FLOOR_LISTER OUT_FOLDER (run in the folder
of GIF files)."""
import os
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
    runs = {"floor": [], "pixlst": []}
    for _ in range(rounds):
        runs["floor"].append(cpu([floor, "."], out + "/floor.out"))
        runs["pixlst"].append(cpu([pixlst, "*.GIF"], out + "/pixlst.out"))
    total = {}
    for name, times in runs.items():
        user = sum(t[0] for t in times) / rounds
        system = sum(t[1] for t in times) / rounds
        total[name] = user + system
        print("%-6s user %.4f s  sys %.4f s  user+sys %.4f s (mean of %d)" %
              (name, user, system, user + system, rounds))
    print("pixlst / floor_lister (user+sys) = %.3f (goal <= 1.15)" %
          (total["pixlst"] / total["floor"]))


main()
