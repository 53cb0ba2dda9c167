"""A long reading session: the reader walks the site through ordinary link
clicks and Back (home pages, every section list, every monograph of both
languages, the archives, the tag pages, ten searches), then walks it again,
ROUNDS walks in all. A plain WebKitGTK web view walks the same pages from
file:// in the same run. Reports link click to next page painted (median,
95th percentile), the memory (PSS) of each whole process tree after the first
and the last walk, and the number of web processes.

usage: long_session.py LUMAROC BASELINE SITE_DIR [ROUNDS]"""

import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "harness"))
sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402
from inspector import Inspector  # noqa: E402
from first_paint import FCP  # noqa: E402

READER, BASELINE, SITE = sys.argv[1], sys.argv[2], sys.argv[3]
ROUNDS = int(sys.argv[4]) if len(sys.argv) > 4 else 10
SEARCHES = 10
# A shorter walk for the benchmarks' smoke run: its first STEPS steps and one search.
STEPS = int(os.environ.get("LONG_SESSION_STEPS", "0"))


def listing(site, lang, folder):
    """Site paths of the pages below /LANG/FOLDER/, pagination pages left out."""
    base = os.path.join(site, lang, folder)
    found = []
    for top, dirs, files in os.walk(base):
        dirs[:] = sorted(d for d in dirs if d != "page")
        if "index.html" in files:
            rel = os.path.relpath(top, site).replace(os.sep, "/")
            found.append("/" + rel + "/")
    return found


def walk_plan(site):
    """The steps of one walk: ("go", path) is a link click, ("back",) the
    Back button, ("search", path, words) a link click to the search page and
    a query typed into it."""
    steps, titles = [], []
    for lang in ("zh", "zh-tw"):
        if not os.path.isdir(os.path.join(site, lang)):
            continue
        steps.append(("go", f"/{lang}/"))
        for path in listing(site, lang, "cloudhub"):
            name = path.rstrip("/").rsplit("/", 1)[1]
            if name == "cloudhub" or name.isdigit():
                steps.append(("go", path))  # a section list
        for path in listing(site, lang, "cloudhub"):
            name = path.rstrip("/").rsplit("/", 1)[1]
            if name != "cloudhub" and not name.isdigit():  # a monograph, then Back
                steps += [("go", path), ("back",)]
                html = open(os.path.join(site, path.strip("/"), "index.html"), encoding="utf-8").read()
                m = re.search(r'<h1 class="post-title[^"]*">\s*([^<\s]+)', html)
                if m:
                    titles.append((lang, m.group(1)))
        steps.append(("go", f"/{lang}/archives/"))
        steps += [("go", p) for p in listing(site, lang, "tags")]
    searches = [("search", f"/{lang}/search/", words) for lang, words in titles[:SEARCHES]]
    if STEPS:
        return steps[:STEPS] + searches[:1]
    return steps + searches


def file_copy_of_site(site):
    """The site with its root-relative addresses pointed at the copy; folder
    addresses name their index.html, as file:// shows no folder's page."""
    root = tempfile.mkdtemp(prefix="lumaroc-site-")
    shutil.copytree(site, root, dirs_exist_ok=True)
    prefix = ("file://" + root + "/").encode()
    attr = re.compile(rb'((?:href|src|content)="(?:0; url=)?)/(?!/)([^"#?]*)')
    css = re.compile(rb"url\((['\"]?)/(?!/)")

    def point(m):
        path = m.group(2)
        if path == b"" or path.endswith(b"/"):
            path += b"index.html"
        return m.group(1) + prefix + path

    for folder, _, files in os.walk(root):
        for name in files:
            path = os.path.join(folder, name)
            if name.endswith(".html"):
                data = open(path, "rb").read()
                open(path, "wb").write(attr.sub(point, data))
            elif name.endswith(".css"):
                data = open(path, "rb").read()
                open(path, "wb").write(css.sub(lambda m: b"url(" + m.group(1) + prefix, data))
    return root


