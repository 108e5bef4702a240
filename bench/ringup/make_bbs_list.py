#!/usr/bin/env python3
"""Writes a BBS list of a given number of entries, laid out as people keep theirs.

usage: make_bbs_list.py ENTRIES OUTPUT [--cr-lf]

Two title lines, a format line of ten fields, then the entries in runs under area-code lines, with
now and then a run of full numbers after a line that clears the area code, a blank line or a note.
Every name, number and date is invented; exchanges are 555. The same count always gives the same
bytes.
"""
import random
import sys

FORMAT_LINE = (
    "|N25                     |#14           |P4  |E3 |F12         |D8      |T5   |C4  |W22"
    "                   |O11"
)
# Column and width of each field, in the order the format line gives them.
FIELDS = [("N", 25), ("#", 15), ("P", 5), ("E", 4), ("F", 13), ("D", 9), ("T", 6), ("C", 5), ("W", 23), ("O", 11)]

WORDS = [
    "Cypress", "Creek", "Gridlock", "Peachtree", "Midnight", "Modem", "Byte", "Barn", "Red", "Clay",
    "Lakeside", "Iron", "Horse", "Harbor", "Lights", "Northern", "Star", "Quiet", "Hours", "Tin", "Can",
    "Old", "Mill", "Silver", "Falcon", "Blue", "Ridge", "Pixel", "Data", "Dungeon", "Outpost", "Wired",
    "Orbit", "Static", "Cellar", "Lantern", "Copper", "Wire", "Ghost", "Town", "Arcade", "Zenith",
]
KINDS = ["BBS", "Online", "Node", "Exchange", "Archives", "Relay", "Cafe", "Lounge", "Telegraph", "Board"]
NOTES = [
    "Nights and weekends", "News and weather", "Files, 2 GB online", "Chat after 10 pm",
    "Shareware archive", "Genealogy conferences", "Fishing reports", "Railroad echo hub",
    "Door games", "Ham radio", "Poetry and prose", "Programming help", "Fidonet hub", "Message bases",
]
CITIES = ["Atlanta", "New York", "Chicago", "Dallas", "Denver", "Seattle", "Boston", "Miami"]
AREA_CODES = ["404", "770", "678", "212", "718", "312", "214", "303", "206", "617", "305"]
SPEEDS = "1249ABC"
PROTOCOLS = " ZXYKG"
TERMINALS = ["AN", "VT", "TT", "AN", "VT102", ""]


def field(text, width):
    return text[: width - 1].ljust(width)


def entry_line(rng, area_known):
    name = " ".join(rng.sample(WORDS, rng.randint(1, 2)) + [rng.choice(KINDS)])
    number = "555-%04d" % rng.randrange(10000)
    if not area_known:
        number = "%s-%s" % (rng.choice(AREA_CODES), number)
    p = rng.choice(SPEEDS) + " " + rng.choice(" E") + rng.choice(PROTOCOLS)
    script = "%s.SLT" % name.split()[0][:8].upper() if rng.random() < 0.6 else ""
    date = "%02d/%02d/%02d" % (rng.randint(1, 12), rng.randint(1, 28), rng.randint(88, 93)) if rng.random() < 0.9 else ""
    time = "%02d:%02d" % (rng.randrange(24), rng.randrange(60)) if rng.random() < 0.5 else ""
    calls = str(rng.randint(1, 400))
    note = rng.choice(NOTES) if rng.random() < 0.8 else ""
    other = rng.choice(["FidoNet", "RIME", "ILink", "", ""])
    values = [name, number, p, rng.choice(TERMINALS), script, date, time, calls, note, other]
    return "".join(field(v, w) for v, (_, w) in zip(values, FIELDS)).rstrip()


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    entries = int(sys.argv[1])
    line_end = "\r\n" if "--cr-lf" in sys.argv[3:] else "\n"
    rng = random.Random(1992)
    lines = [
        "Boards merged from several lists - one board a line",
        "Columns: name, number, speed/parity/protocol, terminal, script, last call, time, calls, notes, net",
        "",
        FORMAT_LINE,
        "",
    ]
    written = 0
    while written < entries:
        # A run of boards under one area code, or of full numbers after the code is cleared.
        area_known = rng.random() < 0.8
        if area_known:
            code = rng.choice(AREA_CODES)
            lines.append("|L%s %s" % (code, rng.choice(CITIES)))
        else:
            lines.append("|L")
        for _ in range(min(rng.randint(5, 60), entries - written)):
            lines.append(entry_line(rng, area_known))
            written += 1
        if rng.random() < 0.3:
            lines.append("")
        if rng.random() < 0.1:
            lines.append("Boards below were added from a friend's list; numbers not checked yet.")
    with open(sys.argv[2], "w", newline="") as out:
        out.write(line_end.join(lines) + line_end)


if __name__ == "__main__":
    main()
