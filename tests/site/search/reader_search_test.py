"""Search in the real reader under Xvfb: the Simplified search page, queries
(a formula, then a drug's Chinese name) typed with real keystrokes, hits drawn
by the widget; the engine, its worker and the gzip index files all come
through the reader's private origin.

usage: reader_search_test.py PATH/TO/lumaroc REPO [Class[.test_name] ...]"""

import ctypes
import ctypes.util
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "harness"))
import runner  # noqa: E402
from harness import ReaderTestCase  # noqa: E402

ARGS = runner.arguments("binary", "repo")
INPUT = ".pagefind-ui__search-input"
LINKS = ".pagefind-ui__result-inner > .pagefind-ui__result-title a"


def map_characters(display_name, text):
    """Gives each character of text a key of its own in the display's keyboard
    map. xdotool types a character that the map lacks by remapping one spare
    key for each character in turn, and the window may read such a key after
    the map has changed again (the character is then lost); a character that
    has its own key is typed as a plain key press."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
    x11.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int, ctypes.POINTER(ctypes.c_int)]
    x11.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                           ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]
    x11.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
    x11.XFree.argtypes = [ctypes.c_void_p]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    dpy = x11.XOpenDisplay(display_name.encode())
    assert dpy, f"cannot open display {display_name}"
    try:
        low, high, per = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
        x11.XDisplayKeycodes(dpy, ctypes.byref(low), ctypes.byref(high))
        count = high.value - low.value + 1
        syms = x11.XGetKeyboardMapping(dpy, low.value, count, ctypes.byref(per))
        unused = [low.value + i for i in range(count)
                  if all(syms[i * per.value + j] == 0 for j in range(per.value))]
        x11.XFree(syms)
        chars = sorted(set(text))
        assert len(unused) >= len(chars), f"{len(unused)} unused keys for {len(chars)} characters"
        for keycode, char in zip(reversed(unused), chars):
            keysym = (ctypes.c_ulong * 1)(0x01000000 | ord(char))
            x11.XChangeKeyboardMapping(dpy, keycode, 1, keysym, 1)
        x11.XSync(dpy, 0)
    finally:
        x11.XCloseDisplay(dpy)


class ReaderSearch(ReaderTestCase):
    """One reader: the search on the Simplified page, then the user's close."""

    binary = ARGS.binary

    def test_search_returns_hits(self):
        """a search on the Simplified page returns hits in the reader"""
        reader, display = self.reader, self.display
        try:
            reader.eval("(setTimeout(() => { location.href = '/zh/search/'; }, 100), true)")
            assert reader.wait_for(f"location.pathname === '/zh/search/' && !!document.querySelector('{INPUT}')", 60), \
                "the search widget did not appear"
            assert reader.eval(f"document.querySelector('{INPUT}').placeholder") == "搜索..."
            display.x("xdotool", "windowactivate", "--sync", reader.window)
            reader.eval(f"(document.querySelector('{INPUT}').focus(), true)")
            display.x("xdotool", "type", "--delay", "60", "C42H72O14")
            assert reader.wait_for(f"document.querySelectorAll('{LINKS}').length === 3", 60), \
                "no hits: " + str(reader.eval("document.querySelector('#search').innerText"))
            hits = sorted(reader.eval(f"[...document.querySelectorAll('{LINKS}')].map(a => decodeURI(a.pathname))"))
            assert hits == ["/zh/cloudhub/2025-renshen/", "/zh/cloudhub/2025-renshenye/", "/zh/cloudhub/2025-sɑnqi/"], hits
            # The message line and the relabelled filter panel are drawn in
            # their own turns after the hits.
            shown = ("[document.querySelector('.pagefind-ui__message').textContent.trim(),"
                     " [...document.querySelectorAll('.pagefind-ui__filter-name')].map(s => s.textContent.trim()).join(' ')]")
            assert reader.wait_for(f"JSON.stringify({shown}) === JSON.stringify(['3 条结果', '分类 系列 标签'])", 30), \
                reader.eval(shown)
            # A drug's Chinese name, typed as a reader would: its monograph first.
            display.x("xdotool", "key", "--delay", "60", "ctrl+a", "BackSpace")
            assert reader.wait_for(f"document.querySelectorAll('{LINKS}').length === 0", 30), "the box was not cleared"
            map_characters(display.name, "三白草")
            display.x("xdotool", "type", "--delay", "60", "三白草")
            assert reader.wait_for(f"document.querySelector('{INPUT}').value === '三白草'"
                                   f" && decodeURI(document.querySelector('{LINKS}')?.pathname)"
                                   " === '/zh/cloudhub/2025-sɑnbɑicɑo/'", 60), \
                "三白草 is not the first hit: " + str(reader.eval(
                    f"[document.querySelector('{INPUT}').value, document.querySelector('.pagefind-ui__message')?.textContent,"
                    f" [...document.querySelectorAll('{LINKS}')].map(a => decodeURI(a.pathname))]"))
            # The web view lists no resource timings for the private scheme: ask
            # for the worker and an engine file directly.
            worker = reader.eval("new Promise(done => { const w = new Worker('/pagefind/pagefind-worker.js');"
                                 " w.onerror = () => done('error'); setTimeout(() => { w.terminate(); done('ok'); }, 1000); })")
            assert worker == "ok", worker
            wasm = reader.eval("fetch('/pagefind/wasm.unknown.pagefind').then(async r => [r.headers.get('content-type'),"
                               " [...new Uint8Array(await r.arrayBuffer()).slice(0, 2)]])")
            assert wasm == ["application/gzip", [0x1F, 0x8B]], wasm
        except Exception:
            print(reader.stderr_text()[-2000:])
            raise

    # Last: under AddressSanitizer the reader's exit is where LeakSanitizer
    # checks what the check above left behind.
    def test_closing_the_window_exits_0(self):
        """closing the window exits 0"""
        self.reader.close_and_expect_exit_0()


if __name__ == "__main__":
    runner.main()
