"""Search in the real reader under Xvfb: the Simplified search page, a query
typed with real keystrokes, hits drawn by the widget; the engine, its worker
and the gzip index files all come through the reader's private origin.

usage: reader_search_test.py PATH/TO/lumaroc REPO"""

import os
import sys
import time
import traceback

sys.path.insert(0, os.path.join(sys.argv[2], "tests", "host"))
import harness  # noqa: E402

BINARY = sys.argv[1]
INPUT = ".pagefind-ui__search-input"
LINKS = ".pagefind-ui__result-inner > .pagefind-ui__result-title a"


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
        assert reader.eval("document.querySelector('.pagefind-ui__message').textContent.trim()") == "3 条结果"
        assert reader.eval("[...document.querySelectorAll('.pagefind-ui__filter-name')]"
                           ".map(s => s.textContent.trim()).join(' ')") == "分类 系列 标签"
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
