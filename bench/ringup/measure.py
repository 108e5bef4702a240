#!/usr/bin/env python3
"""Whole-process figures of ringup's import and export, side by side with the floor of the same work.

usage: measure.py RINGUP [options]        (run_bench.sh builds RINGUP and passes the options on)

Sections (--sections, all by default):
  wall      wall time against the floor, on a tmpfs folder and on a disk-backed one: for every size and
            type the generated list imported (the directory file, its overflow files and backups), then
            every file made exported, each by its own run, into one list. Each figure is the median of
            --repeat pairs (--large-repeat from 1,000,000 entries), a pair being one program run and
            one floor run right after each other.
            Floor of an import: `cat` of the list, plus the same bytes written into the same number of
            files, each flushed to disk once, then the folder flushed once.
            Floor of an export: for every file, `cat` of the file (one process per file, as the
            program), plus the bytes that file added appended to one list and flushed once.
            A figure takes as many pairs as --budget seconds hold, one at least; an export pass that
            outlasts the budget stops there, and its ratio over the files done is a lower bound.
  instr     instructions per entry counted by callgrind, which repeats to the instruction where wall
            time on a shared machine does not, for the import and the export of every type at
            --instr-sizes. Net of the start-up every process pays once (a run on a list without
            entries). The import is the whole run; the export is counted for the largest file the
            import made (a full one), once into a new list and once appended to the full list.
            --jobs runs at a time; a run that outlasts --instr-timeout seconds counts as failed. Then
            the profiles of the --annotate worst types: the self cost by function, less that of the
            run without entries, per entry.
  syscalls  system calls per 1,000 entries (strace -c -f) of the import and of every export at
            --syscall-size, against the least a run needs.
  memory    the peak resident memory (GNU time, the median of three runs) at 1,000 entries and at
            every --sizes, for the import and for the export of the largest file into the full list.
"""
import argparse
import concurrent.futures
import math
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
GENERATOR = os.path.join(HERE, "make_bbs_list.py")

# Typical switches: dates kept, an own area code with its long-distance prefix, so the area-code
# rules and every field reader take part. The exchange code file lists exchanges the list never uses.
SWITCHES = ["/k", "/l:404", "/a:1-"]
LDAREA = "321\n876\n990\n"
INPUTS = ("LIST.TXT", "LDAREA.404")

SUMMARY = re.compile(r"(\d+) entries in (\d+) records for")
EXPORTED = re.compile(r"(\d+) entries out of (\d+) records appended")
BLOCK = 65536

# Targets of the figures.
WALL_RATIO = 2.0
INSTR_PER_ENTRY = 1000
INSTR_SPREAD = 0.05
SYSCALL_FACTOR = 2.0
MEMORY_GROWTH = 0.10


class RunFailed(Exception):
    pass


def progress(text):
    print(text, file=sys.stderr, flush=True)


# ---------------------------------------------------------------------------------------------------
# The program's type table


