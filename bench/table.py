#!/usr/bin/env python3
"""Collects the result lines of the benchmarks' output into one table:
    ratio NAME = X (goal ≤ Y)     (also ≥, <, > goals)
    figure NAME = X UNIT
Other lines are passed over; a ratio whose goal is missed is marked.

usage: table.py LOG [LOG ...]
"""
import re, sys

LINE = re.compile(r"^(ratio|figure) (\S+) = (\S+)(?: (.*))?$")
GOAL = re.compile(r"^\(goal ([≤≥<>]) ([-0-9.]+)\)$")
MET = {"≤": lambda x, y: x <= y, "≥": lambda x, y: x >= y, "<": lambda x, y: x < y, ">": lambda x, y: x > y}

rows = []
for path in sys.argv[1:]:
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = LINE.match(line.rstrip("\n"))
            if not m:
                continue
            kind, name, value, rest = m.group(1), m.group(2), m.group(3), m.group(4) or ""
            note = ""
            if kind == "ratio":
                g = GOAL.match(rest)
                try:
                    note = "" if not g or MET[g.group(1)](float(value), float(g.group(2))) else "MISSED"
                except ValueError:
                    note = "?"
            rows.append((kind, name, value, rest, note))

if not rows:
    print("(no ratio or figure lines)")
    sys.exit(0)
widths = [max(len(r[i]) for r in rows) for i in range(4)]
for r in rows:
    print(("  ".join(r[i].ljust(widths[i]) for i in range(4)) + "  " + r[4]).rstrip())
missed = sum(1 for r in rows if r[4] == "MISSED")
print(f"{len(rows)} results, {missed} goals missed")
