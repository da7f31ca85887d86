#!/usr/bin/python3
"""Tie-heavy data for the benchmark: a bootstrap resample of a data file.

    resample.py SOURCE.dat SEED TITLE > OUT.dat

The records of SOURCE (between its title line and its closing 999 line) are
drawn with replacement, as many as there are, by Python's random.Random(SEED);
the drawn records keep their datum numbers, so repeated data show as repeated
numbers. bench/capacity_resample.dat is
    resample.py examples/capacity.dat 13 "SITE C REECHANTILLONNE (TIRAGE AVEC REMISE, GRAINE 13)"
"""
import random
import sys


def main():
    source, seed, title = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    with open(source, encoding="ascii", newline="") as f:
        lines = f.read().split("\n")
    records = lines[1:]
    while records and records[-1] == "":
        records.pop()
    closing = records.pop()
    if closing.strip() != "999":
        sys.exit(f"{source}: the last record is not the closing 999")
    rng = random.Random(seed)
    drawn = [records[rng.randrange(len(records))] for _ in records]
    sys.stdout.write("\n".join([title[:80]] + drawn + [closing]) + "\n")


if __name__ == "__main__":
    main()
