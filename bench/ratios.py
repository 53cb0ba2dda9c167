#!/usr/bin/env python3
"""Prints a benchmark's CPU time against its baseline from the same run
(CPU time, since other load on these machines inflates wall time).

usage: ratios.py RESULTS.json NAME:BASELINE [NAME:BASELINE ...]
"""
import json, sys

runs = {b["name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
for pair in sys.argv[2:]:
    name, base = pair.split(":")
    if name in runs and base in runs:
        ratio = runs[name]["cpu_time"] / runs[base]["cpu_time"]
        print(f"ratio {name} / {base} = {ratio:.3f}")
