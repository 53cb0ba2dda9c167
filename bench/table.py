#!/usr/bin/env python3
"""Collects the result lines of the benchmarks' output into one table:
    ratio NAME = X (goal ≤ Y)     (also ≥, <, > goals)
    figure NAME = X UNIT
A ratio whose goal is missed is marked MISSED, and so is a ratio line
without a goal that can be read.

The runner (bench.sh, test.sh) writes each benchmark's output between
    == BENCHMARK
    ...
    == BENCHMARK exit CODE
and a benchmark that exited non-zero or printed no ratio or figure line is a
row "failed" of its own, which counts as a missed goal. Other lines are
passed over.

Exits 1 when a goal was missed or a benchmark failed; with --runs-only
(the benchmarks' smoke run in test.sh) only a failed benchmark counts.

usage: table.py [--runs-only] LOG [LOG ...]
"""
import re
import sys

LINE = re.compile(r"^(ratio|figure) (\S+) = (\S+)(?: (.*))?$")
GOAL = re.compile(r"^\(goal ([≤≥<>]) ([-0-9.]+)[;)]")
START = re.compile(r"^== (\S+)$")
END = re.compile(r"^== (\S+) exit (\d+)$")
MET = {"≤": lambda x, y: x <= y, "≥": lambda x, y: x >= y, "<": lambda x, y: x < y, ">": lambda x, y: x > y}


def goal_note(value, rest):
    g = GOAL.match(rest)
    if not g:
        return "MISSED (no goal)"
    try:
        return "" if MET[g.group(1)](float(value), float(g.group(2))) else "MISSED"
    except ValueError:
        return "MISSED (not a number)"


def read(paths):
    rows, failed = [], []
    for path in paths:
        current, lines_in_current = None, 0
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                line = line.rstrip("\n")
                end = END.match(line)
                if end and end.group(1) == current:
                    code = int(end.group(2))
                    if code != 0:
                        failed.append((current, f"exit {code}"))
                    elif lines_in_current == 0:
                        failed.append((current, "no ratio or figure line"))
                    current = None
                    continue
                start = START.match(line)
                if start:
                    if current is not None:  # the previous one never reported its end
                        failed.append((current, "no end (the runner stopped)"))
                    current, lines_in_current = start.group(1), 0
                    continue
                m = LINE.match(line)
                if not m:
                    continue
                lines_in_current += 1
                kind, name, value, rest = m.group(1), m.group(2), m.group(3), m.group(4) or ""
                rows.append((kind, name, value, rest, goal_note(value, rest) if kind == "ratio" else ""))
        if current is not None:
            failed.append((current, "no end (the runner stopped)"))
    return rows, failed


def main():
    args = sys.argv[1:]
    runs_only = bool(args) and args[0] == "--runs-only"
    if runs_only:
        args = args[1:]
    rows, failed = read(args)
    rows += [("failed", name, "-", f"({why})", "MISSED") for name, why in failed]
    if rows:
        # kind, name, value, mark, the rest of the line (unit or goal)
        columns = [(r[0], r[1], r[2], r[4], r[3]) for r in rows]
        widths = [max(len(c[i]) for c in columns) for i in range(4)]
        for c in columns:
            print("  ".join([c[i].ljust(widths[i]) for i in range(4)] + [c[4]]).rstrip())
    else:
        print("(no ratio or figure lines)")
    missed = sum(1 for r in rows if r[0] == "ratio" and r[4].startswith("MISSED"))
    results = sum(1 for r in rows if r[0] != "failed")
    print(f"{results} results, {missed} goals missed, {len(failed)} benchmarks failed")
    if failed or not rows:
        return 1
    return 0 if runs_only or missed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
