#!/usr/bin/env python3
"""Writes a comma separated file of ten columns of mixed widths.

usage: make_comma_file.py SIZE_MB OUTPUT [--cr-lf] [--quoted]
--quoted writes the file RFC 4180 quotes are for: the name always quoted, a third of the names with
a comma in them, the free text quoted when it holds a comma or a quote (doubled), and one line in
fifty with a line break inside the quotes of its free text.
The same size and switches always give the same bytes.
"""
import random
import string
import sys


def quoted(text):
    return '"' + text.replace('"', '""') + '"'


def field_makers(rng, quotes):
    letters = string.ascii_letters
    def word(lo, hi):
        return lambda: "".join(rng.choices(letters, k=rng.randint(lo, hi)))
    def digits(lo, hi):
        return lambda: "".join(rng.choices(string.digits, k=rng.randint(lo, hi)))
    free_text = lambda: " ".join(word(1, 9)() for _ in range(rng.randint(0, 8)))   # may be empty
    name = word(5, 28)
    if quotes:
        plain_name, plain_text = name, free_text
        name = lambda: quoted(plain_name() + (", " + plain_name() if rng.random() < 1 / 3 else ""))
        def free_text():
            text = plain_text()
            kind = rng.random()
            if kind < 0.02:
                return quoted(text + "\n" + plain_text())
            if kind < 0.10:
                return quoted(text + ', "' + plain_text() + '"')
            if kind < 0.25:
                return quoted(text + ", " + plain_text())
            return text
    return [
        digits(1, 7),                                    # entry number
        name,
        lambda: "%03d-%03d-%04d" % (rng.randrange(1000), rng.randrange(1000), rng.randrange(10000)),
        word(3, 20),                                     # city
        word(2, 2),                                      # state
        lambda: rng.choice(["300", "1200", "2400", "9600", "14400", "19200", "38400", "57600"]),
        lambda: "%02d/%02d/%02d" % (rng.randint(1, 12), rng.randint(1, 28), rng.randrange(100)),
        free_text,
        lambda: rng.choice(["", "Y", "N"]),
        digits(0, 12),
    ]


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    size = int(float(sys.argv[1]) * 1024 * 1024)
    line_end = "\r\n" if "--cr-lf" in sys.argv[3:] else "\n"
    rng = random.Random(1989)
    makers = field_makers(rng, "--quoted" in sys.argv[3:])
    # A pool of distinct lines drawn from at random keeps the generator fast.
    pool = [",".join(make() for make in makers) + line_end for _ in range(20000)]
    written = 0
    with open(sys.argv[2], "w", newline="") as out:
        while written < size:
            chunk = "".join(rng.choices(pool, k=4096))
            if written + len(chunk) > size:
                # Stop at the last whole line that fits.
                cut = chunk.rfind(line_end, 0, size - written)
                chunk = chunk[: cut + len(line_end)] if cut >= 0 else ""
                written = size
            else:
                written += len(chunk)
            out.write(chunk)

if __name__ == "__main__":
    main()
