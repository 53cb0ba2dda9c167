"""toggle_fullscreen, get_fullscreen_state and prewarm_window through the
real reader's script bridge under Xvfb + openbox: the page's call switches
the window to a frameless window over the whole screen and back to the
exact frame, position and size; argument and colour errors reach the page
as their texts; F11 does the same through the page's fullscreen client.

usage: reader_fullscreen_test.py PATH/TO/lumaroc [Class[.test_name] ...]"""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "support"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "harness"))
import runner  # noqa: E402
from harness import ReaderTestCase, invoke, rejects  # noqa: E402

ARGS = runner.arguments("binary")


def frame_extents(reader):
    out = reader.display.x("xprop", "-id", reader.window, "_NET_FRAME_EXTENTS")
    return [int(v) for v in out.split("=")[1].split(",")] if "=" in out else None


def wait_geometry(reader, want, timeout=10):
    deadline = time.time() + timeout
    got = None
    while time.time() < deadline:
        got = (reader.geometry(), frame_extents(reader))
        if want(*got):
            time.sleep(0.3)  # settled: still so a moment later
            again = (reader.geometry(), frame_extents(reader))
            if want(*again):
                return again
        time.sleep(0.1)
    raise AssertionError(f"window never reached the expected geometry; last {got}")


class ReaderFullscreen(ReaderTestCase):
    """One reader: each check starts from and returns to the framed window
    measured at the start, then the user's close."""

    binary = ARGS.binary

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        try:
            cls.screen = (0, 0, cls.display.width, cls.display.height)
            cls.before = wait_geometry(cls.reader, lambda g, f: f is not None and any(f))
        except BaseException:
            cls.tearDownClass()
            raise

    def setUp(self):
        self.addCleanup(self.leave_fullscreen)

    def leave_fullscreen(self):
        """Brings back the framed window where a failed check left it fullscreen."""
        reader = self.reader
        if reader.proc.poll() is None and reader.eval(invoke("get_fullscreen_state")):
            reader.eval(invoke("toggle_fullscreen"))
            wait_geometry(reader, lambda g, f: (g, f) == self.before)

    def test_toggle_through_the_bridge(self):
        """toggle through the bridge"""
        reader, screen, before = self.reader, self.screen, self.before
        assert reader.eval(invoke("toggle_fullscreen")) is True
        assert reader.eval(invoke("get_fullscreen_state")) is True
        wait_geometry(reader, lambda g, f: g == screen and (f is None or not any(f)))
        assert reader.eval(invoke("toggle_fullscreen")) is False
        assert reader.eval(invoke("get_fullscreen_state")) is False
        after = wait_geometry(reader, lambda g, f: (g, f) == before)
        assert after == before, (after, before)

    def test_flag_during_the_settle_delay(self):
        """flag during the settle delay"""
        reader = self.reader
        # Both calls leave together; the read answers before the toggle does.
        both = reader.eval("Promise.all([" + invoke("toggle_fullscreen") + ", "
                           + invoke("get_fullscreen_state") + "])")
        assert both == [True, False], both
        both = reader.eval("Promise.all([" + invoke("toggle_fullscreen") + ", "
                           + invoke("get_fullscreen_state") + "])")
        assert both == [False, True], both
        wait_geometry(reader, lambda g, f: (g, f) == self.before)

    def test_prewarm_answers_and_errors(self):
        """prewarm answers and errors"""
        reader = self.reader
        assert reader.eval(invoke("prewarm_window", {"color": "#1e1e1e"})) is None
        assert reader.eval(invoke("prewarm_window", {"color": "#fff"})) is None
        assert rejects(reader, invoke("prewarm_window")) == (
            "invalid args `color` for command `prewarm_window`: "
            "command prewarm_window missing required key color")
        assert rejects(reader, invoke("prewarm_window", {"color": 5})).startswith(
            "invalid args `color` for command `prewarm_window`: ")
        assert rejects(reader, invoke("prewarm_window", {"color": "transparent"})) == "不支持的颜色: transparent"
        assert rejects(reader, invoke("prewarm_window", {"color": "#12345"})) == "无效的颜色格式: #12345"

    def test_f11_through_the_page_client(self):
        """F11 through the page client"""
        reader, display = self.reader, self.display
        # The client defines its globals once it has prewarmed the window.
        assert reader.wait_for("typeof window.shellToggleFullscreen === 'function'", 20), \
            "the page's fullscreen client never started (no window.shellToggleFullscreen)"
        display.x("xdotool", "windowactivate", "--sync", reader.window)
        display.x("xdotool", "key", "F11")
        assert reader.wait_for("document.body.classList.contains('fsmode')", 10)
        wait_geometry(reader, lambda g, f: g == self.screen and (f is None or not any(f)))
        time.sleep(0.3)  # the client's cool-down
        display.x("xdotool", "key", "Escape")
        assert reader.wait_for("!document.body.classList.contains('fsmode')", 10)
        wait_geometry(reader, lambda g, f: (g, f) == self.before)

    # Last: under AddressSanitizer the reader's exit is where LeakSanitizer
    # checks what the checks above left behind.
    def test_closing_the_window_exits_0(self):
        """closing the window exits 0"""
        self.reader.close_and_expect_exit_0()


if __name__ == "__main__":
    runner.main()
