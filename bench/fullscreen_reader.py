"""toggle_fullscreen from the page's call to its answer through the real
reader (bridge, dispatcher, worker pool, window calls, settle delay), 20
round trips (or ROUND_TRIPS), against the 80 ms settle floor.

usage: fullscreen_reader.py PATH/TO/lumaroc [ROUND_TRIPS]"""

import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "support"))
import harness  # noqa: E402

FLOOR_MS = 80.0
SCRIPT = """(async () => {
  const times = [];
  for (let i = 0; i < TOGGLES; i++) {
    const t0 = performance.now();
    await __SHELL__.core.invoke('toggle_fullscreen');
    times.push(performance.now() - t0);
    await new Promise(r => setTimeout(r, 120));
  }
  return times;
})()"""


def main():
    display = harness.Display()
    round_trips = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    reader = harness.Reader(display, sys.argv[1])
    try:
        reader.wait_window()
        if not reader.wait_for("location.pathname === '/zh/' && document.readyState === 'complete'", 90):
            raise SystemExit("the start page did not arrive")
        times = reader.eval(SCRIPT.replace("TOGGLES", str(2 * round_trips)), timeout=60 + 3 * round_trips)
    finally:
        reader.stop()
        display.close()
    median = statistics.median(times)
    print(f"toggle_fullscreen page call to answer through the reader, {round_trips} round trips "
          f"({2 * round_trips} toggles), ms:",
          " ".join(f"{t:.1f}" for t in times))
    print(f"min {min(times):.2f}  median {median:.2f}  mean {statistics.mean(times):.2f}  max {max(times):.2f}"
          f"  (floor {FLOOR_MS:.0f})")
    # Entering makes the web process lay out and paint the page at the
    # monitor's size while the answer travels back; leaving reuses the
    # smaller size.
    print(f"median entering {statistics.median(times[0::2]):.2f}  leaving {statistics.median(times[1::2]):.2f}")
    print(f"ratio reader_toggle_fullscreen_median_over_floor = {median / FLOOR_MS:.3f} (goal ≤ 1.25)")


if __name__ == "__main__":
    main()