def type_table(ringup):
    """Code -> (product, the first file name a run makes), read from the help screen."""
    done = subprocess.run([ringup, "--help"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    table = {}
    row = re.compile(r"^  (\S)  (\S.*?)\s{2,}(\S+)(?: and \S+)?$")
    in_table = False
    for line in done.stdout.splitlines():
        if line.startswith("Directory types"):
            in_table = True
            continue
        if in_table:
            found = row.match(line)
            if not found:
                if table:
                    break
                continue
            table[found.group(1)] = (found.group(2).strip(), found.group(3))
    if not table:
        sys.exit("ringup --help lists no directory types")
    return table


def product(table, code):
    return table[code][0]


def extension(table, code):
    return os.path.splitext(table[code][1])[1].upper()


# ---------------------------------------------------------------------------------------------------
# Folders and runs


def fs_type(path):
    done = subprocess.run(["stat", "-f", "-c", "%T", path], stdout=subprocess.PIPE, text=True)
    return done.stdout.strip() if done.returncode == 0 else "unknown"


def is_tmpfs(path):
    return fs_type(path) in ("tmpfs", "ramfs")


def default_disk_dir():
    tmp = os.environ.get("TMPDIR")
    if tmp and os.path.isdir(tmp) and not is_tmpfs(tmp):
        return tmp
    build = os.path.join(REPO, "build-bench")
    os.makedirs(build, exist_ok=True)
    return build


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


def fresh_folder(root, name, list_path, link=False):
    folder = os.path.join(root, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    if link:
        os.link(list_path, os.path.join(folder, "LIST.TXT"))
    else:
        shutil.copyfile(list_path, os.path.join(folder, "LIST.TXT"))
    with open(os.path.join(folder, "LDAREA.404"), "w") as f:
        f.write(LDAREA)
    return folder


def products(folder, skip=()):
    return sorted(f for f in os.listdir(folder) if f not in INPUTS and f not in skip)


def clear(folder, keep=()):
    for f in os.listdir(folder):
        if f not in INPUTS and f not in keep:
            os.remove(os.path.join(folder, f))


def settle(folder, disk):
    """Before a timed run on a disk: what earlier runs left unwritten goes out first."""
    if disk:
        subprocess.run(["sync", "-f", folder], check=False)


def import_args(ringup, code, list_name="LIST.TXT"):
    return [ringup, list_name, "/o:" + code] + SWITCHES


def export_args(ringup, code, list_name, file_name):
    return [ringup, list_name, "/o:" + code, "/x:" + os.path.splitext(file_name)[0]] + SWITCHES


def last_line(text):
    lines = [l.strip() for l in text.splitlines() if l.strip() and not l.startswith("==")]
    return lines[-1] if lines else "(no message)"


def run(args, cwd, what):
    done = subprocess.run(args, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                          errors="replace")
    if done.returncode != 0:
        raise RunFailed("%s: status %d, %s" % (what, done.returncode, last_line(done.stderr)))
    return done.stderr


def wall(args, cwd, what, stdout=subprocess.DEVNULL):
    start = time.perf_counter()
    done = subprocess.run(args, cwd=cwd, stdout=stdout, stderr=subprocess.PIPE)
    seconds = time.perf_counter() - start
    if done.returncode != 0:
        raise RunFailed("%s: status %d, %s" % (what, done.returncode,
                                              last_line(done.stderr.decode(errors="replace"))))
    return seconds


def directory_files(folder, table, code):
    """The directory files an import made (for Telemate the .FON files; each takes its .MEM along)."""
    ext = extension(table, code)
    return [f for f in products(folder) if os.path.splitext(f)[1].upper() == ext]


def largest(folder, files):
    """A full directory file, whatever the last one of a run holds."""
    return sorted(files, key=lambda f: (-os.path.getsize(os.path.join(folder, f)), f))[0]


# ---------------------------------------------------------------------------------------------------
# The floor


def write_all(fd, data):
    view = memoryview(data)
    done = 0
    while done < len(data):
        done += os.write(fd, view[done:done + BLOCK])


def floor_files(folder, contents):
    """The same bytes written into as many new files, each flushed once, and the folder flushed once."""
    start = time.perf_counter()
    for i, data in enumerate(contents):
        fd = os.open(os.path.join(folder, "FLOOR%06d.TMP" % i), os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o644)
        write_all(fd, data)
        os.fsync(fd)
        os.close(fd)
    fd = os.open(folder, os.O_RDONLY | os.O_DIRECTORY)
    os.fsync(fd)
    os.close(fd)
    return time.perf_counter() - start


def floor_append(list_path, data):
    start = time.perf_counter()
    fd = os.open(list_path, os.O_WRONLY | os.O_APPEND)
    write_all(fd, data)
    os.fsync(fd)
    os.close(fd)
    return time.perf_counter() - start


def cat(folder, name):
    return wall(["cat", name], folder, "cat " + name)


# ---------------------------------------------------------------------------------------------------
# Wall time


class Wall:
    def __init__(self, entries, processes, files, progs, reads, writes):
        self.entries, self.processes, self.files = entries, processes, files
        self.prog = statistics.median(progs)
        floors = [r + w for r, w in zip(reads, writes)]
        self.floor = statistics.median(floors)
        self.read, self.write = statistics.median(reads), statistics.median(writes)
        self.ratio = statistics.median(p / f for p, f in zip(progs, floors))
        self.pairs = len(progs)
        self.partial = False


def repeats_for(size, opts):
    return opts.large_repeat if size >= 1000000 else opts.repeat


def wall_import(ringup, code, list_path, root, name, repeat, disk, budget):
    """Pairs of an import and its floor, as many as the budget of seconds holds (one at least); leaves
    the folder holding the import's files."""
    args = import_args(ringup, code)
    folder = fresh_folder(root, name, list_path)
    entries = sum(int(m.group(1)) for m in SUMMARY.finditer(run(args, folder, "import")))
    made = products(folder)
    contents = []
    for f in made:
        with open(os.path.join(folder, f), "rb") as fh:
            contents.append(fh.read())
    progs, reads, writes = [], [], []
    began = time.perf_counter()
    def another():
        spent = time.perf_counter() - began
        return not progs or (len(progs) < repeat and spent / len(progs) * (len(progs) + 1) <= budget)

    while another():
        clear(folder)
        settle(folder, disk)
        reads.append(cat(folder, "LIST.TXT"))
        writes.append(floor_files(folder, contents))
        clear(folder)
        settle(folder, disk)
        progs.append(wall(args, folder, "import"))
    if products(folder) != made:
        raise RunFailed("import: a run made other files than the first")
    return Wall(entries, 1, len(made), progs, reads, writes), folder


def wall_export(ringup, code, table, folder, heading, repeat, disk, budget):
    """Pairs of the exports of every file and their floor, as many as the budget of seconds holds (one at
    least). A first pass that outlasts the budget stops there: its ratio over the files done so far is
    a lower bound, as each export appends to a longer list than the one before."""
    files = directory_files(folder, table, code)
    target = os.path.join(folder, "BACK.TXT")
    floor_list = os.path.join(folder, "FLOOR.TXT")
    runs = [export_args(ringup, code, "BACK.TXT", f) for f in files]

    def reset(path):
        with open(path, "w", newline="") as f:
            f.write(heading)

    # The first pass also learns what each run adds to the list, so that the floor appends the same bytes.
    began = time.perf_counter()
    reset(target)
    settle(folder, disk)
    appended = []
    first = 0.0
    before = len(heading.encode())
    with open(target, "rb") as fh:
        for args in runs:
            first += wall(args, folder, "export")
            fh.seek(before)
            chunk = fh.read()
            appended.append(chunk)
            before += len(chunk)
            if time.perf_counter() - began > budget:
                break
    with open(target, newline="") as f:
        entries = sum(1 for _ in f) - heading.count("\n")
    done = len(appended)

    progs, reads, writes = [first], [], []

    def floor_pass():
        reset(floor_list)
        settle(folder, disk)
        read = write = 0.0
        for f, chunk in zip(files, appended):
            read += cat(folder, f)
            write += floor_append(floor_list, chunk)
        reads.append(read)
        writes.append(write)

    floor_pass()
    pair = time.perf_counter() - began
    while done == len(runs) and len(progs) < repeat and time.perf_counter() - began + pair <= budget:
        reset(target)
        settle(folder, disk)
        progs.append(sum(wall(args, folder, "export") for args in runs))
        floor_pass()
    os.remove(floor_list)
    figure = Wall(entries, done, len(files), progs, reads, writes)
    figure.partial = done < len(runs)
    return figure


def section_wall(ringup, table, lists, roots, opts):
    rows = []  # (place, code, size, direction, Wall or failure text)
    for place, root in roots:
        disk = place != "tmpfs"
        for size in opts.sizes:
            for code in opts.types:
                name = "wall_%s_%d" % (code, size)
                repeat = repeats_for(size, opts)
                progress("wall time: %s %s %d entries, %d pairs" % (place, product(table, code), size, repeat))
                folder = None
                try:
                    imp, folder = wall_import(ringup, code, lists[size], root, name, repeat, disk, opts.budget)
                    rows.append((place, code, size, "import", imp))
                except RunFailed as e:
                    rows.append((place, code, size, "import", str(e)))
                    rows.append((place, code, size, "export", "not run: the import failed"))
                if folder:
                    try:
                        exp = wall_export(ringup, code, table, folder, heading_of(lists[size]), repeat, disk,
                                          opts.budget)
                        if exp.entries != imp.entries and not exp.partial:
                            raise RunFailed("%d entries imported, %d exported" % (imp.entries, exp.entries))
                        rows.append((place, code, size, "export", exp))
                    except RunFailed as e:
                        rows.append((place, code, size, "export", str(e)))
                if folder and not opts.keep:
                    shutil.rmtree(folder)
    return rows


def report_wall(rows, table, roots, budget):
    print("== Wall time against the floor (median of the pairs; ratio = program / floor) ==")
    for place, root in roots:
        print("%s: %s (%s)" % (place, root, fs_type(root)))
    print("Floor = cat (of the list, or of each directory file) + writes (flushed to disk as the program does).")
    print("%-6s %-16s %-7s %8s %6s %6s %10s %10s %10s %10s %7s %5s" % (
        "folder", "type", "run", "entries", "procs", "files", "program", "floor", "cat", "writes", "ratio",
        "pairs"))
    for place, code, size, direction, w in rows:
        if isinstance(w, str):
            print("%-6s %-16s %-7s %8d   FAILED: %s" % (place, product(table, code), direction, size, w))
            continue
        print("%-6s %-16s %-7s %8d %6d %6d %9.4fs %9.4fs %9.4fs %9.4fs %7.2f %5d" % (
            place, product(table, code), direction, w.entries, w.processes, w.files, w.prog, w.floor,
            w.read, w.write, w.ratio, w.pairs))
        if w.partial:
            print("%-6s   (stopped at the budget of %d s after %d of %d files, %d entries of %d: the ratio is a"
                  " lower bound)" % ("", budget, w.processes, w.files, w.entries, size))
    print()


# ---------------------------------------------------------------------------------------------------
# Instructions


CALLGRIND_LIMIT = [90]  # seconds a run may take under callgrind (--instr-timeout)


def callgrind(args, cwd, out, what):
    try:
        done = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out] + args, cwd=cwd,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, errors="replace",
                              timeout=CALLGRIND_LIMIT[0])
    except subprocess.TimeoutExpired:
        raise RunFailed("%s stopped after %d s under callgrind (--instr-timeout)" % (what, CALLGRIND_LIMIT[0]))
    found = re.search(r"Collected : (\d+)", done.stderr)
    if done.returncode != 0 or not found:
        raise RunFailed("%s under callgrind: status %d, %s" % (what, done.returncode, last_line(done.stderr)))
    return int(found.group(1)), done.stderr


def safe(code):
    return {"+": "plus"}.get(code, code)


def start_up(ringup, code, table, root, heading_path, cg_dir):
    """Instructions of runs with nothing to convert: the cost every process pays once."""
    folder = fresh_folder(root, "empty_" + safe(code), heading_path)
    try:
        imp, _ = callgrind(import_args(ringup, code), folder, os.path.join(cg_dir, "empty.%s.import" % safe(code)),
                           "import of an empty list")
        first = directory_files(folder, table, code)[0]
        exp, _ = callgrind(export_args(ringup, code, "LIST.TXT", first), folder,
                           os.path.join(cg_dir, "empty.%s.export" % safe(code)), "export of an empty file")
        return imp, exp
    finally:
        shutil.rmtree(folder, ignore_errors=True)


class Instr:
    def __init__(self, import_entries, import_instr, files, exports):
        self.import_entries, self.import_instr, self.files = import_entries, import_instr, files
        self.exports = exports  # [(file, entries, instructions, into)]


def instr_task(ringup, code, size, table, list_path, root, cg_dir):
    folder = fresh_folder(root, "instr_%s_%d" % (safe(code), size), list_path, link=True)
    try:
        instr, err = callgrind(import_args(ringup, code), folder,
                               os.path.join(cg_dir, "%s.%d.import" % (safe(code), size)), "import")
        entries = sum(int(m.group(1)) for m in SUMMARY.finditer(err))
        if entries == 0:
            raise RunFailed("the import wrote no entry")
        files = directory_files(folder, table, code)
        first = second = largest(folder, files)
        with open(os.path.join(folder, "NEW.TXT"), "w", newline="") as f:
            f.write(heading_of(list_path))
        shutil.copyfile(list_path, os.path.join(folder, "FULL.TXT"))
        exports = []
        for n, (name, into) in enumerate(((first, "NEW.TXT"), (second, "FULL.TXT"))):
            e_instr, e_err = callgrind(export_args(ringup, code, into, name), folder,
                                       os.path.join(cg_dir, "%s.%d.export%d" % (safe(code), size, n)), "export")
            e_entries = sum(int(m.group(1)) for m in EXPORTED.finditer(e_err))
            if e_entries == 0:
                raise RunFailed("the export of %s appended no entry" % name)
            exports.append((name, e_entries, e_instr, into))
        return Instr(entries, instr, len(files), exports)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def section_instr(ringup, table, lists, root, cg_dir, heading_path, opts):
    codes = opts.instr_types
    results = {}
    fixed = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=opts.jobs) as pool:
        ups = {pool.submit(start_up, ringup, c, table, root, heading_path, cg_dir): c for c in codes}
        # The largest first, so that the pool ends on short tasks.
        tasks = {pool.submit(instr_task, ringup, c, s, table, lists[s], root, cg_dir): (c, s)
                 for s in sorted(opts.instr_sizes, reverse=True) for c in codes}
        for fut in concurrent.futures.as_completed(list(ups) + list(tasks)):
            if fut in ups:
                try:
                    fixed[ups[fut]] = fut.result()
                except RunFailed as e:
                    fixed[ups[fut]] = str(e)
            else:
                code, size = tasks[fut]
                try:
                    results[(code, size)] = fut.result()
                except RunFailed as e:
                    results[(code, size)] = str(e)
                progress("instructions: %s at %d done" % (product(table, code), size))
    return fixed, results


