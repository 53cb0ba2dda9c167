#!/usr/bin/env python3
"""Prints a benchmark's CPU time against its baseline from the same run
(CPU time, since other load on these machines inflates wall time), as
"ratio NAME = X (goal ≤ GOAL)", or "figure NAME = X ×" where no goal is given.
A run of one repetition has no median: the run itself stands for it.

usage: ratios.py RESULTS.json NAME=BENCHMARK:BASELINE[:GOAL] [...]
"""
import json, sys

runs = {b["name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}


def run_of(name):
    if name in runs:
        return runs[name]
    if name.endswith("_median"):
        return runs.get(name[: -len("_median")])
    return None


status = 0
for named_pair in sys.argv[2:]:
    label, pair = named_pair.split("=")
    name, base, *goal = pair.split(":")
    a, b = run_of(name), run_of(base)
    if a is None or b is None:
        print(f"ratios: {name} or {base} missing from {sys.argv[1]}", file=sys.stderr)
        status = 1
        continue
    ratio = a["cpu_time"] / b["cpu_time"]
    if goal:
        print(f"ratio {label} = {ratio:.3f} (goal ≤ {float(goal[0]):.2f})")
    else:
        print(f"figure {label} = {ratio:.3f} ×")
sys.exit(status)
