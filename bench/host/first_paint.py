"""Time from process start to the first contentful paint of the home page,
and memory after load: the reader (bundle through its private scheme)
against a plain WebKitGTK web view loading the same pages from file://.
Both run in turn under one Xvfb + openbox, several rounds each.

usage: first_paint.py LUMAROC BASELINE SITE_DIR [ROUNDS]"""

import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "harness"))
import harness  # noqa: E402
from inspector import Inspector  # noqa: E402

FCP = ("new Promise(resolve => { const done = () => { const e = performance.getEntriesByType('paint')"
       ".find(p => p.name === 'first-contentful-paint'); if (e && document.readyState === 'complete') "
       "resolve(performance.timeOrigin + e.startTime); else setTimeout(done, 20); }; done(); })")


def file_copy_of_site(site):
    """The site with its root-relative addresses pointed at the copy, so
    file:// pages find their style sheets, scripts and fonts."""
    root = tempfile.mkdtemp(prefix="lumaroc-site-")
    shutil.copytree(site, root, dirs_exist_ok=True)
    prefix = "file://" + root + "/"
    pattern = re.compile(rb'((?:href|src|content)="(?:0; url=)?)/(?!/)')
    css = re.compile(rb"url\((['\"]?)/(?!/)")
    for folder, _, files in os.walk(root):
        for name in files:
            path = os.path.join(folder, name)
            if name.endswith(".html"):
                data = open(path, "rb").read().replace(b"url=/zh/", b"url=" + prefix.encode() + b"zh/index.html")
                open(path, "wb").write(pattern.sub(lambda m: m.group(1) + prefix.encode(), data))
            elif name.endswith(".css"):
                data = open(path, "rb").read()
                open(path, "wb").write(css.sub(lambda m: b"url(" + m.group(1) + prefix.encode(), data))
    return root


def tree_pss_kib(pid):
    """Proportional set size of a process and all its descendants."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                ppid = int(open(f"/proc/{entry}/stat").read().rsplit(")", 1)[1].split()[1])
                children.setdefault(ppid, []).append(int(entry))
            except OSError:
                pass
    total, todo = 0, [pid]
    while todo:
        p = todo.pop()
        todo.extend(children.get(p, []))
        try:
            for line in open(f"/proc/{p}/smaps_rollup"):
                if line.startswith("Pss:"):
                    total += int(line.split()[1])
        except OSError:
            pass
    return total


def group_members(pgid):
    """Processes still in process group `pgid`."""
    members = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                fields = open(f"/proc/{entry}/stat").read().rsplit(")", 1)[1].split()
            except OSError:
                continue
            if int(fields[2]) == pgid and fields[0] != "Z":
                members.append(int(entry))
    return members


def end_group(proc):
    """Ends the session's whole process group (bus, reader or web view, and
    the engine's web and network processes) and waits until every member is
    gone: the next start must not share the machine with this one's exit."""
    os.killpg(proc.pid, signal.SIGTERM)
    proc.wait()
    deadline = time.time() + 10
    while group_members(proc.pid):
        if time.time() > deadline:
            os.killpg(proc.pid, signal.SIGKILL)
            deadline = float("inf")
        time.sleep(0.02)


def measure(display, binary, uri=None):
    port = harness.free_port()
    env = dict(display.env, WEBKIT_INSPECTOR_HTTP_SERVER=f"127.0.0.1:{port}")
    home = tempfile.mkdtemp(prefix="lumaroc-bench-home-")
    env["HOME"] = home
    env["XDG_DATA_HOME"] = os.path.join(home, "data")
    env["XDG_CACHE_HOME"] = os.path.join(home, "cache")
    command = ["dbus-run-session", "--", binary] + ([uri] if uri else [])
    start = time.time()
    proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            start_new_session=True)
    try:
        inspector = Inspector(port, timeout=60)
        # The home page may replace the first document (the root redirect):
        # wait until the page at the end of it is there.
        deadline = time.time() + 60
        while time.time() < deadline:
            href = inspector.eval("location.href")
            if href.rstrip("/").endswith("zh") or href.endswith("zh/index.html"):
                break
            time.sleep(0.05)
        paint = inspector.eval(FCP, timeout=60) / 1000.0
        time.sleep(1.0)  # settle, then read memory after load
        pss = tree_pss_kib(proc.pid)
        inspector.close()
        return paint - start, pss
    finally:
        end_group(proc)
        shutil.rmtree(home, ignore_errors=True)


def main():
    reader_binary, baseline_binary, site = sys.argv[1], sys.argv[2], sys.argv[3]
    rounds = int(sys.argv[4]) if len(sys.argv) > 4 else 5
    copy = file_copy_of_site(site)
    display = harness.Display()
    plain_uri = "file://" + copy + "/index.html"
    reader, baseline = [], []
    try:
        # One start of each first, unmeasured: the first GTK program on a
        # fresh display probes GLX for its visuals (some 50 ms) and leaves
        # the result on the root window for every later one, and the first
        # start reads the engine's libraries from disk.
        measure(display, reader_binary)
        measure(display, baseline_binary, plain_uri)
        for i in range(rounds):  # interleaved, each first in every other round, so drift hits both alike
            pair = [(reader, lambda: measure(display, reader_binary)),
                    (baseline, lambda: measure(display, baseline_binary, plain_uri))]
            for results, run in (pair if i % 2 == 0 else pair[::-1]):
                results.append(run())
    finally:
        display.close()
        shutil.rmtree(copy, ignore_errors=True)
    r_paint = statistics.median(t for t, _ in reader)
    b_paint = statistics.median(t for t, _ in baseline)
    r_mem = statistics.median(m for _, m in reader)
    b_mem = statistics.median(m for _, m in baseline)
    print(f"first paint of the home page, median of {rounds}: reader {r_paint * 1000:.0f} ms, "
          f"plain web view from file:// {b_paint * 1000:.0f} ms")
    print("rounds (ms): reader " + " ".join(f"{t * 1000:.0f}" for t, _ in reader) +
          "; plain " + " ".join(f"{t * 1000:.0f}" for t, _ in baseline))
    # Now and then a start of either program stalls for about half a second
    # before its first load (the engine's, not the page's: it shows in both,
    # in bursts). Counted, so that a ratio that rests on them can be seen.
    fastest = min(t for t, _ in reader + baseline)
    print(f"figure first_paint_stalled_starts_reader = {sum(t > 2 * fastest for t, _ in reader)} of {rounds}")
    print(f"figure first_paint_stalled_starts_plain = {sum(t > 2 * fastest for t, _ in baseline)} of {rounds}")
    print(f"figure first_paint_reader = {r_paint * 1000:.0f} ms")
    print(f"figure first_paint_plain = {b_paint * 1000:.0f} ms")
    print(f"ratio first_paint = {r_paint / b_paint:.2f} (goal ≤ 1.00)")
    print(f"figure memory_after_load_reader = {r_mem / 1024:.1f} MiB")
    print(f"figure memory_after_load_plain = {b_mem / 1024:.1f} MiB")
    print(f"ratio memory_after_load = {r_mem / b_mem:.2f} (goal ≤ 1.05)")


if __name__ == "__main__":
    main()
