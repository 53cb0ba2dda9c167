#!/usr/bin/env python3
"""The development server answers every method like the content server, and
the same with its cache of decoded files as without it (and with one too
small for most files).

usage: serve_test.py LUMAROC_SERVE FIXTURE_DIR [Class[.test_name] ...]
"""
import http.client, os, subprocess, sys, unittest, urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import runner  # noqa: E402

ARGS = runner.arguments("serve", "root")
serve, root = ARGS.serve, ARGS.root

tag = "/zh/tags/" + urllib.parse.quote("豆科植物") + "/"
# Name of the checks, path asked for, file that answers it, its content type.
CASES = [
    ("root", "/", "index.html", "text/html"),
    ("zh", "/zh", "zh/index.html", "text/html"),
    ("tag", tag, "zh/tags/豆科植物/index.html", "text/html"),
    ("page_with_query", "/zh/cloudhub/2025-d%C9%91hu%C9%91ng/?x=1", "zh/cloudhub/2025-dɑhuɑng/index.html", "text/html"),
    ("font", "/katex/fonts/KaTeX_Main-Regular.woff2", "katex/fonts/KaTeX_Main-Regular.woff2", "application/font-woff"),
    ("wasm", "/pagefind/wasm.unknown.pagefind", "pagefind/wasm.unknown.pagefind", "application/gzip"),
    ("favicon", "/favicon.ico", "index.html", "text/html"),
    ("missing_svg", "/missing.svg", "index.html", "image/svg+xml"),
]
# The servers beside the one with the default cache, by the option they add.
OTHERS = [("cache_0", ("--cache-bytes", "0")), ("cache_100", ("--cache-bytes", "100"))]


def start(*extra):
    proc = subprocess.Popen([serve, "--port", "0", "--root", root, *extra], stdout=subprocess.PIPE, text=True)
    line = proc.stdout.readline()
    return proc, int(line.split("127.0.0.1:")[1].split("/")[0])


def whole(method, path, at, headers=None):
    c = http.client.HTTPConnection("127.0.0.1", at, timeout=10)
    c.request(method, path, body=b"x" if method == "POST" else None, headers=headers or {})
    r = c.getresponse()
    body = r.read()
    c.close()
    return r.status, sorted(r.getheaders()), body


def read(rel):
    with open(os.path.join(root, rel), "rb") as f:
        return f.read()


def same(name, got, want):
    assert got == want, f"{name}: got {got!r}, want {want!r}"


class Answers(unittest.TestCase):
    """One server with the default cache and one for each of OTHERS, started
    for the class; a check for each path and way of asking is added below."""

    @classmethod
    def setUpClass(cls):
        cls.port = cls.server()
        cls.others = {name: cls.server(*option) for name, option in OTHERS}

    @classmethod
    def server(cls, *extra):
        proc, port = start(*extra)
        cls.addClassCleanup(proc.wait, timeout=10)
        cls.addClassCleanup(proc.terminate)
        return port

    def fetch(self, method, path, headers=None):
        status, headers, body = whole(method, path, self.port, headers)
        h = dict(headers)
        return status, h.get("Content-Type"), h.get("Access-Control-Allow-Origin"), body


def add_checks(key, path, rel, ctype):
    def want():
        return 200, ctype, "http://lumaroc.localhost", read(rel)

    ways = [("get", "GET", "GET", None), ("post", "POST", "POST", None),
            ("range", "Range", "GET", {"Range": "bytes=0-3"}),
            ("br", "br", "GET", {"Accept-Encoding": "br, gzip"})]
    for way, label, method, headers in ways:
        runner.add_test(Answers, f"test_{way}_{key}", f"{label} {path}",
                        lambda self, label=label, method=method, headers=headers:
                        same(f"{label} {path}", self.fetch(method, path, headers), want()))
    runner.add_test(Answers, f"test_head_{key}", f"HEAD {path}",
                    lambda self: same(f"HEAD {path}", self.fetch("HEAD", path), want()[:3] + (b"",)))

    for other, option in OTHERS:
        def same_answer(self, other=other):
            at = self.others[other]
            # Twice, so that the second answer comes from the cache.
            for _ in range(2):
                cached = whole("GET", path, self.port)
                same(f"same answer {path} on :{at}", whole("GET", path, at), cached)
        runner.add_test(Answers, f"test_same_answer_{key}_{other}", f"same answer {path} with {' '.join(option)}",
                        same_answer)


for case in CASES:
    add_checks(*case)

if __name__ == "__main__":
    runner.main()
