"""Search in the real reader under Xvfb: the Simplified search page, queries
(a formula, then a drug's Chinese name) typed with real keystrokes, hits drawn
by the widget; the engine, its worker and the gzip index files all come
through the reader's private origin.

usage: reader_search_test.py PATH/TO/lumaroc REPO"""

import ctypes
import ctypes.util
import os
import sys
import time
import traceback

sys.path.insert(0, os.path.join(sys.argv[2], "tests", "support"))
import harness  # noqa: E402

BINARY = sys.argv[1]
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


def main():
    display = harness.Display()
    reader = harness.Reader(display, BINARY)
    failures = 0
    try:
        reader.wait_window()
        assert reader.wait_for("location.pathname === '/zh/' && document.readyState === 'complete'", 90), \
            "the start page did not arrive"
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
        print("ok   a search on the Simplified page returns hits in the reader")
    except Exception:  # noqa: BLE001
        failures = 1
        print("FAIL a search on the Simplified page returns hits in the reader")
        traceback.print_exc()
        print(reader.stderr_text()[-2000:])
    finally:
        reader.stop()
        display.close()
    print(f"{1 - failures} passed, {failures} failed")
    return failures


if __name__ == "__main__":
    sys.exit(main())
