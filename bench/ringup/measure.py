#!/usr/bin/env python3
"""Whole-process figures of ringup's import and export, side by side with `cat` as the floor.

usage: measure.py RINGUP [--sizes "1000 100000"] [--types "T F G"] [--repeat N] [--keep DIR]

For every size and directory type, in a fresh folder: the generated list imported (the directory
file, its overflow files and their backup chain), then every file produced exported into a list of
its own. The floor is `cat` copying the same input bytes to a file, one process for each of ringup's.
Figures: wall time (the median of --repeat runs) as a ratio to the floor, the peak resident memory
(/usr/bin/time -v, the median of three runs), and instructions per entry counted by callgrind, which
repeats to the instruction where wall time on a shared machine does not. Every process pays a
start-up of its own (the dynamic loader, the C++ library): net/entry leaves it out, measured on a
list without entries, so that lists of different lengths compare.

A directory type whose backup names run out before the list does (one character of the name counts
the backups) is measured at the longest list a run can take, and the note says so.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
GENERATOR = os.path.join(HERE, "make_bbs_list.py")

# Typical switches: dates kept, an own area code with its long-distance prefix, so the area-code
# rules and every field reader take part. The exchange code file lists exchanges the list never uses.
SWITCHES = ["/k", "/l:404", "/a:1-"]
LDAREA = "321\n876\n990\n"

PRODUCTS = {"T": "Telix", "F": "Commo", "G": "GT-Power"}
SUMMARY = re.compile(r"(\d+) entries in (\d+) records for")
EXPORTED = re.compile(r"(\d+) entries out of (\d+) records appended")
NO_BACKUP = "No free backup name"


def generate(entries, path):
    subprocess.run([sys.executable, GENERATOR, str(entries), path], check=True)


def heading_of(list_path):
    """The list's lines up to its format line: what an export appends to."""
    with open(list_path, newline="") as f:
        lines = []
        for line in f:
            lines.append(line)
            if "|#" in line:
                break
    return "".join(lines)


def run(args, cwd):
    done = subprocess.run(args, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    return done.returncode, done.stderr


def wall(args, cwd, stdout_path=None):
    out = open(stdout_path, "ab") if stdout_path else subprocess.DEVNULL
    try:
        start = time.perf_counter()
        status = subprocess.run(args, cwd=cwd, stdout=out, stderr=subprocess.DEVNULL).returncode
        seconds = time.perf_counter() - start
    finally:
        if stdout_path:
            out.close()
    if status != 0:
        sys.exit("failed: %s in %s" % (" ".join(args), cwd))
    return seconds


def peak_kib(args, cwd):
    done = subprocess.run(["/usr/bin/time", "-v"] + args, cwd=cwd, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, text=True)
    found = re.search(r"Maximum resident set size \(kbytes\): (\d+)", done.stderr)
    if done.returncode != 0 or not found:
        sys.exit("failed under /usr/bin/time: %s\n%s" % (" ".join(args), done.stderr[-2000:]))
    return int(found.group(1))


def instructions(args, cwd):
    out = os.path.join(cwd, "callgrind.out.bench")
    done = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out] + args, cwd=cwd,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    found = re.search(r"Collected : (\d+)", done.stderr)
    if done.returncode != 0 or not found:
        sys.exit("failed under callgrind: %s\n%s" % (" ".join(args), done.stderr[-2000:]))
    os.remove(out)
    return int(found.group(1))


