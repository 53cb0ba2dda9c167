"""toggle_fullscreen from the page's call to its answer through the real
reader (bridge, dispatcher, worker pool, window calls, settle delay), 20
round trips (or ROUND_TRIPS), against the time the window really takes to
change, seen from the page: the first animation frame at the new size (the
screen's width on entry, the old width on exit). By design the answer waits
80 ms after the window has changed, so a toggle's floor is that first frame
plus 80 ms.

usage: fullscreen_reader.py PATH/TO/lumaroc [ROUND_TRIPS]"""

import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "harness"))
import harness  # noqa: E402

DESIGNED_SETTLE_MS = 80.0  # the wait after the window has changed that every answer includes by design
SCRIPT = """(async () => {
  const windowed = innerWidth, rows = [];
  for (let i = 0; i < TOGGLES; i++) {
    const want = i % 2 === 0 ? screen.width : windowed;
    let frame = null;
    const watch = () => {
      if (innerWidth === want) frame = performance.now(); else requestAnimationFrame(watch);
    };
    const t0 = performance.now();
    requestAnimationFrame(watch);
    await __SHELL__.core.invoke('toggle_fullscreen');
    const answer = performance.now() - t0;
    for (let w = 0; frame === null && w < 100; w++) await new Promise(r => setTimeout(r, 20));
    if (frame === null) throw new Error(`toggle ${i}: no frame at width ${want}, the page is ${innerWidth} wide`);
    rows.push([answer, frame - t0]);
    await new Promise(r => setTimeout(r, 120));
  }
  return rows;
})()"""


def main():
    display = harness.Display()
    round_trips = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    reader = harness.Reader(display, sys.argv[1])
    try:
        reader.wait_window()
        if not reader.wait_for("location.pathname === '/zh/' && document.readyState === 'complete'", 90):
            raise SystemExit("the start page did not arrive")
        rows = reader.eval(SCRIPT.replace("TOGGLES", str(2 * round_trips)), timeout=60 + 3 * round_trips)
    finally:
        reader.stop()
        display.close()
    answers = [a for a, _ in rows]
    frames = [f for _, f in rows]
    print(f"toggle_fullscreen page call to answer / to the first frame at the new size, through the reader, "
          f"{round_trips} round trips ({2 * round_trips} toggles), ms:",
          " ".join(f"{a:.1f}/{f:.1f}" for a, f in rows))
    # Entering makes the web process lay out and paint the page at the
    # monitor's size while the answer travels back; leaving reuses the
    # smaller size.
    print(f"figure reader_toggle_answer = {statistics.median(answers):.1f} ms")
    print(f"figure reader_toggle_answer_entering = {statistics.median(answers[0::2]):.1f} ms")
    print(f"figure reader_toggle_answer_leaving = {statistics.median(answers[1::2]):.1f} ms")
    print(f"figure reader_toggle_first_frame = {statistics.median(frames):.1f} ms")
    floor = statistics.median(f + DESIGNED_SETTLE_MS for f in frames)
    print(f"ratio reader_toggle_over_frame_and_settle = {statistics.median(answers) / floor:.3f} (goal ≤ 1.25)")


if __name__ == "__main__":
    main()
