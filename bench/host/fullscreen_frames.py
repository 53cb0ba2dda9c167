"""What the screen shows while the real reader switches into and out of
fullscreen through the page's own client (prewarm, mask, toggle), watched
frame by frame by bench/host/frame_sampler.cpp on Xvfb with openbox, the
desktop painted a colour the site never uses.

usage: fullscreen_frames.py PATH/TO/frame-sampler PATH/TO/lumaroc [SWITCHES]"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "harness"))
import harness  # noqa: E402

DESKTOP = "ff00ff"
INTERVAL_US = 5000
SETTLE_S = 0.3  # after the client's promise: mask faded, window still


def set_theme(reader, theme):
    reader.eval(f"""(() => {{
      if (document.documentElement.getAttribute('data-theme') !== '{theme}')
        document.getElementById('theme-toggle').click();
      return document.documentElement.getAttribute('data-theme');
    }})()""")
    # The client prewarms when the theme changes; let that and the repaint land.
    time.sleep(0.5)


def run(sampler, reader, entering):
    sampler.stdin.write("begin\n")
    sampler.stdin.flush()
    assert sampler.stdout.readline().strip() == "ready"
    state = reader.eval("shellToggleFullscreen().then(() => getShellFullscreenState())", timeout=30)
    if state is not entering:
        raise SystemExit(f"the switch ended in the wrong state: {state}")
    time.sleep(SETTLE_S)
    sampler.stdin.write("end\n")
    sampler.stdin.flush()
    fields = sampler.stdout.readline().split()
    return int(fields[1]), int(fields[2]), int(fields[3]), float(fields[4]), float(fields[5]), float(fields[6])


def main():
    sampler_path, binary = sys.argv[1], sys.argv[2]
    switches = int(sys.argv[3]) if len(sys.argv) > 3 else 25
    display = harness.Display()
    reader = harness.Reader(display, binary)
    sampler = subprocess.Popen([sampler_path, DESKTOP, str(INTERVAL_US)], env=display.env, text=True,
                               stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    results = {}
    try:
        reader.wait_window()
        if not reader.wait_for("location.pathname === '/zh/' && document.readyState === 'complete'"
                               " && typeof shellToggleFullscreen === 'function'", 90):
            raise SystemExit("the start page did not arrive")
        time.sleep(1.0)
        for theme in ("light", "dark"):
            set_theme(reader, theme)
            for _ in range(switches):
                for entering in (True, False):
                    results.setdefault((theme, entering), []).append(run(sampler, reader, entering))
                    time.sleep(0.2)  # past the client's 120 ms guard
    finally:
        if sampler.poll() is None:
            sampler.stdin.write("quit\n")
            sampler.stdin.close()
            sampler.wait(10)
        reader.stop()
        display.close()
    with open("/proc/loadavg") as f:
        load = f.read().split()[:3]
    print(f"fullscreen frames: {switches} entries and {switches} exits per theme, sampled every "
          f"{INTERVAL_US / 1000:.0f} ms, load {' '.join(load)}")
    for (theme, entering), rows in results.items():
        name = f"{theme}_{'entry' if entering else 'exit'}"
        frames = sum(r[0] for r in rows)
        print(f"figure frames_sampled_{name} = {frames} frames")
        # Under load a sample takes longer than the interval asked for.
        print(f"figure mean_frame_interval_{name} = {sum(r[5] for r in rows) / max(1, frames - len(rows)):.1f} ms")
        print(f"ratio desktop_frames_{name} = {sum(r[1] for r in rows)} (goal ≤ 0)")
        print(f"ratio black_frames_{name} = {sum(r[2] for r in rows)} (goal ≤ 0)")
        print(f"figure switches_with_a_fault_{name} = {sum(1 for r in rows if r[1] or r[2])} of {len(rows)}")
        print(f"figure longest_desktop_run_{name} = {max(r[3] for r in rows):.1f} ms")
        print(f"figure longest_black_run_{name} = {max(r[4] for r in rows):.1f} ms")


if __name__ == "__main__":
    main()