def fresh_folder(root, name, list_path):
    folder = os.path.join(root, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    shutil.copyfile(list_path, os.path.join(folder, "LIST.TXT"))
    with open(os.path.join(folder, "LDAREA.404"), "w") as f:
        f.write(LDAREA)
    return folder


class Figures:
    def __init__(self, processes, entries, seconds, floor, kib, instr):
        self.processes, self.entries, self.seconds, self.floor = processes, entries, seconds, floor
        self.kib, self.instr = kib, instr


def median_of(repeat, measure):
    return statistics.median(measure() for _ in range(repeat))


def measure_import(ringup, code, list_path, root, name, repeat):
    """The import run: its figures and the folder holding the files it made; or None and the entries
    written until the run stopped because no backup name was left."""
    args = [ringup, "LIST.TXT", "/o:" + code] + SWITCHES
    folder = fresh_folder(root, name, list_path)
    status, err = run(args, folder)
    if status != 0:
        if NO_BACKUP in err:
            return None, sum(int(m.group(1)) for m in SUMMARY.finditer(err))
        sys.exit("import failed:\n" + err)
    entries = sum(int(m.group(1)) for m in SUMMARY.finditer(err))
    made = sorted(f for f in os.listdir(folder) if f not in ("LIST.TXT", "LDAREA.404"))

    # Every run starts as the first did: with no directory file and no backup in the folder.
    def clear():
        for f in os.listdir(folder):
            if f not in ("LIST.TXT", "LDAREA.404"):
                os.remove(os.path.join(folder, f))

    def once():
        clear()
        return wall(args, folder)

    seconds = median_of(repeat, once)

    def peak_once():
        clear()
        return peak_kib(args, folder)

    kib = median_of(3, peak_once)
    floor = median_of(repeat, lambda: wall(["cat", "LIST.TXT"], folder, os.path.join(folder, "cat.out")))
    clear()
    instr = instructions(args, folder)
    now = sorted(f for f in os.listdir(folder) if f not in ("LIST.TXT", "LDAREA.404"))
    if now != made:
        sys.exit("the import made other files under callgrind: %s" % now)
    return Figures(1, entries, seconds, floor, kib, instr), folder


def measure_export(ringup, code, folder, list_path, repeat):
    """Every directory file of the folder exported, each by its own run, into one fresh list."""
    files = sorted(f for f in os.listdir(folder) if f not in ("LIST.TXT", "LDAREA.404"))
    heading = heading_of(list_path)
    target = os.path.join(folder, "BACK.TXT")

    def runs():
        return [[ringup, "BACK.TXT", "/o:" + code, "/x:" + f.split(".")[0]] + SWITCHES for f in files]

    def all_once(timer):
        with open(target, "w", newline="") as f:
            f.write(heading)
        return sum(timer(args) for args in runs())

    seconds = median_of(repeat, lambda: all_once(lambda args: wall(args, folder)))
    kib = median_of(3, lambda: max(peak_kib(args, folder) for args in runs()))

    def cat_all():
        out = os.path.join(folder, "cat.out")
        if os.path.exists(out):
            os.remove(out)
        return sum(wall(["cat", f], folder, out) for f in files)

    floor = median_of(repeat, cat_all)
    os.remove(os.path.join(folder, "cat.out"))

    with open(target, "w", newline="") as f:
        f.write(heading)
    entries = 0
    instr = 0
    for args in runs():
        instr += instructions(args, folder)
    # The entries appended, counted from the list itself: every line after the heading.
    with open(target, newline="") as f:
        entries = sum(1 for _ in f) - heading.count("\n")
    return Figures(len(files), entries, seconds, floor, kib, instr)


def start_up(ringup, code, root, heading_path):
    """Instructions of a run with nothing to convert: the cost every process pays once."""
    folder = fresh_folder(root, "empty_" + code, heading_path)
    imp = instructions([ringup, "LIST.TXT", "/o:" + code] + SWITCHES, folder)
    file_name = [f for f in os.listdir(folder) if f not in ("LIST.TXT", "LDAREA.404")][0]
    exp = instructions([ringup, "LIST.TXT", "/o:" + code, "/x:" + file_name.split(".")[0]] + SWITCHES, folder)
    return imp, exp


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("ringup")
    parser.add_argument("--sizes", default="1000 100000")
    parser.add_argument("--types", default="T F G")
    parser.add_argument("--repeat", type=int, default=5)
    parser.add_argument("--keep", help="work in this folder and leave it in place")
    opts = parser.parse_args()
    ringup = os.path.abspath(opts.ringup)
    sizes = [int(s) for s in opts.sizes.split()]
    codes = opts.types.split()
    root = opts.keep or tempfile.mkdtemp(prefix="ringup-bench.")
    os.makedirs(root, exist_ok=True)

    try:
        heading_path = os.path.join(root, "heading.txt")
        generate(0, heading_path)
        fixed = {code: start_up(ringup, code, root, heading_path) for code in codes}

        rows = []  # (code, direction, asked size, Figures, note)
        for size in sizes:
            list_path = os.path.join(root, "list_%d.txt" % size)
            generate(size, list_path)
            for code in codes:
                name = "%s_%d" % (code, size)
                imp, made = measure_import(ringup, code, list_path, root, name, opts.repeat)
                note = ""
                if imp is None:
                    # The backup chain has a last name: one entry fewer than the run wrote leaves a
                    # free one for every full file.
                    written = made
                    fitting = written - 1
                    note = "stops after %d entries: no backup name left; measured at %d" % (written, fitting)
                    list_path_fit = os.path.join(root, "list_%d_%s.txt" % (fitting, code))
                    generate(fitting, list_path_fit)
                    imp, made = measure_import(ringup, code, list_path_fit, root, name, opts.repeat)
                    used_list = list_path_fit
                else:
                    used_list = list_path
                exp = measure_export(ringup, code, made, used_list, opts.repeat)
                if exp.entries != imp.entries:
                    sys.exit("%s: %d entries imported, %d exported" % (name, imp.entries, exp.entries))
                rows.append((code, "import", size, imp, note))
                rows.append((code, "export", size, exp, ""))
                if not opts.keep:
                    shutil.rmtree(os.path.join(root, name))
            if not opts.keep:
                os.remove(list_path)
        report(rows, fixed, sizes)
    finally:
        if not opts.keep:
            shutil.rmtree(root, ignore_errors=True)


def per_entry(f, fixed_one):
    return f.instr / f.entries, (f.instr - f.processes * fixed_one) / f.entries


def report(rows, fixed, sizes):
    print("Start-up of one process (a list without entries): " +
          ", ".join("%s import %s, export %s instructions" % (PRODUCTS[c], format(i, ","), format(e, ","))
                    for c, (i, e) in fixed.items()))
    print()
    print("%-9s %-7s %8s %6s %9s %9s %7s %10s %12s %12s" % (
        "type", "run", "entries", "procs", "wall", "cat", "ratio", "peak KiB", "instr/entry", "net/entry"))
    for code, direction, size, f, note in rows:
        raw, net = per_entry(f, fixed[code][0 if direction == "import" else 1])
        print("%-9s %-7s %8d %6d %8.4fs %8.4fs %7.1f %10d %12.0f %12.0f" % (
            PRODUCTS[code], direction, f.entries, f.processes, f.seconds, f.floor,
            f.seconds / f.floor if f.floor > 0 else float("nan"), f.kib, raw, net))
        if note:
            print("%-9s   (%s)" % ("", note))

    if len(sizes) < 2:
        return
    small, large = sizes[0], sizes[-1]
    print()
    print("Targets (net/entry: instructions per entry less the start-up of each process):")
    by = {(c, d, s): (f, fixed[c][0 if d == "import" else 1]) for c, d, s, f, _ in rows}
    for code in dict.fromkeys(c for c, _, _, _, _ in rows):
        for direction in ("import", "export"):
            fs, fixs = by[(code, direction, small)]
            fl, fixl = by[(code, direction, large)]
            net_s, net_l = per_entry(fs, fixs)[1], per_entry(fl, fixl)[1]
            change = (net_l - net_s) / net_s * 100
            # Memory that grew with the list would show as bytes for each entry added; the pages a
            # longer run touches once more are a few KiB, whatever the length.
            grow = fl.kib - fs.kib
            per_added = grow * 1024 / (fl.entries - fs.entries)
            print("  %-8s %s: per entry %.0f at %d, %.0f at %d (%+.1f%%, %s); peak %d KiB, %d KiB (%+d KiB,"
                  " %.1f bytes per added entry, %s); under 2,000 instructions: %s" % (
                      PRODUCTS[code], direction, net_s, fs.entries, net_l, fl.entries, change,
                      "same within 10%" if abs(change) <= 10 else "MISSED",
                      fs.kib, fl.kib, grow, per_added, "flat" if grow <= fs.kib * 0.10 else "GROWS",
                      "yes" if max(net_s, net_l) < 2000 else "MISSED"))


if __name__ == "__main__":
    main()
