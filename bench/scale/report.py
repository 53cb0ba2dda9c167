"""The scale benchmark's report: the figures of every size side by side,
then the growth ratios of the largest size against the smallest, against
their goals, in the benchmarks' line format.

usage: report.py SCRATCH COPIES...   (smallest first, largest last)"""

import os
import statistics
import sys

scratch, sizes = sys.argv[1], sys.argv[2:]
small, large = sizes[0], sizes[-1]
BUILD_SECONDS = 600  # a build of the largest size, pipeline and link, on two cores
BUILD_KIB = 8 * 1024 * 1024
PIPELINE = ["generation", "math", "indexing", "packing", "compile", "archive", "link"]


def read_pairs(path):
    out = {}
    for line in open(path):
        parts = line.split()
        if len(parts) == 3 and parts[0] in PIPELINE:
            out[parts[0]] = (float(parts[1]), int(parts[2]))
    return out


fig = {c: {} for c in sizes}
for c in sizes:
    d = os.path.join(scratch, c)
    f = fig[c]
    f["monographs"] = int(open(os.path.join(d, "monographs")).read())
    steps = read_pairs(os.path.join(d, "steps"))
    for name, (secs, kib) in steps.items():
        f[name + "_s"] = secs
        f[name + "_kib"] = kib
    f["build_s"] = sum(secs for secs, _ in steps.values())
    f["build_peak_kib"] = max(kib for _, kib in steps.values())
    f["executable_bytes"] = os.path.getsize(os.path.join(d, "lumaroc"))
    f["site_bytes"] = sum(os.path.getsize(os.path.join(r, n)) for r, _, ns in os.walk(os.path.join(d, "public"))
                          for n in ns)
    f["site_files"] = sum(len(ns) for _, _, ns in os.walk(os.path.join(d, "public")))
    f["bundle_source_bytes"] = os.path.getsize(os.path.join(d, "bundle_data.cpp"))
    lookups = {}
    for line in open(os.path.join(d, "lookups")):
        k, v = line.split()
        lookups.setdefault(k, []).append(float(v))
    f["lookup_cold_us"] = statistics.median(lookups["cold_us"])
    f["lookup_cold_faults"] = statistics.median(lookups["cold_faults"])
    f["lookup_warm_us"] = statistics.median(lookups["warm_us"])
    f["prefault_us"] = statistics.median(lookups["prefault_us"])
    f["prefault_kib"] = statistics.median(lookups["prefault_kib"])

for line in open(os.path.join(scratch, "first_paint.txt")):
    k, c, v = line.split()
    fig[c]["first_paint_ms" if k == "first_paint" else "memory_after_load_kib"] = float(v)
for line in open(os.path.join(scratch, "search.txt")):
    parts = line.split()
    if parts[0] == "search":
        fig[parts[1]]["search_" + parts[2] + "_ms"] = float(parts[3])
    elif parts[0] == "index_bytes":
        fig[parts[1]]["index_bytes"] = int(parts[2])

ROWS = [("monographs", "monographs", 1, "{:.0f}"),
        ("generation_s", "generation (s)", 1, "{:.2f}"),
        ("math_s", "math files (s)", 1, "{:.2f}"),
        ("indexing_s", "search indexing (s)", 1, "{:.2f}"),
        ("packing_s", "packing (s)", 1, "{:.2f}"),
        ("compile_s", "bundle compile (s)", 1, "{:.2f}"),
        ("compile_kib", "bundle compile peak (MiB)", 1024, "{:.0f}"),
        ("archive_s", "bundle archive (s)", 1, "{:.2f}"),
        ("link_s", "reader link (s)", 1, "{:.2f}"),
        ("build_s", "whole build (s)", 1, "{:.1f}"),
        ("build_peak_kib", "build peak (MiB)", 1024, "{:.0f}"),
        ("site_files", "site files", 1, "{:.0f}"),
        ("site_bytes", "site (MiB)", 1 << 20, "{:.1f}"),
        ("bundle_source_bytes", "bundle source (MiB)", 1 << 20, "{:.1f}"),
        ("executable_bytes", "executable (MiB)", 1 << 20, "{:.1f}"),
        ("index_bytes", "search index (MiB)", 1 << 20, "{:.2f}"),
        ("first_paint_ms", "start to first paint (ms)", 1, "{:.0f}"),
        ("memory_after_load_kib", "memory after load (MiB)", 1024, "{:.1f}"),
        ("prefault_us", "start step, lookup tables read in (µs)", 1, "{:.0f}"),
        ("prefault_kib", "lookup tables read in (KiB)", 1, "{:.0f}"),
        ("lookup_cold_us", "cold lookup (µs)", 1, "{:.1f}"),
        ("lookup_cold_faults", "page faults of the cold lookup", 1, "{:.0f}"),
        ("lookup_warm_us", "warm lookup (µs)", 1, "{:.2f}"),
        ("search_ready_ms", "search page to search box (ms)", 1, "{:.0f}"),
        ("search_pause_ms", "typing pause, measured (ms)", 1, "{:.0f}"),
        ("search_first_ms", "first results from keystroke (ms)", 1, "{:.0f}"),
        ("search_firstpause_ms", "first results after pause (ms)", 1, "{:.0f}"),
        ("search_later_ms", "later results from keystroke (ms)", 1, "{:.0f}"),
        ("search_laterpause_ms", "later results after pause (ms)", 1, "{:.0f}"),
        ("search_common_ms", "engine, later query of every page (ms)", 1, "{:.0f}")]

