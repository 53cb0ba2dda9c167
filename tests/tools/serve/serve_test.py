#!/usr/bin/env python3
"""The development server answers every method like the content server, and
the same with its cache of decoded files as without it (and with one too
small for most files).

usage: serve_test.py LUMAROC_SERVE FIXTURE_DIR
"""
import http.client, os, subprocess, sys, urllib.parse

serve, root = sys.argv[1], sys.argv[2]


def start(*extra):
    proc = subprocess.Popen([serve, "--port", "0", "--root", root, *extra], stdout=subprocess.PIPE, text=True)
    line = proc.stdout.readline()
    return proc, int(line.split("127.0.0.1:")[1].split("/")[0])


servers = [start(), start("--cache-bytes", "0"), start("--cache-bytes", "100")]
port = servers[0][1]
failures = 0
try:
    def whole(method, path, headers=None, at=None):
        c = http.client.HTTPConnection("127.0.0.1", at or port, timeout=10)
        c.request(method, path, body=b"x" if method == "POST" else None, headers=headers or {})
        r = c.getresponse()
        body = r.read()
        c.close()
        return r.status, sorted(r.getheaders()), body

    def fetch(method, path, headers=None):
        status, headers, body = whole(method, path, headers)
        h = dict(headers)
        return status, h.get("Content-Type"), h.get("Access-Control-Allow-Origin"), body

    def check(name, got, want):
        global failures
        if got != want:
            failures += 1
            print(f"FAIL {name}: got {got!r}, want {want!r}")

    def read(rel):
        with open(os.path.join(root, rel), "rb") as f:
            return f.read()

    tag = "/zh/tags/" + urllib.parse.quote("豆科植物") + "/"
    cases = [
        ("/", "index.html", "text/html"),
        ("/zh", "zh/index.html", "text/html"),
        (tag, "zh/tags/豆科植物/index.html", "text/html"),
        ("/zh/cloudhub/2025-d%C9%91hu%C9%91ng/?x=1", "zh/cloudhub/2025-dɑhuɑng/index.html", "text/html"),
        ("/katex/fonts/KaTeX_Main-Regular.woff2", "katex/fonts/KaTeX_Main-Regular.woff2", "application/font-woff"),
        ("/pagefind/wasm.unknown.pagefind", "pagefind/wasm.unknown.pagefind", "application/gzip"),
        ("/favicon.ico", "index.html", "text/html"),
        ("/missing.svg", "index.html", "image/svg+xml"),
    ]
    for path, rel, ctype in cases:
        want = (200, ctype, "http://lumaroc.localhost", read(rel))
        check(f"GET {path}", fetch("GET", path), want)
        check(f"POST {path}", fetch("POST", path), want)
        check(f"Range {path}", fetch("GET", path, {"Range": "bytes=0-3"}), want)
        check(f"br {path}", fetch("GET", path, {"Accept-Encoding": "br, gzip"}), want)
        check(f"HEAD {path}", fetch("HEAD", path), want[:3] + (b"",))
        # Twice each, so that the second answer comes from the cache.
        for _ in range(2):
            cached = whole("GET", path)
            for _, other in servers[1:]:
                check(f"same answer {path} on :{other}", whole("GET", path, at=other), cached)
finally:
    for proc, _ in servers:
        proc.terminate()
        proc.wait(timeout=10)

total = 9 * len(cases)
print(f"{total - failures} passed, {failures} failed")
sys.exit(1 if failures else 0)