def instr_figures(fixed, results, code, size):
    """Net instructions per entry: the import, each export, and the worse export."""
    r = results.get((code, size))
    f = fixed.get(code)
    if isinstance(r, str) or isinstance(f, str) or r is None or f is None:
        return None
    imp = (r.import_instr - f[0]) / r.import_entries
    exps = [(instr - f[1]) / entries for _, entries, instr, _ in r.exports]
    return imp, exps, max(exps)


def report_instr(fixed, results, table, opts):
    print("== Instructions per entry (callgrind, net of one process's start-up) ==")
    print("Import: the whole run. Export: the largest file the import made, once into a new list and once")
    print("appended to the full list (every entry of the size already in it).")
    print("Start-up of one process (a list without entries):")
    for code in opts.instr_types:
        f = fixed.get(code)
        if isinstance(f, str):
            print("  %-24s FAILED: %s" % (product(table, code), f))
        else:
            print("  %-24s import %s, export %s" % (product(table, code), format(f[0], ","), format(f[1], ",")))
    print("%-24s %9s %6s %10s %10s %11s %11s" % (
        "type", "entries", "files", "import", "export new", "export full", "raw import"))
    for code in opts.instr_types:
        for size in opts.instr_sizes:
            r = results.get((code, size))
            if isinstance(r, str):
                print("%-24s %9d   FAILED: %s" % (product(table, code), size, r))
                continue
            fig = instr_figures(fixed, results, code, size)
            if fig is None:
                print("%-24s %9d   no figure: the start-up run failed" % (product(table, code), size))
                continue
            imp, exps, _ = fig
            print("%-24s %9d %6d %10.0f %10.0f %11.0f %11.0f" % (
                product(table, code), r.import_entries, r.files, imp, exps[0], exps[1],
                r.import_instr / r.import_entries))
    print()


