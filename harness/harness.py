"""Drives the real reader under Xvfb with openbox as window manager: starts
the display, the reader (in a D-Bus session of its own) and the web view's
remote inspector; evaluates JavaScript in the page and reads the window with
xwininfo/xdotool."""

import os
import re
import shutil
import signal
import socket
import subprocess
import tempfile
import json
import time
import unittest

from inspector import Inspector, JsError

# Xvfb has no GPU buffers to share: WebKit must paint without DMA-BUF here.
# A GLib critical means our code called GTK wrongly: it ends the reader.
TEST_ENV = {"WEBKIT_DISABLE_DMABUF_RENDERER": "1", "NO_AT_BRIDGE": "1", "G_DEBUG": "fatal-criticals"}

# GLib's log lines: "(lumaroc:1234): Gtk-WARNING **: 12:00:00.000: text", or
# without a domain "** (lumaroc:1234): WARNING **: ...".
GLIB_LOG = re.compile(r"^(?:\*\* )?\(([^():]*):\d+\): (?:([A-Za-z0-9_.-]+)-)?(WARNING|CRITICAL|ERROR) \*\*: "
                      r"(?:[0-9:.]+: )?(.*)$")

# What WebKit itself prints under Xvfb, not provoked by our code.
ALLOWED_DIAGNOSTICS = [
    # The test machine runs no system bus; WebKit asks for it at start.
    r"WARNING \*\*: .*Couldn't connect to D-Bus system bus",
]


def unexpected_diagnostics(stderr):
    """GLib/GTK warnings and criticals in `stderr` that are not on the list above."""
    found = []
    for line in stderr.splitlines():
        m = GLIB_LOG.match(line.strip())
        # WebKit's web and network processes run none of our code.
        if m and not m.group(1).startswith("WebKit") and not any(re.search(p, line) for p in ALLOWED_DIAGNOSTICS):
            found.append(line.strip())
    return found


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Display:
    """An Xvfb server with openbox running on it."""

    def __init__(self, width=1920, height=1080):
        self.width, self.height = width, height
        # Set-up installs them: a machine without them fails, it does not pass.
        missing = [p for p in ("Xvfb", "openbox", "xdotool", "xwininfo", "dbus-run-session") if not shutil.which(p)]
        if missing:
            raise RuntimeError(f"{', '.join(missing)} not found: scripts/setup.sh installs what the desktop tests need")
        read_fd, write_fd = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        os.close(write_fd)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read_fd, 16)
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            number += chunk
        os.close(read_fd)
        self.name = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.name, **TEST_ENV)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.openbox = subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, start_new_session=True)
        time.sleep(0.5)
        # The first key sent through XTEST switches the server's keyboard to
        # the XTEST device's map; openbox then drops its key bindings and
        # takes them again, and a key sent meanwhile (the close key, say)
        # passes it by. One key now, before any window, makes that switch
        # while nothing listens: openbox has taken its bindings again by the
        # time it maps the reader's window, as it handles events in order.
        self.x("xdotool", "key", "shift")

    def x(self, *args):
        return subprocess.run(list(args), env=self.env, capture_output=True, text=True, timeout=30).stdout

    def close(self):
        for p in (self.openbox, self.xvfb):
            if p.poll() is None:
                os.killpg(p.pid, signal.SIGTERM)
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    os.killpg(p.pid, signal.SIGKILL)
                    p.wait()


class Shot:
    """An RGB image read from a binary PPM (what ImageMagick's import writes
    with -depth 8)."""

    def __init__(self, ppm):
        fields, rest = [], ppm
        while len(fields) < 4:  # magic, width, height, maximum value
            rest = rest.lstrip()
            end = min(i for i in (rest.find(b" "), rest.find(b"\n")) if i >= 0)
            fields.append(rest[:end])
            rest = rest[end:]
        assert fields[0] == b"P6" and fields[3] == b"255", fields
        self.width, self.height = int(fields[1]), int(fields[2])
        self.data = rest[1:]  # one white-space byte ends the header

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def pixels(self, left, top, right, bottom):
        """The pixels of a box in device pixels, clipped to the image."""
        for y in range(max(0, int(top)), min(self.height, int(bottom))):
            for x in range(max(0, int(left)), min(self.width, int(right))):
                yield self.pixel(x, y)


def luminance(rgb):
    """Relative luminance of an sRGB colour (0..255 channels)."""
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    """The contrast ratio of two colours, 1 to 21."""
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


