#!/usr/bin/env python3
"""Runs commands side by side, interleaved, and prints the median wall time and the peak memory of each.

usage: measure.py REPEAT NAME[@RUNS]=COMMAND... (each COMMAND split at blanks, no shell)
Prints one line per command: NAME SECONDS PEAK_KIB. Standard output of the commands goes to /dev/null.
A command with @RUNS runs only in the first RUNS rounds (for the slow ones).
The peak comes from one more run under GNU time when there is one, else from the child's VmHWM
polled in /proc: a child's own rusage would count the size of the Python process it was forked from.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time


def run(argv):
    child = subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if child.returncode != 0:
        sys.exit("%s failed with status %d" % (argv[0], child.returncode))


def wall(argv):
    start = time.perf_counter()
    run(argv)
    return time.perf_counter() - start


def peak_kib(argv):
    if os.access("/usr/bin/time", os.X_OK):
        with tempfile.NamedTemporaryFile("r") as out:
            run(["/usr/bin/time", "-f", "%M", "-o", out.name] + argv)
            return int(out.read().split()[-1])
    child = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    peak = 0
    while child.poll() is None:
        try:
            with open("/proc/%d/status" % child.pid) as status:
                for line in status:
                    if line.startswith("VmHWM:"):
                        peak = max(peak, int(line.split()[1]))
        except OSError:
            pass
        time.sleep(0.001)
    return peak


def main():
    repeat = int(sys.argv[1])
    commands = []
    for arg in sys.argv[2:]:
        name, command = arg.split("=", 1)
        runs = repeat
        if "@" in name:
            name, runs = name.split("@")
            runs = min(repeat, int(runs))
        commands.append((name, runs, command.split()))
    walls = {name: [] for name, _, _ in commands}
    for round in range(repeat):
        for name, runs, argv in commands:
            if round < runs:
                walls[name].append(wall(argv))
    for name, _, argv in commands:
        print(name, "%.4f" % statistics.median(walls[name]), peak_kib(argv))


if __name__ == "__main__":
    main()
