#!/usr/bin/env python3
"""Rounds of bench/peer.sh: the same site packed, read and served by our
stack and by the Kiwix stack, in alternating order, with the median of the
per-round ratios (ours / theirs) printed as one "ratio" line per figure;
exits 1 when a goal is missed (not in the smoke run, BENCH_SMOKE set).

usage: peer.py --work DIR --site PUBLIC --zim-site COPY --rounds N
               --pack BIN --serve BIN --read BIN --zim-read BIN
"""
import argparse, os, re, resource, socket, statistics, subprocess, sys, time, urllib.parse

ap = argparse.ArgumentParser()
for name in ("work", "site", "zim-site", "pack", "serve", "read", "zim-read"):
    ap.add_argument("--" + name, required=True)
ap.add_argument("--rounds", type=int, default=5)
ap.add_argument("--wrk-seconds", type=int, default=int(os.environ.get("WRK_SECONDS", "5")))
ap.add_argument("--wrk-connections", type=int, default=int(os.environ.get("WRK_CONNECTIONS", "8")))
args = ap.parse_args()

# (name, goal test, goal, why we trail): a goal on every figure. Where the
# design makes us trail the peer, the goal is what that design allows and the
# line says which choice it is.
LE, GE = (lambda x, y: x <= y), (lambda x, y: x >= y)
PER_FILE = "behind by design: every file is a Brotli stream of its own, where the peer compresses files together"
UNCACHED = "behind by design: nothing is cached, every read decompresses its file again"
FIGURES = [
    ("archive_size", LE, 1.08, PER_FILE),
    ("archive_size_without_index", LE, 1.17, PER_FILE),
    ("pack_time", LE, 0.5, None),
    ("pack_cpu_time", LE, 1.0, None),
    ("lookup_longest_key_warm", LE, 0.75, None),
    ("lookup_longest_key_cold", LE, 1.0, None),
    ("read_every_file", LE, 3.5, PER_FILE + "; " + UNCACHED.split(": ", 1)[1]),
    ("largest_file_first_read", LE, 1.0, None),
    ("largest_file_repeated_read", LE, 160.0, UNCACHED + ", where the peer answers from its cache"),
    ("serve_page_rps", GE, 2.5, None),
    ("serve_page_p99", LE, 1.0, None),
    ("serve_script_rps", GE, 1.0, None),
    ("serve_script_p99", LE, 1.0, None),
    ("serve_script_rps_vs_gzip", GE, 25.0, None),
    ("server_memory_after_load", LE, 0.6, None),
]
ratios = {name: [] for name, _, _, _ in FIGURES}
raw = {}  # name -> list of (ours, theirs)


