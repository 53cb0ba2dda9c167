"""The script bridge of the real reader under a hostile page: names that
differ by a NUL, arguments that JSON cannot carry, raw posts that bypass the
page script, a 50 MB payload, deep nesting, a burst of 10,000 calls, a call
beside a reload and calls while the window closes. Each call
gets one answer, or the host's log shows it refused the message; the reader
keeps answering, its memory comes back, and 5,000 concurrent fetches of
bundle files arrive whole.

usage: bridge_test.py PATH/TO/lumaroc PATH/TO/public [Class[.test_name] ...]"""

import hashlib
import json
import os
import sys
import time
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "harness"))
import runner  # noqa: E402
from harness import ReaderTestCase, invoke, rejects  # noqa: E402

ARGS = runner.arguments("binary", "public")
RAW = "window.webkit.messageHandlers.lumarocBridge.postMessage"
REFUSED = "the script bridge answers only the application's own pages"
# The host notes each message it answers without routing it (debug level,
# GLib domain "lumaroc"); the line names the page and the reason only.
REFUSAL_LINE = "lumaroc-DEBUG: "
NO_ANSWER = "no answer"


def refusals(reader):
    return sum(1 for line in reader.stdout_text().splitlines() if REFUSAL_LINE in line and "bridge: refused" in line)


def answer_or_refusal(reader, expression, wait_ms=10000):
    """The answer to the post `expression` makes (its promise's value, or
    "rejected"). A post still unanswered after `wait_ms` fails the check
    unless the host's log has gained a refusal line meanwhile: a dropped
    message and one the host took and never answered look alike to the
    page."""
    before = refusals(reader)
    answer = reader.eval(f"Promise.race([{expression}.then(JSON.parse, e => 'rejected'),"
                         f" new Promise(r => setTimeout(() => r({NO_ANSWER!r}), {wait_ms}))])",
                         timeout=wait_ms / 1000 + 50)
    if answer == NO_ANSWER:
        assert refusals(reader) > before, \
            f"no answer to {expression[:80]} after {wait_ms} ms, and the host's log shows no refusal"
    return answer


def anonymous_kib(pid):
    """The process's own memory (heap, buffers, script heaps). Not its PSS:
    shared-library pages count in the PSS of every process that maps them,
    so it moves whenever another program using the same libraries starts or
    ends."""
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            if line.startswith("Anonymous:"):
                return int(line.split()[1])
    raise RuntimeError("no Anonymous line")


def under_asan(pid):
    """Whether the reader is an AddressSanitizer build (scripts/asan-desktop.sh)."""
    with open(f"/proc/{pid}/maps") as f:
        return "/libasan.so" in f.read()