def spread(values):
    return (max(values) - min(values)) / min(values) if min(values) > 0 else float("inf")


def worst_types(fixed, results, opts, count):
    """The types whose worse net figure (import or export) is highest, each at the largest size it has."""
    scored = []
    for code in opts.instr_types:
        for size in sorted(opts.instr_sizes, reverse=True):
            fig = instr_figures(fixed, results, code, size)
            if fig is not None:
                scored.append((max(fig[0], fig[2]), code, size))
                break
    return sorted(scored, reverse=True)[:count]


ANNOTATED = re.compile(r"^\s*([\d,]+) \(\s*[\d.]+%\)\s+(.*)$")


def short_function(text):
    """file:function with the folders, the parameter lists and the binary left out."""
    text = re.sub(r" \[[^\]]*\]$", "", text).replace("(anonymous namespace)", "{anon}")
    text = text.replace("std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >",
                        "std::string")
    where, _, function = text.partition(":")
    cut = function.find("(")
    return "%s: %s" % (os.path.basename(where), function[:cut] if cut > 0 else function)


def self_costs(out):
    """Instructions by function (self cost), each function once, from a callgrind profile."""
    done = subprocess.run(["callgrind_annotate", "--inclusive=no", "--threshold=100", "--auto=no", out],
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, errors="replace")
    costs = {}
    for line in done.stdout.splitlines():
        found = ANNOTATED.match(line)
        if found and "PROGRAM TOTALS" not in line:
            name = short_function(found.group(2))
            costs[name] = costs.get(name, 0) + int(found.group(1).replace(",", ""))
    return costs


