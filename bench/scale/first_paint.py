"""Time from process start to the first contentful paint of the home page,
and memory after load, for several readers in turn under one Xvfb + openbox,
every reader once in each round, the order reversed every other round (so
drift hits all alike); the median of the rounds. (bench/host/first_paint.py
measures the reader against a plain web view the same way.)

usage: first_paint.py ROUNDS SCRATCH COPIES...
  each SCRATCH/COPIES/lumaroc is measured; prints per reader
  "first_paint COPIES MS" and "memory COPIES KIB"."""

import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "host"))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "harness"))
import harness  # noqa: E402
from first_paint import measure  # noqa: E402


def main():
    rounds, scratch, sizes = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
    display = harness.Display()
    try:
        runs = {c: [] for c in sizes}
        # Unmeasured first: the display's first GTK program probes its
        # visuals for every later one (see host/first_paint.py).
        measure(display, os.path.join(scratch, sizes[0], "lumaroc"))
        for i in range(rounds):
            for c in (sizes if i % 2 == 0 else sizes[::-1]):
                runs[c].append(measure(display, os.path.join(scratch, c, "lumaroc")))
        for c in sizes:
            print(f"first_paint {c} {statistics.median(t for t, _ in runs[c]) * 1000:.1f}")
            print(f"memory {c} {statistics.median(m for _, m in runs[c]):.0f}")
    finally:
        display.close()


if __name__ == "__main__":
    main()