class HostileBridge(ReaderTestCase):
    """One reader taking every hostile call in turn, then closed by the user
    while calls are still on their way."""

    binary = ARGS.binary
    reader_args = {"extra_env": {"G_MESSAGES_DEBUG": "lumaroc"}}

    def test_exact_names(self):
        """names match exactly, NUL included"""
        reader = self.reader
        assert reader.eval(invoke("get_fullscreen_state")) is False
        for name in ["get_fullscreen_state\u0000x", "get_fullscreen_state\u0000", "\u0000get_fullscreen_state"]:
            assert rejects(reader, invoke(name)) == f"Command {name} not found", repr(name)

    def test_unsendable_arguments(self):
        """arguments JSON cannot carry get one clear answer"""
        reader = self.reader
        for what, expression in [("a function", "{color: () => 1}"), ("a symbol", "{color: Symbol('c')}"),
                                 ("a DOM node", "{color: document.body}"), ("a window", "{color: window}"),
                                 ("a promise", "{color: Promise.resolve('#fff')}"),
                                 ("a string with a lone surrogate", "{color: '#fff\\udc00'}"),
                                 ("a key with a lone surrogate", "{'\\ud800': 1, color: '#fff'}"),
                                 ("a cycle", "(() => { const a = {color: '#fff'}; a.self = a; return a; })()")]:
            text = rejects(reader, f"__SHELL__.core.invoke('prewarm_window', {expression})")
            assert text == f"invalid invoke: the arguments hold {what}, which JSON cannot carry", (what, text)
        # A mistyped argument still gets the argument text, not a missing key.
        text = rejects(reader, invoke("prewarm_window", {"color": 5}))
        assert text.startswith("invalid args `color` for command `prewarm_window`: "), text

    def test_raw_posts_bypassing_the_page_script(self):
        """raw posts without the token are refused"""
        before = refusals(self.reader)
        answers = self.reader.eval("Promise.all(["
                                   f"{RAW}('not json'), {RAW}(42), {RAW}(null), {RAW}([1, 2]),"
                                   f"{RAW}({{token: 'x'.repeat(64), cmd: 'get_fullscreen_state', args: '{{}}'}}),"
                                   f"{RAW}({{token: 5, cmd: [], args: 7}}),"
                                   f"{RAW}({{cmd: 'get_fullscreen_state'}})"
                                   "].map(p => p.then(JSON.parse, e => ({rejected: String(e)}))))")
        for answer in answers:
            assert answer == {"ok": False, "error": REFUSED}, answers
        assert refusals(self.reader) == before + len(answers), "the host's log does not show each refusal"
        assert "x" * 64 not in self.reader.stdout_text(), "the log shows a message's token"

    def test_oversized_and_deep(self):
        """oversized and deeply nested calls are refused"""
        reader = self.reader
        big = rejects(reader, "__SHELL__.core.invoke('prewarm_window', {color: 'x'.repeat(50 * 1024 * 1024)})")
        assert big == "invalid invoke: the arguments are larger than 8 MiB", big
        raw = reader.eval(f"{RAW}({{token: 'x', cmd: 'c', args: 'y'.repeat(50 * 1024 * 1024)}})"
                          ".then(JSON.parse)")
        # Refused unread: by its size before its token is looked at.
        assert raw == {"ok": False, "error": "invalid invoke: the arguments are larger than 8 MiB"}, raw
        deep = rejects(reader, "(() => { let v = '#fff'; for (let i = 0; i < 100000; i++) v = [v];"
                               " return __SHELL__.core.invoke('prewarm_window', {color: v}); })()")
        assert deep.startswith("invalid invoke: the arguments "), deep
        # Posted raw, 20,000 levels deep (about as deep as WebKit carries a
        # message across; deeper ones it drops before the host sees them):
        # refused by the envelope's depth, and noted in the host's log.
        before = refusals(reader)
        raw_deep = answer_or_refusal(reader, "(() => { let v = {}; for (let i = 0; i < 20000; i++) v = {v};"
                                             f" return {RAW}(v); }})()")
        assert raw_deep in (NO_ANSWER, {"ok": False, "error": REFUSED}), raw_deep
        assert refusals(reader) > before, "the host's log shows no refusal of the deep post"
        assert reader.eval(invoke("get_fullscreen_state")) is False

    def test_burst_and_memory(self):
        """10,000 calls answered, memory comes back"""
        reader = self.reader
        pid = reader.pid()
        for _ in range(3):  # warm up the paths the burst takes
            reader.eval("Promise.all(Array.from({length: 500}, () => "
                        + invoke("get_fullscreen_state") + "))")
        start = anonymous_kib(pid)
        counts = reader.eval("Promise.all(Array.from({length: 10000}, (_, i) => (i % 3 === 0 ? "
                             + invoke("get_fullscreen_state") + " : i % 3 === 1 ? " + invoke("nope")
                             + " : " + invoke("prewarm_window", {"color": 5}) + ")"
                             ".then(v => 'ok:' + v, e => 'err:' + e))).then(a => a.reduce("
                             "(m, v) => (m[v.slice(0, 24)] = (m[v.slice(0, 24)] || 0) + 1, m), {}))")
        assert counts == {"ok:false": 3334, "err:Command nope not fou": 3333,
                          "err:invalid args `color`": 3333}, counts
        assert reader.eval(invoke("get_fullscreen_state")) is False
        if under_asan(pid):
            return  # freed memory stays in ASan's quarantine; its leak check at exit stands in
        # The answered calls hold nothing: memory comes back near the start.
        deadline = time.time() + 30
        now = anonymous_kib(pid)
        while now > start * 1.10 and time.time() < deadline:
            time.sleep(0.5)
            now = anonymous_kib(pid)
        assert now <= start * 1.10, f"anonymous memory {start} KiB before the burst, {now} KiB after"

    def test_concurrent_fetches(self):
        """5,000 concurrent fetches arrive whole"""
        reader = self.reader
        wanted = {}
        for root, _, names in os.walk(ARGS.public):
            for name in names:
                path = os.path.join(root, name)
                with open(path, "rb") as f:
                    wanted[urllib.parse.quote("/" + os.path.relpath(path, ARGS.public))] = \
                        hashlib.sha256(f.read()).hexdigest()
        urls = sorted(wanted)
        # Handed over in parts: the inspector takes small messages only.
        reader.eval("(window.bundleUrls = [], null)")
        for i in range(0, len(urls), 100):
            reader.eval("(window.bundleUrls.push(..." + json.dumps(urls[i:i + 100]) + "), null)")
        rounds = -(-5000 // len(urls))
        # Every file fetched `rounds` times at once; each URL's answers
        # must agree, and their digest must be the file's.
        got = reader.eval(
            "(async () => { const hex = d => Array.from(new Uint8Array(d), x => x.toString(16).padStart(2, '0'))"
            ".join(''); const all = []; for (let r = 0; r < " + str(rounds) + "; r++) for (const u of bundleUrls)"
            " all.push(fetch(u).then(a => a.arrayBuffer()).then(b => crypto.subtle.digest('SHA-256', b))"
            ".then(d => [u, hex(d)])); const out = {}; for (const [u, d] of await Promise.all(all))"
            " out[u] = out[u] === undefined || out[u] === d ? d : 'differs between answers'; return out; })()",
            timeout=300)
        assert rounds * len(urls) >= 5000
        wrong = [u for u in urls if got.get(u) != wanted[u]]
        assert not wrong, f"{len(wrong)} of {len(urls)} files answered wrongly, first {wrong[:5]}"

    def leave_fullscreen(self):
        """The window as the other checks expect it: not fullscreen."""
        if self.reader.eval(invoke("get_fullscreen_state")):
            self.reader.eval(invoke("toggle_fullscreen"))
            self.reader.wait_for(invoke("get_fullscreen_state") + ".then(s => !s)", 10)

    def test_call_beside_reload(self):
        """a call in the same task as a reload takes effect once"""
        reader = self.reader
        self.addCleanup(self.leave_fullscreen)  # an even number of trials ends where it began, unless one fails
        # The call and the reload in one task: the call must still take
        # effect, once (an even number of toggles would look like none).
        for trial in range(6):
            was = reader.eval(invoke("get_fullscreen_state"))
            reader.eval("(window.beforeReload = true, null)")
            reader.eval("(" + invoke("toggle_fullscreen") + ", location.reload(), null)")
            assert reader.wait_for("window.beforeReload === undefined && document.readyState === 'complete'",
                                   30), "the page did not reload"
            assert reader.wait_for(invoke("get_fullscreen_state") + ".then(s => s === " +
                                   ("false" if was else "true") + ")", 10), f"trial {trial}: no switch"
            time.sleep(1)
            assert reader.eval(invoke("get_fullscreen_state")) is (not was), f"trial {trial}: switched twice"

    # Last: under AddressSanitizer the reader's exit is where LeakSanitizer
    # checks what the calls above and these left behind.
    def test_calls_while_closing(self):
        """calls while the window closes: exit 0"""
        self.reader.eval("(Array.from({length: 2000}, () => " + invoke("get_fullscreen_state")
                         + ".catch(() => 0)), setTimeout(() => Array.from({length: 2000}, () => "
                         + invoke("prewarm_window", {"color": "#1e1e1e"}) + ".catch(() => 0)), 0), null)")
        self.reader.close_and_expect_exit_0()


if __name__ == "__main__":
    runner.main()
