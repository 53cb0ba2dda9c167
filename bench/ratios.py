#!/usr/bin/env python3
"""Prints a benchmark's CPU time against its baseline from the same run
(CPU time, since other load on these machines inflates wall time), as
"figure NAME = X ×" (these ratios have no goal).

usage: ratios.py RESULTS.json NAME=BENCHMARK:BASELINE [...]
"""
import json, sys

runs = {b["name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
for named_pair in sys.argv[2:]:
    label, pair = named_pair.split("=")
    name, base = pair.split(":")
    if name in runs and base in runs:
        ratio = runs[name]["cpu_time"] / runs[base]["cpu_time"]
        print(f"figure {label} = {ratio:.3f} ×")
    else:
        print(f"ratios: {name} or {base} missing from {sys.argv[1]}", file=sys.stderr)
        sys.exit(1)