def report_profiles(fixed, results, table, cg_dir, opts):
    worst = worst_types(fixed, results, opts, opts.annotate)
    if not worst or not shutil.which("callgrind_annotate"):
        return
    print("== Where the instructions go: the %d worst types, at the largest size measured ==" % len(worst))
    print("callgrind_annotate's self cost by function, less that of the run without entries, per entry.")
    for _, code, size in worst:
        r = results[(code, size)]
        _, exps, _ = instr_figures(fixed, results, code, size)
        worse = exps.index(max(exps))
        for direction, entries in (("import", r.import_entries), ("export", r.exports[worse][1])):
            run_out = os.path.join(cg_dir, "%s.%d.%s" % (safe(code), size,
                                                         "import" if direction == "import" else "export%d" % worse))
            empty = self_costs(os.path.join(cg_dir, "empty.%s.%s" % (safe(code), direction)))
            net = {k: v - empty.get(k, 0) for k, v in self_costs(run_out).items()}
            total = sum(v for v in net.values() if v > 0)
            what = "whole import" if direction == "import" else "export of %s into %s" % r.exports[worse][::3]
            print("%s %s (%s, %d entries): %.0f per entry" % (
                product(table, code), direction, what, entries, total / entries))
            for name, v in sorted(net.items(), key=lambda kv: -kv[1])[:opts.annotate_lines]:
                print("  %8.1f %5.1f%%  %s" % (v / entries, v * 100.0 / total, name))
        print()


# ---------------------------------------------------------------------------------------------------
# System calls


def strace_counts(args, cwd, out, what):
    """System calls of one process (and any it starts), by name."""
    done = subprocess.run(["strace", "-c", "-f", "-o", out] + args, cwd=cwd, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, text=True, errors="replace")
    if done.returncode != 0:
        raise RunFailed("%s under strace: status %d, %s" % (what, done.returncode, last_line(done.stderr)))
    counts = {}
    row = re.compile(r"^\s*[\d.]+\s+[\d.]+\s+\d+\s+(\d+)\s+(?:\d+\s+)?(\w+)\s*$")
    with open(out) as f:
        for line in f:
            found = row.match(line)
            if found and found.group(2) != "total":
                counts[found.group(2)] = counts.get(found.group(2), 0) + int(found.group(1))
    os.remove(out)
    return counts, done.stderr


def add_counts(total, counts):
    for k, v in counts.items():
        total[k] = total.get(k, 0) + v


class Calls:
    def __init__(self, entries, processes, counts, least):
        self.entries, self.processes, self.counts, self.least = entries, processes, counts, least


# Every run also reads the exchange code file that /l:404 names (open, read, close) and writes its
# messages to standard error (one write).
PER_RUN = 4


def blocks(n):
    return (n + BLOCK - 1) // BLOCK


def section_syscalls(ringup, table, list_path, root, opts):
    folder0 = os.path.join(root, "syscalls_version")
    os.makedirs(folder0, exist_ok=True)
    start, _ = strace_counts([ringup, "--version"], folder0, os.path.join(folder0, "st"), "ringup --version")
    shutil.rmtree(folder0)
    rows = []
    for code in opts.syscall_types:
        progress("system calls: %s at %d" % (product(table, code), opts.syscall_size))
        folder = fresh_folder(root, "syscalls_" + safe(code), list_path)
        try:
            counts, err = strace_counts(import_args(ringup, code), folder, os.path.join(root, "st.out"), "import")
            entries = sum(int(m.group(1)) for m in SUMMARY.finditer(err))
            files = products(folder)
            least = blocks(os.path.getsize(list_path)) + sum(
                blocks(os.path.getsize(os.path.join(folder, f))) for f in files) + 5 * len(files) + 1 + PER_RUN + 2
            rows.append((code, "import", Calls(entries, 1, counts, least)))

            heading = heading_of(list_path)
            target = os.path.join(folder, "BACK.TXT")
            with open(target, "w", newline="") as f:
                f.write(heading)
            total = {}
            least = 0
            dir_files = directory_files(folder, table, code)
            for name in dir_files:
                size_before = os.path.getsize(target)
                counts, _ = strace_counts(export_args(ringup, code, "BACK.TXT", name), folder,
                                          os.path.join(root, "st.out"), "export")
                add_counts(total, counts)
                added = os.path.getsize(target) - size_before
                # The file read, the added lines written; the file opened and closed, the list opened,
                # its format line read, the list closed and flushed once.
                least += blocks(os.path.getsize(os.path.join(folder, name))) + blocks(added) + 6 + PER_RUN
            with open(target, newline="") as f:
                exported = sum(1 for _ in f) - heading.count("\n")
            rows.append((code, "export", Calls(exported, len(dir_files), total, least)))
        except RunFailed as e:
            rows.append((code, "import/export", str(e)))
        finally:
            if not opts.keep:
                shutil.rmtree(folder, ignore_errors=True)
    return start, rows


