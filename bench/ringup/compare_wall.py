#!/usr/bin/env python3
"""Whole-run wall time of two ringup programs side by side: imports and exports of the same lists,
runs of the two interleaved (their order swapped every round), medians.

usage: compare_wall.py OLD NEW [--types "P T G Q M S"] [--sizes "1000 100000"] [--repeat 7]
                               [--dir /dev/shm]

An import is one run on the generated list with the benchmark's switches (/k /l:404 /a:1-), into a
folder emptied of what the run before made. An export is the pass measure.py times: every directory
file the import made, each exported by its own run into a list that holds the heading alone.
Prints a table of medians in seconds and NEW's time as a share of OLD's.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import measure  # noqa: E402  (the switches, the lists and the type table, as the benchmark has them)


def timed(args, cwd):
    start = time.perf_counter()
    done = subprocess.run(args, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    spent = time.perf_counter() - start
    if done.returncode != 0:
        raise SystemExit("%s failed in %s: %s" % (" ".join(args), cwd, done.stderr.decode(errors="replace")))
    return spent


def import_once(ringup, code, folder):
    measure.clear(folder)
    return timed(measure.import_args(ringup, code), folder)


def export_pass(ringup, code, folder, files, heading):
    with open(os.path.join(folder, "BACK.TXT"), "w", newline="") as f:
        f.write(heading)
    return sum(timed(measure.export_args(ringup, code, "BACK.TXT", name), folder) for name in files)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--types", default="P T G Q M S")
    parser.add_argument("--sizes", default="1000 100000")
    parser.add_argument("--repeat", type=int, default=7)
    parser.add_argument("--dir", default="/dev/shm")
    opts = parser.parse_args()
    programs = [os.path.realpath(opts.old), os.path.realpath(opts.new)]
    table = measure.type_table(programs[0])
    root = os.path.join(opts.dir, "ringup-compare-%d" % os.getpid())
    os.makedirs(root)
    rows = []
    try:
        for size in [int(s) for s in opts.sizes.split()]:
            list_path = os.path.join(root, "LIST-%d.TXT" % size)
            measure.generate(size, list_path)
            heading = measure.heading_of(list_path)
            for code in opts.types.split():
                folders = [measure.fresh_folder(root, "%s-%d-%d" % (measure.safe(code), size, i), list_path)
                           for i in range(2)]
                times = {("import", 0): [], ("import", 1): [], ("export", 0): [], ("export", 1): []}
                for r in range(opts.repeat):
                    for i in (0, 1) if r % 2 == 0 else (1, 0):
                        times[("import", i)].append(import_once(programs[i], code, folders[i]))
                # Both exports read the same files: those the old program's import made.
                import_once(programs[0], code, folders[0])
                files = measure.directory_files(folders[0], table, code)
                for r in range(opts.repeat):
                    for i in (0, 1) if r % 2 == 0 else (1, 0):
                        times[("export", i)].append(export_pass(programs[i], code, folders[0], files, heading))
                for what in ("import", "export"):
                    old = statistics.median(times[(what, 0)])
                    new = statistics.median(times[(what, 1)])
                    rows.append((code, what, size, old, new))
                    print("%-2s %-6s %9d  old %8.4fs  new %8.4fs  new/old %6.1f%%" % (code, what, size, old, new,
                                                                                       100 * new / old), flush=True)
                for folder in folders:
                    shutil.rmtree(folder)
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