def loadavg():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def timed(cmd):
    """Wall time and CPU time (user + system, all threads) of a command."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return wall, (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def figures_of(cmd):
    out = subprocess.run(cmd, check=True, capture_output=True, text=True).stdout
    return {k: float(v) for k, v in (line.split() for line in out.splitlines() if line.strip())}


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_for(port, proc):
    for _ in range(300):
        if proc.poll() is not None:
            log = getattr(proc, "log", None)
            said = open(log, errors="replace").read()[-2000:] if log else ""
            sys.exit(f"peer: server exited early ({proc.returncode}): {proc.args}\n{said}")
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            return
        except OSError:
            time.sleep(0.05)
    sys.exit(f"peer: server did not listen: {proc.args}")


def status_of(url):
    out = subprocess.run(["curl", "-s", "-o", "/dev/null", "-w", "%{http_code}", url],
                         capture_output=True, text=True).stdout
    return out.strip()


UNITS = {"us": 1e-3, "ms": 1.0, "s": 1e3}


def wrk(url, headers=()):
    cmd = ["wrk", "-t2", f"-c{args.wrk_connections}", f"-d{args.wrk_seconds}s", "--latency"]
    for h in headers:
        cmd += ["-H", h]
    out = subprocess.run(cmd + [url], check=True, capture_output=True, text=True).stdout
    rps = float(re.search(r"Requests/sec:\s+([\d.]+)", out).group(1))
    m = re.search(r"^\s+99%\s+([\d.]+)(us|ms|s)\s*$", out, re.M)
    p99 = float(m.group(1)) * UNITS[m.group(2)]
    m = re.search(r"^\s+50%\s+([\d.]+)(us|ms|s)\s*$", out, re.M)
    p50 = float(m.group(1)) * UNITS[m.group(2)]
    if re.search(r"Non-2xx", out):
        sys.exit(f"peer: non-2xx answers from {url}")
    return rps, p50, p99


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        return int(re.search(r"VmRSS:\s+(\d+)", f.read()).group(1))


def note(name, ours, theirs):
    raw.setdefault(name, []).append((ours, theirs))
    ratios[name].append(ours / theirs)


# The monograph page: the first "2025-" page below zh/ in path order.
def monograph_path():
    pages = sorted(os.path.relpath(os.path.join(d, "index.html"), args.site).replace(os.sep, "/")
                   for d, _, files in os.walk(args.site)
                   if os.path.basename(d).startswith("2025-") and "index.html" in files)
    pages = [p for p in pages if p.startswith("zh/")]
    if not pages:
        sys.exit("peer: no monograph page in the site")
    return pages[0]


def largest_script():
    best = None
    for dirpath, _, files in os.walk(args.site):
        for f in files:
            if f.endswith(".js"):
                p = os.path.join(dirpath, f)
                if best is None or os.path.getsize(p) > os.path.getsize(best):
                    best = p
    return os.path.relpath(best, args.site).replace(os.sep, "/")


page = urllib.parse.quote(monograph_path())
script = urllib.parse.quote(largest_script())
zim = os.path.join(args.work, "site.zim")
zim_noindex = os.path.join(args.work, "site-noindex.zim")
bundle_cpp = os.path.join(args.work, "bundle.cpp")
zimwriterfs = ["zimwriterfs", "--welcome=index.html", "--illustration=peer-illustration.png",
               "--language=zho", "--title=Lumaroc", "--description=Pharmacopoeia monographs",
               "--creator=Lumaroc", "--publisher=Lumaroc", "--name=lumaroc_peer"]
print(f"peer: page /{page}, script /{script}; load average at start {loadavg()}")


def pack_round(ours_first):
    def ours():
        return timed([args.pack, "--input", args.site, "--output", bundle_cpp, "--function", "peer_table"])

    def theirs():
        for p in (zim, zim_noindex):
            if os.path.exists(p):
                os.remove(p)
        t = timed(zimwriterfs + [args.zim_site, zim])
        timed(zimwriterfs + ["--withoutFTIndex", args.zim_site, zim_noindex])
        return t

    if ours_first:
        a, b = ours(), theirs()
    else:
        b, a = theirs(), ours()
    note("pack_time", a[0], b[0])
    note("pack_cpu_time", a[1], b[1])


def read_round(ours_first):
    runs = [lambda: figures_of([args.read, args.site]), lambda: figures_of([args.zim_read, zim, args.site])]
    if ours_first:
        a, b = runs[0](), runs[1]()
    else:
        b, a = runs[1](), runs[0]()
    note("archive_size", a["archive_bytes"], os.path.getsize(zim))
    note("archive_size_without_index", a["archive_bytes"], os.path.getsize(zim_noindex))
    for name, key in (("lookup_longest_key_warm", "lookup_warm_us"), ("lookup_longest_key_cold", "lookup_cold_us"),
                      ("read_every_file", "every_file_us"), ("largest_file_first_read", "largest_first_us"),
                      ("largest_file_repeated_read", "largest_repeat_us")):
        note(name, a[key], b[key])


def start_ours():
    """Our server on a port it picks itself (--port 0), which it prints."""
    proc = subprocess.Popen([args.serve, "--port", "0"], stdout=subprocess.PIPE, text=True)
    line = proc.stdout.readline()
    m = re.search(r"http://127\.0\.0\.1:(\d+)/", line)
    if not m:
        proc.terminate()
        sys.exit(f"peer: {args.serve} printed no address: {line!r}")
    proc.stdout.close()  # it prints nothing after its address
    return proc, int(m.group(1))


def start_theirs():
    """kiwix-serve takes no port 0: a free port is chosen for it, which
    another program on this machine can take before it binds; then it says
    so, and another port is chosen."""
    log_path = os.path.join(args.work, "kiwix-serve.log")
    for _ in range(5):
        port = free_port()
        with open(log_path, "w") as log:
            proc = subprocess.Popen(["kiwix-serve", "-n", "-p", str(port), zim], stdout=log, stderr=log)
        proc.log = log_path
        while proc.poll() is None:
            try:
                socket.create_connection(("127.0.0.1", port), timeout=1).close()
                return proc, port
            except OSError:
                time.sleep(0.05)
        if "already occupied" not in open(log_path, errors="replace").read():
            break
    wait_for(port, proc)  # reports how it ended
    return proc, port


def serve_round(ours_first):
    ours, port_ours = start_ours()
    theirs = None
    try:
        theirs, port_theirs = start_theirs()
        base_ours = f"http://127.0.0.1:{port_ours}/"
        # The content address form differs between kiwix-serve versions.
        base_theirs = None
        for prefix in ("content/lumaroc_peer/", "lumaroc_peer/", "content/site/", "site/"):
            if status_of(f"http://127.0.0.1:{port_theirs}/{prefix}{page}") == "200":
                base_theirs = f"http://127.0.0.1:{port_theirs}/{prefix}"
                break
        if base_theirs is None:
            sys.exit("peer: kiwix-serve does not answer the monograph page")
        for name, path in (("page", page), ("script", script)):
            if ours_first:
                a, b = wrk(base_ours + path), wrk(base_theirs + path)
            else:
                b, a = wrk(base_theirs + path), wrk(base_ours + path)
            note(f"serve_{name}_rps", a[0], b[0])
            note(f"serve_{name}_p99", a[2], b[2])
            raw.setdefault(f"serve_{name}_p50", []).append((a[1], b[1]))
        gz = wrk(base_theirs + script, ["Accept-Encoding: gzip"])
        note("serve_script_rps_vs_gzip", raw["serve_script_rps"][-1][0], gz[0])
        note("server_memory_after_load", rss_kib(ours.pid), rss_kib(theirs.pid))
    finally:
        for p in (ours, theirs):
            if p is not None:
                p.terminate()
                p.wait(timeout=10)


for r in range(args.rounds):
    ours_first = r % 2 == 1
    pack_round(ours_first)
    read_round(ours_first)
    serve_round(ours_first)
    print(f"peer: round {r + 1}/{args.rounds} done; load average {loadavg()}", flush=True)

UNITS_OF = {"pack_time": "s", "pack_cpu_time": "s", "archive_size": "bytes", "archive_size_without_index": "bytes",
            "server_memory_after_load": "KiB", "serve_page_rps": "req/s", "serve_script_rps": "req/s",
            "serve_script_rps_vs_gzip": "req/s", "serve_page_p99": "ms", "serve_script_p99": "ms",
            "serve_page_p50": "ms", "serve_script_p50": "ms"}
print(f"peer: medians over {args.rounds} rounds (ours vs Kiwix); load average at end {loadavg()}")
for name, pairs in raw.items():
    ours = statistics.median(p[0] for p in pairs)
    theirs = statistics.median(p[1] for p in pairs)
    print(f"  {name}: {ours:.4g} vs {theirs:.4g} {UNITS_OF.get(name, 'us')}")
missed = 0
for name, test, goal, why in FIGURES:
    x = statistics.median(ratios[name])
    sign = "≤" if test is LE else "≥"
    missed += not test(x, goal)
    print(f"ratio {name} = {x:.3f} (goal {sign} {goal:.2f}{'; ' + why if why else ''})")
print(f"peer: {missed} goals missed")
# The smoke run (bench.sh --smoke) judges no goal: one short round says
# only whether the benchmark runs.
sys.exit(1 if missed and not os.environ.get("BENCH_SMOKE") else 0)
