#!/usr/bin/env python3
"""The development server answers every method like the content server.

usage: serve_test.py LUMAROC_SERVE FIXTURE_DIR
"""
import http.client, os, subprocess, sys, urllib.parse

serve, root = sys.argv[1], sys.argv[2]
proc = subprocess.Popen([serve, "--port", "0", "--root", root], stdout=subprocess.PIPE, text=True)
failures = 0
try:
    line = proc.stdout.readline()
    port = int(line.split("127.0.0.1:")[1].split("/")[0])

    def fetch(method, path, headers=None):
        c = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
        c.request(method, path, body=b"x" if method == "POST" else None, headers=headers or {})
        r = c.getresponse()
        body = r.read()
        c.close()
        return r.status, r.getheader("Content-Type"), r.getheader("Access-Control-Allow-Origin"), body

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
finally:
    proc.terminate()
    proc.wait(timeout=10)

total = 5 * len(cases)
print(f"{total - failures} passed, {failures} failed")
sys.exit(1 if failures else 0)
