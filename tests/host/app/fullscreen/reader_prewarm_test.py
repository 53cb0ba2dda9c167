"""What prewarm_window paints in the real reader under Xvfb + openbox, read
back from the X server: the web view's default background (seen through a
page made transparent) and the native window's fill (the X background that
the server paints into an area uncovered while the reader is stopped, so
that nothing of the reader's own drawing can stand in for it), after a
direct call and after the page's theme switch, in the dark and the light
theme.

usage: reader_prewarm_test.py PATH/TO/lumaroc [Class[.test_name] ...]"""

import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "support"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "harness"))
import runner  # noqa: E402
from harness import ReaderTestCase, invoke  # noqa: E402

ARGS = runner.arguments("binary")

# The page colours the fullscreen client hands to prewarm_window.
THEME_COLOURS = {"dark": (30, 30, 30), "light": (255, 255, 255)}
# A colour that neither theme paints and that the covering window shows.
COVER = (255, 0, 255)

# Hides the page and lets the web view's own background show through it.
TRANSPARENT_PAGE = ("(() => { for (const e of [document.documentElement, document.body])"
                    " e.style.setProperty('background', 'transparent', 'important');"
                    " document.body.style.setProperty('visibility', 'hidden', 'important'); return null; })()")


def pixels(display, x, y, width, height):
    """The colours of a rectangle of the screen as a set of (r, g, b)."""
    raw = subprocess.run(["import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}", "-depth", "8", "rgb:-"],
                         env=display.env, capture_output=True, timeout=30, check=True).stdout
    assert len(raw) == width * height * 3, f"import gave {len(raw)} bytes for {width}x{height}"
    return {tuple(raw[i:i + 3]) for i in range(0, len(raw), 3)}


def wait_pixels(display, area, want, timeout=10):
    """Waits until every pixel of `area` is `want`; answers the last colours seen."""
    deadline = time.time() + timeout
    while True:
        seen = pixels(display, *area)
        if seen == {want} or time.time() > deadline:
            return seen
        time.sleep(0.1)


class PrewarmPaint(ReaderTestCase):
    """One reader on a transparent start page: each theme's check first
    paints another colour through the bridge, then switches the theme with
    the page's own switch and reads both backgrounds."""

    binary = ARGS.binary

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        try:
            reader = cls.reader
            # The client prewarms once at start, then defines its globals.
            assert reader.wait_for("typeof window.shellToggleFullscreen === 'function'", 20), \
                "the page's fullscreen client never started"
            reader.eval(TRANSPARENT_PAGE)
            x, y, w, h = reader.geometry()
            # The middle of the client area: the web view; a square beside it
            # that a covering window uncovers.
            cls.view_area = (x + w // 2 - 20, y + h // 2 - 20, 40, 40)
            cls.cover_area = (x + 100, y + 100, 200, 150)
        except BaseException:
            cls.tearDownClass()
            raise

    def web_view_colour(self, want):
        seen = wait_pixels(self.display, self.view_area, want)
        assert seen == {want}, f"the web view shows {sorted(seen)[:4]}, not {want}"

    def window_fill(self, want):
        """Stops the reader, maps an override-redirect window over part of it
        and unmaps it: the X server fills the uncovered area with the
        window's background, which only the prewarm sets."""
        display, reader = self.display, self.reader
        x, y, w, h = self.cover_area
        pid = reader.pid()
        os.kill(pid, signal.SIGSTOP)
        try:
            cover = subprocess.Popen(["xmessage", "-bg", "#%02x%02x%02x" % COVER, "-xrm", "*overrideRedirect: true",
                                      "-geometry", f"{w}x{h}+{x}+{y}", " "],
                                     env=display.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                # Inside its text pane, clear of the pane's border and scroll bar.
                inner = (x + 40, y + 30, w - 80, 50)
                seen = wait_pixels(display, inner, COVER)
                assert seen == {COVER}, f"the covering window never showed: {sorted(seen)[:4]}"
            finally:
                cover.kill()
                cover.wait()
            seen = wait_pixels(display, inner, want)
            assert seen == {want}, f"the uncovered window shows {sorted(seen)[:4]}, not its fill {want}"
        finally:
            os.kill(pid, signal.SIGCONT)

    def switch_theme(self, theme):
        reader = self.reader
        if reader.eval("document.documentElement.dataset.theme") != theme:
            reader.eval("(document.getElementById('theme-toggle').click(), null)")
        assert reader.eval("document.documentElement.dataset.theme") == theme

    def check_theme(self, theme, before):
        """`before` through the bridge, then the theme's colour through the
        page's theme switch, each on the web view and the window."""
        assert self.reader.eval(invoke("prewarm_window", {"color": "rgb(%d, %d, %d)" % before})) is None
        self.web_view_colour(before)
        self.window_fill(before)
        self.switch_theme(theme)
        self.web_view_colour(THEME_COLOURS[theme])
        self.window_fill(THEME_COLOURS[theme])

    def test_dark_theme(self):
        """dark theme: #1e1e1e on the web view and the window"""
        self.check_theme("dark", (18, 52, 86))

    def test_light_theme(self):
        """light theme: #ffffff on the web view and the window"""
        self.check_theme("light", (86, 52, 18))

    # Last: under AddressSanitizer the reader's exit is where LeakSanitizer
    # checks what the checks above left behind.
    def test_closing_the_window_exits_0(self):
        """closing the window exits 0"""
        self.reader.close_and_expect_exit_0()


if __name__ == "__main__":
    runner.main()
