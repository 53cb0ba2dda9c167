"""The reader's own keys in the real window under Xvfb + openbox, pressed
with xdotool: find in page, history (keys and mouse buttons), reload, print,
and the keys that belong to the page still reaching it.

usage: keys_test.py PATH/TO/lumaroc [Class[.test_name] ...]"""

import os
import sys
import time
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "harness"))
import runner  # noqa: E402
from harness import ReaderTestCase  # noqa: E402

ARGS = runner.arguments("binary")
WORD = "本品"  # opens every monograph's origin paragraph and nearly every description that follows
MONOGRAPH = "/zh/cloudhub/2025-tubeimu/"
LISTING, PAGE = "/zh/archives/", "/zh/instructions/"


class ReaderKeys(ReaderTestCase):
    """One reader, its keys pressed in turn. Each check starts from the page
    it needs and leaves the find bar closed and the page's keys unhooked."""

    binary = ARGS.binary

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        try:
            cls.full_height = cls.reader.eval("innerHeight")
        except BaseException:
            cls.tearDownClass()
            raise

    def navigate(self, expression):
        # Started a little later; the evaluation answers at once either way.
        self.reader.eval(f"setTimeout(() => {expression}, 50), true")

    def open_page(self, path):
        """Loads `path` afresh, whether or not it is the page shown now."""
        self.reader.eval("window.__beforeOpen = true")
        self.navigate(f"location.assign({path!r})")
        assert self.reader.wait_for(f"window.__beforeOpen === undefined && location.pathname === {path!r}"
                                    " && document.readyState === 'complete'", 30), f"{path} did not load"

    def key(self, *keys):
        self.display.x("xdotool", "windowactivate", "--sync", self.reader.window)
        self.display.x("xdotool", "key", "--clearmodifiers", *keys)

    def path(self):
        return urllib.parse.unquote(self.reader.eval("location.pathname"))

    def settle(self, expected_path, seconds=1.0):
        """Nothing navigates away from `expected_path` for a while."""
        time.sleep(seconds)
        assert self.reader.wait_for("document.readyState === 'complete'", 20)
        assert self.path() == expected_path, (self.path(), expected_path)

    def follow(self, selector):
        reader = self.reader
        before = reader.eval("location.href")
        # Clicked after the evaluation has answered: a navigation cuts off the answer.
        reader.eval(f"setTimeout(() => document.querySelector({selector!r}).click(), 50), true")
        assert reader.wait_for(f"location.href !== {before!r} && document.readyState === 'complete'", 30), \
            f"following {selector} did not navigate"
        return self.path()

    def type_word(self):
        """Types WORD into the focused find bar. xdotool types characters
        outside the keymap by remapping a key, and the window may read a key
        before it sees the new mapping: retype over a garbled entry."""
        for _ in range(3):
            self.display.x("xdotool", "key", "--clearmodifiers", "ctrl+a")
            self.display.x("xdotool", "type", "--delay", "150", WORD)
            if self.reader.wait_for(f"getSelection().toString() === {WORD!r}", 5):
                time.sleep(0.5)  # let the keymap settle for the next keys
                return
        raise AssertionError("no match selected: " + repr(self.reader.eval("getSelection().toString()")))

    def visible_windows(self):
        return set(self.display.x("xdotool", "search", "--onlyvisible", "--name", ".").split())

    def unhook_page_keys(self):
        """After a check that failed half-way: the find bar closed and the
        page's key listener gone with a reload."""
        reader = self.reader
        if reader.eval("innerHeight") < self.full_height and \
                not reader.eval("document.body.classList.contains('fsmode')"):
            self.key("Escape")
            reader.wait_for(f"innerHeight === {self.full_height}", 10)
        if reader.eval("window.__keys !== undefined"):
            self.navigate("location.reload()")
            reader.wait_for("window.__keys === undefined && document.readyState === 'complete'", 30)

    def test_history(self):
        """history keys, ends of the history"""
        # The history is the reader's own from its start: this check comes first.
        reader = self.reader
        self.key("alt+Left")  # at the start of the history: nothing happens
        self.settle("/zh/")
        listing = self.follow('a[href="/zh/archives/"]')
        assert listing == "/zh/archives/", listing
        page = self.follow('a[href="/zh/instructions/"]')
        assert page == "/zh/instructions/", page
        for keys, want in [(["alt+Left"], listing), (["alt+Left"], "/zh/"), (["alt+Right"], listing),
                           (["alt+Right"], page)]:
            self.key(*keys)
            assert reader.wait_for(f"decodeURIComponent(location.pathname) === {want!r}", 20), (keys, self.path())
        self.key("alt+Right")  # at the end: nothing happens
        self.settle(page)

    def test_mouse_buttons(self):
        """mouse back and forward buttons"""
        reader, display = self.reader, self.display
        # The instructions, reached from the listing.
        self.open_page(LISTING)
        assert self.follow(f'a[href="{PAGE}"]') == PAGE, self.path()
        page = PAGE
        x, y, w, h = reader.geometry()
        display.x("xdotool", "mousemove", str(x + w // 2), str(y + h // 2))
        for button, want in [("8", "/zh/archives/"), ("9", page)]:
            display.x("xdotool", "click", button)
            assert reader.wait_for(f"decodeURIComponent(location.pathname) === {want!r}", 20), (button, self.path())

    def test_reload(self):
        """F5 and Ctrl+R reload the same address"""
        reader = self.reader
        here = reader.eval("location.href")
        for keys in (["F5"], ["ctrl+r"]):
            reader.eval("window.__beforeReload = true")
            self.key(*keys)
            assert reader.wait_for("window.__beforeReload === undefined && document.readyState === 'complete'",
                                   30), f"{keys} did not reload"
            assert reader.eval("location.href") == here

    def test_find_in_page(self):
        """find in page: Chinese text, next and previous, Esc"""
        reader, full_height = self.reader, self.full_height
        self.addCleanup(self.unhook_page_keys)  # the other checks need the keys in the page
        self.navigate(f"location.assign({MONOGRAPH!r})")
        assert reader.wait_for(f"location.pathname === {MONOGRAPH!r} && document.readyState === 'complete'", 30)
        assert reader.eval(f"document.body.innerText.split({WORD!r}).length - 1") >= 2, f"{WORD} is not twice on the page"
        self.key("ctrl+f")
        assert reader.wait_for(f"innerHeight < {full_height}", 10), "the find bar did not open"
        self.type_word()
        spot = lambda: reader.eval("(() => { const r = getSelection().getRangeAt(0).getBoundingClientRect();"
                                   " return [r.left + scrollX, r.top + scrollY]; })()")
        first = spot()
        self.key("Return")
        assert reader.wait_for(f"getSelection().toString() === {WORD!r}", 10)
        second = spot()
        assert second != first, "Enter did not move to the next match"
        self.key("shift+Return")
        time.sleep(0.5)
        assert spot() == first, "Shift+Enter did not go back"
        self.key("F3")
        time.sleep(0.5)
        assert spot() == second, "F3 did not move to the next match"
        self.key("shift+F3")
        time.sleep(0.5)
        assert spot() == first, "Shift+F3 did not go back"
        self.display.x("import", "-window", "root", "/tmp/lumaroc-find-bar.png")
        self.key("Escape")
        assert reader.wait_for(f"innerHeight === {full_height}", 10), "Esc did not close the find bar"

    def test_page_keys_reach_the_page(self):
        """keys of the page reach the page"""
        reader, full_height = self.reader, self.full_height
        self.addCleanup(self.unhook_page_keys)
        # A listener ahead of the page's own records the keys and keeps
        # them from acting.
        reader.eval("(window.__keys = [], window.addEventListener('keydown', e => {"
                    " __keys.push([e.ctrlKey, e.shiftKey, e.altKey, e.key.toLowerCase()]);"
                    " e.preventDefault(); e.stopImmediatePropagation(); }, true), true)")
        self.key("F11", "Escape", "ctrl+shift+f", "ctrl+Return", "alt+c", "ctrl+equal", "ctrl+minus", "ctrl+f")
        want = [[False, False, False, "f11"], [False, False, False, "escape"], [True, True, False, "f"],
                [True, False, False, "enter"], [False, False, True, "c"], [True, False, False, "="],
                [True, False, False, "-"]]
        pressed = "__keys.filter(k => !['control', 'shift', 'alt'].includes(k[3]))"
        # The page gets its keys from the web process in order but at its
        # own pace; Ctrl+F, the host's, may act before the last of them.
        reader.wait_for(f"{pressed}.length >= {len(want)}", 10)
        time.sleep(0.3)  # nothing more may follow: Ctrl+F is not the page's
        got = reader.eval(pressed)
        assert got == want, got
        assert reader.wait_for(f"innerHeight < {full_height}", 10), "Ctrl+F did not open the find bar"
        self.key("Escape")
        assert reader.wait_for(f"innerHeight === {full_height}", 10)
        self.navigate("location.reload()")
        assert reader.wait_for("window.__keys === undefined && document.readyState === 'complete'", 30)

    def test_slow_page_then_find_bar(self):
        """a late answer of the page about a key does not swallow the next"""
        reader, full_height = self.reader, self.full_height
        self.addCleanup(self.unhook_page_keys)
        # The page takes its time over the Ctrl of Ctrl+F and leaves it
        # unhandled; its answer comes back after the find bar has taken
        # the focus. The first key after the bar closes is still the page's.
        reader.eval("(window.__keys = [], window.addEventListener('keydown', e => {"
                    " if (e.key === 'Control') { const end = performance.now() + 800;"
                    " while (performance.now() < end) {} return; }"
                    " __keys.push(e.key.toLowerCase()); e.preventDefault(); }, true), true)")
        self.key("ctrl+f")
        assert reader.wait_for(f"innerHeight < {full_height}", 10), "Ctrl+F did not open the find bar"
        time.sleep(2)  # the page's late answers about Ctrl and F have come back
        self.key("Escape")
        assert reader.wait_for(f"innerHeight === {full_height}", 10), "Esc did not close the find bar"
        self.key("x")
        assert reader.wait_for("__keys.includes('x')", 10), reader.eval("__keys")
        self.navigate("location.reload()")
        assert reader.wait_for("window.__keys === undefined && document.readyState === 'complete'", 30)

    def test_fullscreen_and_find(self):
        """F11 reaches the page; find bar in fullscreen"""
        reader, display, full_height = self.reader, self.display, self.full_height
        # WORD is on the monograph, freshly loaded.
        self.open_page(MONOGRAPH)
        # The client binds its keys once it has heard from the host, a
        # moment after the loaded page is complete.
        assert reader.wait_for("typeof window.shellToggleFullscreen === 'function'", 30), \
            "the page's fullscreen client did not start"
        self.key("F11")
        assert reader.wait_for("document.body.classList.contains('fsmode')", 30), "F11 did not reach the page"
        assert reader.wait_for(f"innerHeight === {display.height}", 10), reader.eval("innerHeight")
        time.sleep(1.5)  # the client's cool-down and mask
        self.key("ctrl+f")
        assert reader.wait_for(f"innerHeight < {display.height}", 10), "no find bar in fullscreen"
        time.sleep(0.5)
        self.type_word()
        display.x("import", "-window", "root", "/tmp/lumaroc-find-bar-fullscreen.png")
        self.key("Escape")
        assert reader.wait_for(f"innerHeight === {display.height}", 10), "Esc did not close the find bar"
        time.sleep(1)
        assert reader.eval("document.body.classList.contains('fsmode')"), "Esc in the find bar left fullscreen"
        self.key("Escape")
        assert reader.wait_for("!document.body.classList.contains('fsmode')", 10), "Esc did not leave fullscreen"
        assert reader.wait_for(f"innerHeight === {full_height}", 10)

    def test_print_dialog(self):
        """Ctrl+P opens the print dialog, Esc dismisses it"""
        reader, display = self.reader, self.display
        before = self.visible_windows()
        self.key("ctrl+p")
        deadline = time.time() + 20
        while not (self.visible_windows() - before) and time.time() < deadline:
            time.sleep(0.2)
        dialogs = self.visible_windows() - before
        assert dialogs, "no print dialog appeared"
        time.sleep(1)
        display.x("import", "-window", "root", "/tmp/lumaroc-print.png")
        dialog = sorted(dialogs)[0]
        display.x("xdotool", "windowactivate", "--sync", dialog)
        display.x("xdotool", "key", "Escape")
        deadline = time.time() + 10
        while (self.visible_windows() & dialogs) and time.time() < deadline:
            time.sleep(0.2)
        assert not (self.visible_windows() & dialogs), "Esc did not dismiss the print dialog"
        assert reader.eval("1 + 1") == 2


if __name__ == "__main__":
    runner.main()