def tree(pid):
    """Names of a process and all its descendants, by process id."""
    children = {}
    names = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                stat = open(f"/proc/{entry}/stat").read()
                names[int(entry)] = stat.split("(", 1)[1].rsplit(")", 1)[0]
                children.setdefault(int(stat.rsplit(")", 1)[1].split()[1]), []).append(int(entry))
            except OSError:
                pass
    found, todo = {}, [pid]
    while todo:
        p = todo.pop()
        todo.extend(children.get(p, []))
        found[p] = names.get(p, "")
    return found


def pss_by_name(pid):
    """PSS in KiB of a process tree, summed by process name."""
    sums = {}
    for p, name in tree(pid).items():
        try:
            for line in open(f"/proc/{p}/smaps_rollup"):
                if line.startswith("Pss:"):
                    sums[name] = sums.get(name, 0) + int(line.split()[1])
        except OSError:
            pass
    return sums


# Clicks the page's own link to the address, or (when the page has none)
# a link added for it: the same navigation either way. The old document is
# marked, so the new one is told apart even when it has the same address.
CLICK = ("(to => { const u = new URL(to, location.href).href;"
         " let a = [...document.links].find(l => l.href === u);"
         " if (!a) { a = document.createElement('a'); a.href = u; document.body.append(a); }"
         " window.__left = true; const t = performance.timeOrigin + performance.now(); a.click();"
         " return [u, t]; })")
TYPE = ("(w => { const i = document.querySelector('#search input'); if (!i) return false;"
        " i.focus(); i.value = w; i.dispatchEvent(new Event('input', {bubbles: true})); return true; })")


class Session:
    def __init__(self, display, binary, address, uri=None):
        self.address = address  # (origin, site path) -> the address this program loads it from
        self.port = harness.free_port()
        self.home = tempfile.mkdtemp(prefix="lumaroc-bench-home-")
        env = dict(display.env, WEBKIT_INSPECTOR_HTTP_SERVER=f"127.0.0.1:{self.port}", HOME=self.home,
                   XDG_DATA_HOME=os.path.join(self.home, "data"), XDG_CACHE_HOME=os.path.join(self.home, "cache"))
        command = ["dbus-run-session", "--", binary] + ([uri] if uri else [])
        self.proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                     start_new_session=True)
        self.inspector = Inspector(self.port, timeout=60)
        self.wait_href(lambda h: h.rstrip("/").endswith("zh") or h.endswith("zh/index.html"))
        self.inspector.eval(FCP, timeout=60)
        self.origin = re.match(r"[a-z]+://[^/]*", self.inspector.eval("location.href")).group(0)

    def wait_href(self, ok, timeout=60, fresh=True):
        """Waits for a loaded document (with `fresh`, not one marked as left)
        whose address satisfies `ok`."""
        expression = "document.readyState !== 'loading' && " + ("!window.__left && " if fresh else "") + "location.href"
        deadline = time.time() + timeout
        while time.time() < deadline:
            try:
                href = self.inspector.eval(expression)
                if href and ok(href):
                    return href
            except Exception:  # noqa: BLE001 - a document between navigations
                pass
            time.sleep(0.01)
        raise TimeoutError("the page did not arrive")

    def go(self, path):
        """Link click to the page at `path`; seconds to its first paint."""
        target, clicked = self.now(CLICK + "(" + json.dumps(self.address(self.origin, path)) + ")")
        self.wait_href(lambda h: h == target)
        return (self.inspector.eval(FCP, timeout=60) - clicked) / 1000.0

    def now(self, expression):
        """Evaluates `expression` in one exchange, so its answer leaves before
        a navigation it starts replaces the document."""
        reply = self.inspector._call("Runtime.evaluate", {"expression": expression, "returnByValue": True})
        if reply.get("wasThrown"):
            raise RuntimeError(str(reply["result"]))
        return reply["result"]["value"]

    def back(self):
        before = self.inspector.eval("location.href")
        self.now("window.__left = true, history.back(), true")
        # A page restored from the back/forward cache keeps its old mark.
        self.wait_href(lambda h: h != before, fresh=False)

    def search(self, words):
        deadline = time.time() + 20
        while not self.inspector.eval(TYPE + "(" + json.dumps(words) + ")"):
            if time.time() > deadline:
                raise TimeoutError("no search box")
            time.sleep(0.05)
        # Results, or the message of a search that found nothing or failed.
        self.inspector.eval("new Promise(r => { const t = Date.now(); const f = () =>"
                            " document.querySelector('.pagefind-ui__result, .pagefind-ui__message')"
                            " || Date.now() - t > 10000 ? r(true) : setTimeout(f, 20); f(); })", timeout=30)

    def walk(self, plan):
        times = []
        for step in plan:
            if step[0] == "go":
                times.append(self.go(step[1]))
            elif step[0] == "back":
                self.back()
            else:
                times.append(self.go(step[1]))
                self.search(step[2])
        return times

    def memory(self):
        time.sleep(2.0)  # let the last page settle
        by_name = pss_by_name(self.proc.pid)
        webs = sum(1 for name in tree(self.proc.pid).values() if name.startswith("WebKitWebProc"))
        return sum(by_name.values()), webs, by_name

    def close(self):
        self.inspector.close()
        os.killpg(self.proc.pid, 15)
        self.proc.wait()
        shutil.rmtree(self.home, ignore_errors=True)