def syscall_figures(c, start):
    raw = sum(c.counts.values())
    net = raw - c.processes * sum(start.values())
    per = 1000.0 / c.entries
    return raw * per, net * per, c.least * per


def report_syscalls(start, rows, table, opts):
    print("== System calls per 1,000 entries at %d entries (strace -c -f) ==" % opts.syscall_size)
    print("Start-up of one process (ringup --version): %d calls; net = less that for every process." %
          sum(start.values()))
    print("Least: 64 KiB reads of the input and 64 KiB writes of the bytes written; an import adds for every")
    print("file one open, one close, two renames and one flush, and one flush of the folder; an export adds for")
    print("every file the open and close of the file and the open, close and flush of the list. Every run adds")
    print("the open and close of the list, the open, read and close of the exchange code file and one write of")
    print("its messages.")
    print("%-24s %-7s %8s %6s %10s %10s %10s %7s  %s" % (
        "type", "run", "entries", "procs", "raw/1000", "net/1000", "least", "net/lst", "most frequent (all processes)"))
    for code, direction, c in rows:
        if isinstance(c, str):
            print("%-24s %-7s   FAILED: %s" % (product(table, code), direction, c))
            continue
        raw, net, least = syscall_figures(c, start)
        top = sorted(c.counts.items(), key=lambda kv: -kv[1])[:6]
        print("%-24s %-7s %8d %6d %10.1f %10.1f %10.1f %7.2f  %s" % (
            product(table, code), direction, c.entries, c.processes, raw, net, least, net / least,
            ", ".join("%s %d" % kv for kv in top)))
    print()


# ---------------------------------------------------------------------------------------------------
# Memory


def peak_kib(args, cwd, what):
    done = subprocess.run(["/usr/bin/time", "-v"] + args, cwd=cwd, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, text=True, errors="replace")
    found = re.search(r"Maximum resident set size \(kbytes\): (\d+)", done.stderr)
    if done.returncode != 0 or not found:
        raise RunFailed("%s under GNU time: status %d, %s" % (what, done.returncode, last_line(done.stderr)))
    return int(found.group(1))


def section_memory(ringup, table, lists, root, opts):
    rows = {}  # (code, size) -> (import KiB, export KiB) or failure text
    for size in opts.memory_sizes:
        for code in opts.types:
            progress("memory: %s at %d" % (product(table, code), size))
            folder = fresh_folder(root, "memory_%s_%d" % (safe(code), size), lists[size])
            try:
                args = import_args(ringup, code)

                def once():
                    clear(folder)
                    return peak_kib(args, folder, "import")

                imp = statistics.median(once() for _ in range(3))
                made = len(products(folder))
                name = largest(folder, directory_files(folder, table, code))
                shutil.copyfile(lists[size], os.path.join(folder, "FULL.TXT"))
                exp = statistics.median(
                    peak_kib(export_args(ringup, code, "FULL.TXT", name), folder, "export") for _ in range(3))
                rows[(code, size)] = (imp, exp, made)
            except RunFailed as e:
                rows[(code, size)] = str(e)
            finally:
                shutil.rmtree(folder, ignore_errors=True)
    return rows


def report_memory(rows, table, opts):
    print("== Peak resident memory (KiB, median of three runs; export: the largest file into the full list) ==")
    print("%-24s %-7s " % ("type", "run") + " ".join("%10d" % s for s in opts.memory_sizes))
    for code in opts.types:
        for n, direction in enumerate(("import", "export")):
            cells = []
            for size in opts.memory_sizes:
                r = rows.get((code, size))
                cells.append("%10s" % ("FAILED" if isinstance(r, str) or r is None else r[n]))
            print("%-24s %-7s " % (product(table, code), direction) + " ".join(cells))
    for key, r in rows.items():
        if isinstance(r, str):
            print("  %s at %d: %s" % (product(table, key[0]), key[1], r))
    print()


# ---------------------------------------------------------------------------------------------------
# Targets


