"""The reader's own keys in the real window under Xvfb + openbox, pressed
with xdotool: find in page, history (keys and mouse buttons), reload, print,
and the keys that belong to the page still reaching it.

usage: keys_test.py PATH/TO/lumaroc"""

import os
import sys
import time
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import harness  # noqa: E402
from harness import check, summary  # noqa: E402

BINARY = sys.argv[1]
WORD = "本品"  # opens every monograph's origin paragraph and nearly every description that follows
MONOGRAPH = "/zh/cloudhub/2025-tubeimu/"


def main():
    def navigate(expression):
        # Started a little later; the evaluation answers at once either way.
        reader.eval(f"setTimeout(() => {expression}, 50), true")

    def key(*keys):
        display.x("xdotool", "windowactivate", "--sync", reader.window)
        display.x("xdotool", "key", "--clearmodifiers", *keys)

    def path():
        return urllib.parse.unquote(reader.eval("location.pathname"))

    def settle(expected_path, seconds=1.0):
        """Nothing navigates away from `expected_path` for a while."""
        time.sleep(seconds)
        assert reader.wait_for("document.readyState === 'complete'", 20)
        assert path() == expected_path, (path(), expected_path)

    def follow(selector):
        before = reader.eval("location.href")
        # Clicked after the evaluation has answered: a navigation cuts off the answer.
        reader.eval(f"setTimeout(() => document.querySelector({selector!r}).click(), 50), true")
        assert reader.wait_for(f"location.href !== {before!r} && document.readyState === 'complete'", 30), \
            f"following {selector} did not navigate"
        return path()

    def type_word():
        """Types WORD into the focused find bar. xdotool types characters
        outside the keymap by remapping a key, and the window may read a key
        before it sees the new mapping: retype over a garbled entry."""
        for _ in range(3):
            display.x("xdotool", "key", "--clearmodifiers", "ctrl+a")
            display.x("xdotool", "type", "--delay", "150", WORD)
            if reader.wait_for(f"getSelection().toString() === {WORD!r}", 5):
                time.sleep(0.5)  # let the keymap settle for the next keys
                return
        raise AssertionError("no match selected: " + repr(reader.eval("getSelection().toString()")))

    def visible_windows():
        return set(display.x("xdotool", "search", "--onlyvisible", "--name", ".").split())

    with harness.reader_on_start_page(BINARY) as reader:
        display = reader.display
        full_height = reader.eval("innerHeight")
        state = {}

        def history():
            key("alt+Left")  # at the start of the history: nothing happens
            settle("/zh/")
            listing = follow('a[href="/zh/archives/"]')
            assert listing == "/zh/archives/", listing
            page = follow('a[href="/zh/instructions/"]')
            assert page == "/zh/instructions/", page
            state["page"] = page
            for keys, want in [(["alt+Left"], listing), (["alt+Left"], "/zh/"), (["alt+Right"], listing),
                               (["alt+Right"], page)]:
                key(*keys)
                assert reader.wait_for(f"decodeURIComponent(location.pathname) === {want!r}", 20), (keys, path())
            key("alt+Right")  # at the end: nothing happens
            settle(page)

        def mouse_buttons():
            page = state["page"]
            x, y, w, h = reader.geometry()
            display.x("xdotool", "mousemove", str(x + w // 2), str(y + h // 2))
            for button, want in [("8", "/zh/archives/"), ("9", page)]:
                display.x("xdotool", "click", button)
                assert reader.wait_for(f"decodeURIComponent(location.pathname) === {want!r}", 20), (button, path())

        def reload():
            here = reader.eval("location.href")
            for keys in (["F5"], ["ctrl+r"]):
                reader.eval("window.__beforeReload = true")
                key(*keys)
                assert reader.wait_for("window.__beforeReload === undefined && document.readyState === 'complete'",
                                       30), f"{keys} did not reload"
                assert reader.eval("location.href") == here

        def find_in_page():
            navigate(f"location.assign({MONOGRAPH!r})")
            assert reader.wait_for(f"location.pathname === {MONOGRAPH!r} && document.readyState === 'complete'", 30)
            assert reader.eval(f"document.body.innerText.split({WORD!r}).length - 1") >= 2, f"{WORD} is not twice on the page"
            key("ctrl+f")
            assert reader.wait_for(f"innerHeight < {full_height}", 10), "the find bar did not open"
            type_word()
            spot = lambda: reader.eval("(() => { const r = getSelection().getRangeAt(0).getBoundingClientRect();"
                                       " return [r.left + scrollX, r.top + scrollY]; })()")
            first = spot()
            key("Return")
            assert reader.wait_for(f"getSelection().toString() === {WORD!r}", 10)
            second = spot()
            assert second != first, "Enter did not move to the next match"
            key("shift+Return")
            time.sleep(0.5)
            assert spot() == first, "Shift+Enter did not go back"
            key("F3")
            time.sleep(0.5)
            assert spot() == second, "F3 did not move to the next match"
            key("shift+F3")
            time.sleep(0.5)
            assert spot() == first, "Shift+F3 did not go back"
            display.x("import", "-window", "root", "/tmp/lumaroc-find-bar.png")
            key("Escape")
            assert reader.wait_for(f"innerHeight === {full_height}", 10), "Esc did not close the find bar"

        def find_in_page_then_close():
            try:
                find_in_page()
            finally:
                if reader.eval("innerHeight") != full_height:
                    key("Escape")  # the other checks need the keys in the page

        def page_keys_reach_the_page():
            # A listener ahead of the page's own records the keys and keeps
            # them from acting.
            reader.eval("(window.__keys = [], window.addEventListener('keydown', e => {"
                        " __keys.push([e.ctrlKey, e.shiftKey, e.altKey, e.key.toLowerCase()]);"
                        " e.preventDefault(); e.stopImmediatePropagation(); }, true), true)")
            key("F11", "Escape", "ctrl+shift+f", "ctrl+Return", "alt+c", "ctrl+equal", "ctrl+minus", "ctrl+f")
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
            key("Escape")
            assert reader.wait_for(f"innerHeight === {full_height}", 10)
            navigate("location.reload()")
            assert reader.wait_for("window.__keys === undefined && document.readyState === 'complete'", 30)

        def slow_page_then_find_bar():
            # The page takes its time over the Ctrl of Ctrl+F and leaves it
            # unhandled; its answer comes back after the find bar has taken
            # the focus. The first key after the bar closes is still the page's.
            reader.eval("(window.__keys = [], window.addEventListener('keydown', e => {"
                        " if (e.key === 'Control') { const end = performance.now() + 800;"
                        " while (performance.now() < end) {} return; }"
                        " __keys.push(e.key.toLowerCase()); e.preventDefault(); }, true), true)")
            key("ctrl+f")
            assert reader.wait_for(f"innerHeight < {full_height}", 10), "Ctrl+F did not open the find bar"
            time.sleep(2)  # the page's late answers about Ctrl and F have come back
            key("Escape")
            assert reader.wait_for(f"innerHeight === {full_height}", 10), "Esc did not close the find bar"
            key("x")
            assert reader.wait_for("__keys.includes('x')", 10), reader.eval("__keys")
            navigate("location.reload()")
            assert reader.wait_for("window.__keys === undefined && document.readyState === 'complete'", 30)

        def fullscreen_and_find():
            # The client binds its keys once it has heard from the host, a
            # moment after the reloaded page is complete.
            assert reader.wait_for("typeof window.shellToggleFullscreen === 'function'", 30), \
                "the page's fullscreen client did not start"
            key("F11")
            assert reader.wait_for("document.body.classList.contains('fsmode')", 30), "F11 did not reach the page"
            assert reader.wait_for(f"innerHeight === {display.height}", 10), reader.eval("innerHeight")
            time.sleep(1.5)  # the client's cool-down and mask
            key("ctrl+f")
            assert reader.wait_for(f"innerHeight < {display.height}", 10), "no find bar in fullscreen"
            time.sleep(0.5)
            type_word()
            display.x("import", "-window", "root", "/tmp/lumaroc-find-bar-fullscreen.png")
            key("Escape")
            assert reader.wait_for(f"innerHeight === {display.height}", 10), "Esc did not close the find bar"
            time.sleep(1)
            assert reader.eval("document.body.classList.contains('fsmode')"), "Esc in the find bar left fullscreen"
            key("Escape")
            assert reader.wait_for("!document.body.classList.contains('fsmode')", 10), "Esc did not leave fullscreen"
            assert reader.wait_for(f"innerHeight === {full_height}", 10)

        def print_dialog():
            before = visible_windows()
            key("ctrl+p")
            deadline = time.time() + 20
            while not (visible_windows() - before) and time.time() < deadline:
                time.sleep(0.2)
            dialogs = visible_windows() - before
            assert dialogs, "no print dialog appeared"
            time.sleep(1)
            display.x("import", "-window", "root", "/tmp/lumaroc-print.png")
            dialog = sorted(dialogs)[0]
            display.x("xdotool", "windowactivate", "--sync", dialog)
            display.x("xdotool", "key", "Escape")
            deadline = time.time() + 10
            while (visible_windows() & dialogs) and time.time() < deadline:
                time.sleep(0.2)
            assert not (visible_windows() & dialogs), "Esc did not dismiss the print dialog"
            assert reader.eval("1 + 1") == 2

        check("history keys, ends of the history", history)
        check("mouse back and forward buttons", mouse_buttons)
        check("F5 and Ctrl+R reload the same address", reload)
        check("find in page: Chinese text, next and previous, Esc", find_in_page_then_close)
        check("keys of the page reach the page", page_keys_reach_the_page)
        check("a late answer of the page about a key does not swallow the next", slow_page_then_find_bar)
        check("F11 reaches the page; find bar in fullscreen", fullscreen_and_find)
        check("Ctrl+P opens the print dialog, Esc dismisses it", print_dialog)
    return summary()


if __name__ == "__main__":
    sys.exit(main())