print("scale: " + "  ".join(f"{c}×" for c in sizes))
width = max(len(r[1]) for r in ROWS)
print(" " * width + "".join(f"{c + '×':>12}" for c in sizes))
for key, label, div, form in ROWS:
    print(f"{label:<{width}}" + "".join(f"{form.format(fig[c][key] / div):>12}" for c in sizes))
for c in sizes:
    f = fig[c]
    print(f"figure scale_{c}x_build = {f['build_s']:.1f} s")
    print(f"figure scale_{c}x_executable = {f['executable_bytes'] / (1 << 20):.1f} MiB")
    print(f"figure scale_{c}x_index = {f['index_bytes'] / (1 << 20):.2f} MiB")
    print(f"figure scale_{c}x_first_paint = {f['first_paint_ms']:.0f} ms")
    print(f"figure scale_{c}x_lookup_tables_read_in = {f['prefault_us']:.0f} µs")
    print(f"figure scale_{c}x_search_pause = {f['search_pause_ms']:.0f} ms")
    print(f"figure scale_{c}x_search_engine_common_later = {f['search_common_ms']:.0f} ms")

# Per-monograph cost at the largest size over the same at the smallest;
# and the growth from the middle size to the largest per added monograph
# over the same from the smallest to the middle (a check of linearity that
# fixed costs do not hide), as a figure.
S, L = fig[small], fig[large]
per = lambda f, k: f[k] / f["monographs"]  # noqa: E731
for key, name in [("generation_s", "generation"), ("indexing_s", "indexing"), ("packing_s", "packing"),
                  ("compile_s", "compile"), ("compile_kib", "compile_memory"), ("link_s", "link"),
                  ("executable_bytes", "executable"), ("index_bytes", "index")]:
    print(f"ratio scale_{name}_per_monograph_{large}x_over_{small}x = {per(L, key) / per(S, key):.2f} (goal ≤ 1.20)")
    # (Not for the link: the reader's code makes nearly all of it at the
    # two smaller sizes, and their difference is within the timer's step.)
    if len(sizes) >= 3 and name != "link":
        M = fig[sizes[-2]]
        low = (M[key] - S[key]) / (M["monographs"] - S["monographs"])
        high = (L[key] - M[key]) / (L["monographs"] - M["monographs"])
        if low > 0:
            print(f"figure scale_{name}_added_monograph_{sizes[-2]}x_{large}x_over_{small}x_{sizes[-2]}x = "
                  f"{high / low:.2f} ×")
for key, name in [("first_paint_ms", "first_paint"), ("lookup_cold_us", "cold_lookup"),
                  ("lookup_warm_us", "warm_lookup")]:
    print(f"ratio scale_{name}_{large}x_over_{small}x = {L[key] / S[key]:.2f} (goal ≤ 1.10)")
print(f"ratio scale_{large}x_search_first_after_pause_over_300ms = {L['search_firstpause_ms'] / 300:.2f} (goal ≤ 1.00)")
print(f"ratio scale_{large}x_search_later_after_pause_over_50ms = {L['search_laterpause_ms'] / 50:.2f} (goal ≤ 1.00)")
print(f"ratio scale_{large}x_build_over_10min = {L['build_s'] / BUILD_SECONDS:.2f} (goal ≤ 1.00)")
print(f"ratio scale_{large}x_build_peak_over_8GiB = {L['build_peak_kib'] / BUILD_KIB:.2f} (goal ≤ 1.00)")