def report_targets(table, opts, wall_rows, instr, syscalls, memory):
    print("== Targets ==")
    lines = []

    def verdict(ok):
        return "not known (a part only)" if ok is None else "met" if ok else "MISSED"

    if wall_rows is not None:
        lines.append("Wall time within %.0f times the floor (import and export, every size, every folder):"
                     % WALL_RATIO)
        for place in dict.fromkeys(r[0] for r in wall_rows):
            for code in opts.types:
                for direction in ("import", "export"):
                    cells = []
                    missed = unknown = False
                    for p, c, sz, d, w in wall_rows:
                        if (p, c, d) != (place, code, direction):
                            continue
                        if isinstance(w, str):
                            cells.append("%d FAILED" % sz)
                            missed = True
                        elif w.partial:
                            cells.append("%.2f+ at %d (part)" % (w.ratio, sz))
                            missed = missed or w.ratio > WALL_RATIO
                            unknown = unknown or w.ratio <= WALL_RATIO
                        else:
                            cells.append("%.2f at %d" % (w.ratio, sz))
                            missed = missed or w.ratio > WALL_RATIO
                    ok = False if missed else None if unknown else True
                    lines.append("  %-6s %-24s %-7s %-40s %s" % (
                        place, product(table, code), direction, ", ".join(cells), verdict(ok)))

    if instr is not None:
        fixed, results = instr
        lines.append("Net instructions per entry under %d and within %.0f%% across %s entries:"
                     % (INSTR_PER_ENTRY, INSTR_SPREAD * 100, ", ".join(str(s) for s in opts.instr_sizes)))
        met = 0
        for code in opts.instr_types:
            figs = [instr_figures(fixed, results, code, s) for s in opts.instr_sizes]
            if any(f is None for f in figs):
                lines.append("  %-24s FAILED (see above)" % product(table, code))
                continue
            parts = []
            all_ok = True
            for n, direction in enumerate(("import", "export")):
                values = [f[0] if n == 0 else f[2] for f in figs]
                under = max(values) < INSTR_PER_ENTRY
                flat = spread(values) <= INSTR_SPREAD or len(values) < 2
                all_ok = all_ok and under and flat
                parts.append("%s %s (spread %.1f%%%s%s)" % (
                    direction, "/".join("%.0f" % v for v in values), spread(values) * 100,
                    "" if under else ", over %d" % INSTR_PER_ENTRY, "" if flat else ", not flat"))
            met += all_ok
            lines.append("  %-24s %-70s %s" % (product(table, code), "; ".join(parts), verdict(all_ok)))
        lines.append("  %d of %d types met both" % (met, len(opts.instr_types)))

    if syscalls is not None:
        start, rows = syscalls
        lines.append("System calls (net of start-up) within %.0f times the least:" % SYSCALL_FACTOR)
        for code, direction, c in rows:
            if isinstance(c, str):
                lines.append("  %-24s %-7s FAILED" % (product(table, code), direction))
                continue
            raw, net, least = syscall_figures(c, start)
            lines.append("  %-24s %-7s %.1f per 1,000 entries, least %.1f: %.2f times (raw %.2f)   %s" % (
                product(table, code), direction, net, least, net / least, raw / least,
                verdict(net <= SYSCALL_FACTOR * least)))

    if memory is not None:
        # The two largest sizes: below some 100,000 entries a run does not yet fill its buffers, so the
        # step up from the smallest list is pages touched once, not growth.
        small, large = sorted(opts.memory_sizes)[-2:] if len(opts.memory_sizes) > 1 else opts.memory_sizes * 2
        lines.append("Peak memory flat (at %d entries within %.0f%% of that at %d):"
                     % (large, MEMORY_GROWTH * 100, small))
        for code in opts.types:
            a, b = memory.get((code, small)), memory.get((code, large))
            if isinstance(a, str) or isinstance(b, str) or a is None or b is None:
                lines.append("  %-24s FAILED" % product(table, code))
                continue
            for n, direction in enumerate(("import", "export")):
                # Memory that grew with the list would show as bytes for each entry added; the pages a
                # longer run touches once more are a few KiB, whatever the length.
                grow = b[n] - a[n]
                per = "%.2f bytes per added entry" % (grow * 1024.0 / max(large - small, 1))
                if n == 0 and b[2] > a[2] and grow > 0:
                    per += ", %.0f per added file" % (grow * 1024.0 / (b[2] - a[2]))
                lines.append("  %-24s %-7s %d KiB -> %d KiB (%+d KiB, %s)   %s" % (
                    product(table, code), direction, a[n], b[n], grow, per, verdict(grow <= a[n] * MEMORY_GROWTH)))
    lines.append("LINEUP is measured by bench/lineup.")
    print("\n".join(lines))