class Reader:
    """One run of the reader on a Display."""

    def __init__(self, display, binary, inspect=True, extra_env=None):
        self.display = display
        env = dict(display.env, **(extra_env or {}))
        self.port = None
        if inspect:
            self.port = free_port()
            env["WEBKIT_INSPECTOR_HTTP_SERVER"] = f"127.0.0.1:{self.port}"
        self.home = tempfile.TemporaryDirectory(prefix="lumaroc-home-")
        env["HOME"] = self.home.name  # a fresh web view profile for every run
        env["XDG_DATA_HOME"] = os.path.join(self.home.name, "data")
        env["XDG_CACHE_HOME"] = os.path.join(self.home.name, "cache")
        self.stderr = tempfile.TemporaryFile()
        # GLib writes debug lines (G_MESSAGES_DEBUG) to standard output.
        self.stdout = tempfile.TemporaryFile()
        self.binary = binary
        self.proc = subprocess.Popen(["dbus-run-session", "--", binary], env=env, stdout=self.stdout,
                                     stderr=self.stderr, start_new_session=True)
        self._inspector = None
        self.window = None

    def wait_window(self, timeout=30):
        deadline = time.time() + timeout
        while time.time() < deadline:
            ids = self.display.x("xdotool", "search", "--onlyvisible", "--name", "^Lumaroc$").split()
            if ids:
                self.window = ids[0]
                return self.window
            if self.proc.poll() is not None:
                raise RuntimeError("reader exited with " + str(self.proc.returncode) + ": " + self.stderr_text())
            time.sleep(0.2)
        raise TimeoutError("no Lumaroc window")

    @property
    def inspector(self):
        if self._inspector is None:
            self._inspector = Inspector(self.port)
        return self._inspector

    def eval(self, expression, timeout=20):
        return self.inspector.eval(expression, timeout)

    def wait_for(self, expression, timeout=20):
        deadline = time.time() + timeout
        while time.time() < deadline:
            try:
                if self.eval(expression):
                    return True
            except Exception:
                pass
            time.sleep(0.2)
        return False

    def geometry(self):
        """The client area: absolute x, y, width, height."""
        info = self.display.x("xwininfo", "-id", self.window)
        get = lambda key: int(re.search(key + r":\s+(-?\d+)", info).group(1))
        return get("Absolute upper-left X"), get("Absolute upper-left Y"), get("Width"), get("Height")

    def screenshot(self):
        """The window's client area as drawn now, as a Shot."""
        ppm = subprocess.run(["import", "-window", self.window, "-depth", "8", "ppm:-"], env=self.display.env,
                             capture_output=True, timeout=30, check=True).stdout
        return Shot(ppm)

    def title(self):
        return self.display.x("xdotool", "getwindowname", self.window).strip()

    def close_window(self):
        """Closes the window the way a user does: the window manager's close."""
        self.display.x("xdotool", "windowactivate", "--sync", self.window)
        self.display.x("xdotool", "key", "alt+F4")

    def close_and_expect_exit_0(self, timeout=60):
        """Closes the window as a user does and asserts the reader exits 0.
        A reader still running is described: whether its window is still
        there (the close never arrived) and where its threads wait."""
        self.close_window()
        code = self.wait_exit(timeout)
        if code is None:
            windows = self.display.x("xdotool", "search", "--name", "^Lumaroc$").split()
            raise AssertionError(f"the reader still runs {timeout} s after the close; its window is "
                                 f"{'still there' if self.window in windows else 'gone'}\n{self._threads()}"
                                 f"\nstderr:\n{self.stderr_text()[-2000:]}")
        assert code == 0, f"exit code {code}; stderr:\n{self.stderr_text()[-2000:]}"

    def pid(self):
        """The reader's own process (the D-Bus session runs it as a child)."""
        binary = os.path.realpath(self.binary)
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/stat") as f:
                    ppid = int(f.read().rsplit(")", 1)[1].split()[1])
                if ppid == self.proc.pid and os.path.realpath(f"/proc/{entry}/exe") == binary:
                    return int(entry)
            except (OSError, ValueError, IndexError):
                continue
        raise RuntimeError("reader process not found")

    def _threads(self):
        """The stacks of the reader's threads, where gdb is at hand."""
        try:
            run = subprocess.run(["gdb", "-p", str(self.pid()), "-batch", "-ex", "thread apply all bt 12"],
                                 capture_output=True, text=True, timeout=60)
            return "\n".join(line for line in run.stdout.splitlines() if line.startswith(("#", "Thread")))
        except (OSError, RuntimeError, subprocess.TimeoutExpired) as e:
            return f"(no thread stacks: {e})"

    def wait_exit(self, timeout=20):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def stderr_text(self):
        self.stderr.seek(0)
        return self.stderr.read().decode(errors="replace")

    def stdout_text(self):
        self.stdout.seek(0)
        return self.stdout.read().decode(errors="replace")

    def stop(self):
        """Stops the reader, then fails if it printed a GLib/GTK warning or
        critical."""
        self._stop()
        found = unexpected_diagnostics(self.stderr_text())
        assert not found, "the reader printed GLib/GTK warnings or criticals:\n" + "\n".join(found[:10])

    def _stop(self):
        if self._inspector is not None:
            self._inspector.close()
        if self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGTERM)
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(self.proc.pid, signal.SIGKILL)
                self.proc.wait()
        else:
            try:
                os.killpg(self.proc.pid, signal.SIGTERM)  # leftovers of the D-Bus session
            except ProcessLookupError:
                pass
        self.home.cleanup()


def wait_start_page(reader):
    reader.wait_window()
    assert reader.wait_for("location.pathname === '/zh/' && document.readyState === 'complete'", 90), \
        "the start page did not arrive at /zh/"


class ReaderTestCase(unittest.TestCase):
    """The checks of one class share one reader on its start page: Xvfb with
    openbox and the reader on it, started before the class's first check and
    stopped after its last, when the class fails if the reader printed a
    GLib/GTK warning or critical. A class sets `binary` (and may set
    `reader_args`, Reader's keyword arguments)."""

    binary = None
    reader_args = {}

    @classmethod
    def setUpClass(cls):
        cls.display = Display()
        try:
            cls.reader = Reader(cls.display, cls.binary, **cls.reader_args)
        except BaseException:
            cls.display.close()
            raise
        try:
            wait_start_page(cls.reader)
        except BaseException:
            cls._stop_reader()
            raise

    @classmethod
    def tearDownClass(cls):
        cls._stop_reader()

    @classmethod
    def _stop_reader(cls):
        try:
            cls.reader.stop()
        finally:
            cls.display.close()


def invoke(command, args=None):
    """The page expression that calls a command through the script bridge."""
    return f"__SHELL__.core.invoke({json.dumps(command)}{', ' + json.dumps(args) if args is not None else ''})"


def rejects(reader, expression):
    """The error text with which the page's promise for `expression` rejects."""
    try:
        value = reader.eval(expression)
    except JsError as e:
        return str(e)
    raise AssertionError(f"{expression} resolved with {value!r}")
