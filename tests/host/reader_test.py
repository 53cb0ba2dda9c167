"""The real reader under Xvfb + openbox: the window, the start page, the
script bridge with its capability check, and how the process ends.

usage: reader_test.py PATH/TO/lumaroc [Class[.test_name] ...]"""

import json
import os
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "harness"))
import runner  # noqa: E402
from harness import ReaderTestCase, invoke, rejects  # noqa: E402

ARGS = runner.arguments("binary")
WINDOW = "__SHELL__.window.getCurrentWindow()"


class ReaderWindow(ReaderTestCase):
    """One reader: its window, its page and its bridge, then the user's close."""

    binary = ARGS.binary

    def restore_window(self):
        """Leaves fullscreen and maximised and brings back the window's 1200 x 800."""
        reader = self.reader
        if reader.eval(f"{WINDOW}.isFullscreen()"):
            reader.eval(f"{WINDOW}.setFullscreen(false)")
            reader.wait_for(f"{WINDOW}.isFullscreen().then(f => !f)", 10)
        if reader.eval(f"{WINDOW}.isMaximized()"):
            reader.eval(f"{WINDOW}.toggleMaximize()")
            reader.wait_for(f"{WINDOW}.isMaximized().then(m => !m)", 10)
        if reader.geometry()[2:] != (1200, 800):
            self.display.x("xdotool", "windowsize", reader.window, "1200", "800")
            deadline = time.time() + 10
            while reader.geometry()[2:] != (1200, 800) and time.time() < deadline:
                time.sleep(0.2)

    def test_window(self):
        """window title, size, centre"""
        reader, display = self.reader, self.display
        assert reader.title() == "Lumaroc", reader.title()
        x, y, w, h = reader.geometry()
        assert (w, h) == (1200, 800), (w, h)
        # Centred: the client area's centre lies on the screen's, give or
        # take the window manager's frame.
        assert abs(x + w / 2 - display.width / 2) <= 4, (x, w)
        assert abs(y + h / 2 - display.height / 2) <= 30, (y, h)
        assert reader.eval("__SHELL__.window.getCurrentWindow().isDecorated()") is True

    def test_minimum_size(self):
        """minimum size"""
        reader = self.reader
        self.addCleanup(self.restore_window)
        self.display.x("xdotool", "windowsize", reader.window, "300", "200")
        time.sleep(1.5)
        _, _, w, h = reader.geometry()
        assert w >= 600 and h >= 400, (w, h)
        assert (w, h) != (1200, 800), "the window manager did not resize at all"

    def test_start_page(self):
        """start page and its redirect"""
        reader = self.reader
        root = reader.eval("fetch('/index.html').then(r => r.text())")
        assert "/zh/" in root, root[:200]
        assert reader.eval("location.href") == "lumaroc://localhost/zh/"
        assert reader.eval("document.documentElement.lang").startswith("zh")

    def test_bridge_members(self):
        """bridge members"""
        reader = self.reader
        members = reader.eval("Object.keys(__SHELL__)")
        assert members[:12] == ["app", "core", "dpi", "event", "image", "menu", "mocks", "path", "tray",
                                "webview", "webviewWindow", "window"], members
        log = reader.eval("Object.keys(__SHELL__.log)")
        assert log == ["LogLevel", "attachConsole", "attachLogger", "trace", "debug", "info", "warn",
                       "error"], log

    def test_host_commands(self):
        """host commands and names"""
        reader = self.reader
        assert reader.eval(invoke("get_fullscreen_state")) is False
        assert reader.eval(invoke("get_fullscreen_state", {"x": 1})) is False
        for name in ["Get_fullscreen_state", "GET_FULLSCREEN_STATE", "no_such_command", "get_fullscreen_state_"]:
            assert rejects(reader, invoke(name)) == f"Command {name} not found"

    def test_capability_check(self):
        """capability check"""
        reader = self.reader
        assert reader.eval(invoke("plugin:window|is_fullscreen", {"label": "main"})) is False
        for name in ["set_size", "hide", "close", "set_decorations"]:
            key = f"plugin:window|{name}"
            assert rejects(reader, invoke(key, {"label": "main"})) == f"Command {key} not allowed by ACL"
        assert rejects(reader, "__SHELL__.log.info('hello')") == "Command plugin:log|log not allowed by ACL"
        assert rejects(reader, "__SHELL__.log.error('hello')") == "Command plugin:log|log not allowed by ACL"
        assert rejects(reader, "__SHELL__.window.getCurrentWindow().hide()") == \
            "Command plugin:window|hide not allowed by ACL"

    def test_granted_window_changes(self):
        """granted window changes"""
        reader, display = self.reader, self.display
        win = "__SHELL__.window.getCurrentWindow()"
        self.addCleanup(self.restore_window)
        assert reader.eval(f"{win}.setFullscreen(true)") is None
        assert reader.wait_for(f"{win}.isFullscreen()", 10), "set_fullscreen(true) did not take"
        _, _, w, h = reader.geometry()
        assert (w, h) == (display.width, display.height), (w, h)
        reader.eval(f"{win}.setFullscreen(false)")
        assert reader.wait_for(f"{win}.isFullscreen().then(f => !f)", 10)
        reader.eval(f"{win}.toggleMaximize()")
        assert reader.wait_for(f"{win}.isMaximized()", 10), "internal_toggle_maximize did not maximise"
        reader.eval(f"{win}.toggleMaximize()")
        assert reader.wait_for(f"{win}.isMaximized().then(m => !m)", 10)
        assert reader.eval(f"{win}.setBackgroundColor([30, 30, 30, 255])") is None
        assert reader.eval(f"{win}.title()") == "Lumaroc"
        size = reader.eval(f"{win}.innerSize()")
        assert (size["width"], size["height"]) == (1200, 800), size

    def test_builtins(self):
        """built-in commands"""
        reader = self.reader
        assert reader.eval("__SHELL__.app.getVersion()") == "0.9.2"
        assert reader.eval("__SHELL__.app.getName()") == "Lumaroc"
        assert reader.eval("__SHELL__.app.getIdentifier()") == "com.lumaroc.dev"
        assert reader.eval("__SHELL__.path.join('a', 'b/../c')") == "a/c"
        assert reader.eval("__SHELL__.path.basename('/x/y.html', '.html')") == "y"
        monitors = reader.eval("__SHELL__.window.availableMonitors()")
        assert monitors[0]["size"]["width"] == self.display.width, monitors
        assert reader.eval("__SHELL__.webview.getAllWebviews().then(l => l.map(w => w.label))") == ["main"]
        event = reader.eval("new Promise(r => __SHELL__.event.listen('ping', r)"
                            ".then(() => __SHELL__.event.emit('ping', {n: 1})))")
        assert event["event"] == "ping" and event["payload"] == {"n": 1}, event
        assert "not supported by this reader" in rejects(reader, "__SHELL__.menu.Menu.new()")

    def test_many_calls_each_answered_once(self):
        """many calls, one answer each"""
        answers = self.reader.eval("Promise.all(Array.from({length: 50}, (_, i) => i % 2 ? "
                                   + invoke("get_fullscreen_state") + " : " + invoke("nope")
                                   + ".catch(e => e)))")
        assert answers == [("Command nope not found" if i % 2 == 0 else False) for i in range(50)], answers

    def test_no_bridge_for_strangers(self):
        """no bridge for other pages"""
        reader = self.reader
        # Posting to the handler directly, without the page script's
        # token, gets a refusal and runs nothing.
        raw = reader.eval("window.webkit.messageHandlers.lumarocBridge.postMessage("
                          "{cmd: 'get_fullscreen_state', args: {}})")
        assert json.loads(raw)["ok"] is False, raw
        # Navigation away from the private origin is refused.
        reader.eval("(location.href = 'https://example.com/', null)")
        time.sleep(1.5)
        assert reader.eval("location.origin") == "lumaroc://localhost", reader.eval("location.href")

    # Last: under AddressSanitizer the reader's exit is where LeakSanitizer
    # checks what the checks above left behind.
    def test_closing_the_window_exits_0(self):
        """closing the window exits 0"""
        self.reader.close_and_expect_exit_0()


class NoDisplay(unittest.TestCase):
    """The reader started where no X server listens."""

    def test_no_display(self):
        """no display: exit 101 with the setup text"""
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env["DISPLAY"] = ":31999"  # nothing listens there
        run = subprocess.run([ARGS.binary], env=env, capture_output=True, text=True, timeout=60)
        assert run.returncode == 101, (run.returncode, run.stderr)
        assert run.stderr.startswith("Failed to setup app: "), run.stderr


if __name__ == "__main__":
    runner.main()