# ---------------------------------------------------------------------------------------------------


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("ringup")
    parser.add_argument("--sections", default="wall instr syscalls memory")
    parser.add_argument("--sizes", default="100000 1000000", help="entries for wall time and memory")
    parser.add_argument("--types", default="T F G P", help="types for wall time, memory and system calls")
    parser.add_argument("--repeat", type=int, default=5, help="pairs for a wall-time figure")
    parser.add_argument("--large-repeat", type=int, default=2, help="pairs from 1,000,000 entries on")
    parser.add_argument("--budget", type=int, default=60,
                        help="seconds for the pairs of one wall-time figure (at least one pair; an export pass"
                             " stops there)")
    parser.add_argument("--folders", default="tmpfs disk", help="where the wall times are measured")
    parser.add_argument("--tmpfs-dir", default="/dev/shm")
    parser.add_argument("--disk-dir", help="a disk-backed folder (default: $TMPDIR if on a disk, else build-bench/)")
    parser.add_argument("--instr-sizes", default="1000 100000 1000000")
    parser.add_argument("--instr-types", help="type codes, as one string (default: every type of --help)")
    parser.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 1), help="callgrind runs at once")
    parser.add_argument("--instr-timeout", type=int, default=90, help="seconds a run may take under callgrind")
    parser.add_argument("--annotate", type=int, default=2, help="worst types whose profile is shown")
    parser.add_argument("--annotate-lines", type=int, default=12)
    parser.add_argument("--syscall-size", type=int, default=100000)
    parser.add_argument("--keep", action="store_true", help="leave the work folders in place")
    opts = parser.parse_args()
    ringup = os.path.abspath(opts.ringup)
    sections = opts.sections.split()
    opts.sizes = [int(s) for s in opts.sizes.split()]
    opts.instr_sizes = [int(s) for s in opts.instr_sizes.split()]
    opts.memory_sizes = sorted(set([1000] + opts.sizes))
    opts.types = opts.types.replace(" ", "")
    opts.syscall_types = opts.types
    CALLGRIND_LIMIT[0] = opts.instr_timeout
    table = type_table(ringup)
    opts.instr_types = (opts.instr_types or "".join(table)).replace(" ", "")
    for code in opts.types + opts.instr_types:
        if code not in table:
            sys.exit("no directory type %r" % code)

    tmpfs_dir = opts.tmpfs_dir if os.path.isdir(opts.tmpfs_dir) and is_tmpfs(opts.tmpfs_dir) else None
    disk_dir = opts.disk_dir or default_disk_dir()
    if is_tmpfs(disk_dir):
        progress("note: %s is on %s, not on a disk" % (disk_dir, fs_type(disk_dir)))
    roots = []
    folders = opts.folders.split()
    if "tmpfs" in folders:
        if tmpfs_dir:
            roots.append(("tmpfs", tempfile.mkdtemp(prefix="ringup-bench.", dir=tmpfs_dir)))
        else:
            progress("note: no tmpfs folder at %s; wall times on the disk only" % opts.tmpfs_dir)
    if "disk" in folders:
        roots.append(("disk", tempfile.mkdtemp(prefix="ringup-bench.", dir=disk_dir)))
    work = roots[0][1] if roots else tempfile.mkdtemp(prefix="ringup-bench.", dir=tmpfs_dir or disk_dir)
    cg_dir = os.path.join(work, "callgrind")
    os.makedirs(cg_dir)
    began = time.time()

    try:
        wanted = set()
        if "wall" in sections or "memory" in sections:
            wanted |= set(opts.sizes)
        if "memory" in sections:
            wanted |= set(opts.memory_sizes)
        if "instr" in sections:
            wanted |= set(opts.instr_sizes)
        if "syscalls" in sections:
            wanted.add(opts.syscall_size)
        lists = {}
        for size in sorted(wanted):
            progress("generating a list of %d entries" % size)
            lists[size] = os.path.join(work, "list_%d.txt" % size)
            generate(size, lists[size])
        heading_path = os.path.join(work, "heading.txt")
        generate(0, heading_path)

        print("ringup: %s" % ringup)
        print("Switches of every run: %s; LDAREA.404 lists three exchanges." % " ".join(SWITCHES))
        print()
        wall_rows = instr = syscalls = memory = None
        took = []

        def timed(name, measure):
            start = time.time()
            result = measure()
            took.append("%s %.0f s" % (name, time.time() - start))
            return result

        if "wall" in sections:
            wall_rows = timed("wall", lambda: section_wall(ringup, table, lists, roots, opts))
            report_wall(wall_rows, table, roots, opts.budget)
        if "instr" in sections:
            instr = timed("instr", lambda: section_instr(ringup, table, lists, work, cg_dir, heading_path, opts))
            report_instr(instr[0], instr[1], table, opts)
            report_profiles(instr[0], instr[1], table, cg_dir, opts)
        if "syscalls" in sections:
            syscalls = timed("syscalls", lambda: section_syscalls(ringup, table, lists[opts.syscall_size], work,
                                                                  opts))
            report_syscalls(syscalls[0], syscalls[1], table, opts)
        if "memory" in sections:
            memory = timed("memory", lambda: section_memory(ringup, table, lists, work, opts))
            report_memory(memory, table, opts)
        report_targets(table, opts, wall_rows, instr, syscalls, memory)
        print()
        print("Measured in %.0f seconds (%s)." % (time.time() - began, ", ".join(took)))
    finally:
        if opts.keep:
            progress("work folders kept: %s" % ", ".join(r for _, r in roots) if roots else work)
        else:
            for _, r in roots:
                shutil.rmtree(r, ignore_errors=True)
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