def run(display, binary, address, plan, uri=None):
    session = Session(display, binary, address, uri)
    try:
        times = session.walk(plan)
        first = session.memory()
        for _ in range(ROUNDS - 1):
            times += session.walk(plan)
        last = session.memory()
        return times, first, last
    finally:
        session.close()


def p95(values):
    values = sorted(values)
    return values[min(len(values) - 1, round(0.95 * (len(values) - 1)))]


def main():
    plan = walk_plan(SITE)
    copy = file_copy_of_site(SITE)
    display = harness.Display()
    try:
        reader = run(display, READER, lambda origin, p: origin + p, plan)
        baseline = run(display, BASELINE, lambda origin, p: "file://" + copy + p + "index.html", plan,
                       "file://" + copy + "/zh/index.html")
    finally:
        display.close()
        shutil.rmtree(copy, ignore_errors=True)
    navigations = len(plan)
    print(f"figure navigations_per_walk = {navigations} navigations")
    print(f"figure walks = {ROUNDS} walks")
    for name, (times, first, last) in (("reader", reader), ("plain", baseline)):
        print(f"figure {name}_page_median = {statistics.median(times) * 1000:.0f} ms")
        print(f"figure {name}_page_p95 = {p95(times) * 1000:.0f} ms")
        print(f"figure {name}_pss_first_walk = {first[0] / 1024:.1f} MiB")
        print(f"figure {name}_pss_last_walk = {last[0] / 1024:.1f} MiB")
        print(f"figure {name}_web_processes = {last[1]} processes")
        for process, kib in sorted(last[2].items()):
            print(f"figure {name}_pss_last_walk[{process}] = {kib / 1024:.1f} MiB")
    (rt, rf, rl), (bt, bf, bl) = reader, baseline
    print(f"ratio page_median = {statistics.median(rt) / statistics.median(bt):.2f} (goal ≤ 1.00)")
    print(f"ratio page_p95 = {p95(rt) / p95(bt):.2f} (goal ≤ 1.10)")
    print(f"ratio pss_first_walk = {rf[0] / bf[0]:.2f} (goal ≤ 0.85)")
    print(f"ratio reader_growth = {rl[0] / rf[0]:.3f} (goal < 1.05)")
    print(f"figure plain_growth = {bl[0] / bf[0]:.3f} ×")


if __name__ == "__main__":
    main()
