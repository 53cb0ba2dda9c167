"""What the real reader draws under Xvfb + openbox, measured in its window:
punctuation after a digit and a Han character, the font's own bold face,
the menu's current item, and find-in-page matches in the dark theme.

usage: drawing_test.py PATH/TO/lumaroc [Class[.test_name] ...]"""

import os
import sys
import time
from collections import Counter

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "harness"))
import runner  # noqa: E402
from harness import ReaderTestCase, contrast  # noqa: E402

ARGS = runner.arguments("binary")
MONOGRAPH = "/zh/cloudhub/2025-renshen/"  # 人参: "2～3条，并", "3次，按", "3000转）", bold labels

# The rectangles of a digit, a Han character, full-width punctuation and the
# character after it, for every such run in the article: [[left, top, right,
# bottom] x 4, text].
RUNS = r"""(() => {
  const runs = [];
  const walker = document.createTreeWalker(document.querySelector('.post-content'), NodeFilter.SHOW_TEXT);
  const rect = (node, i) => {
    const r = new Range(); r.setStart(node, i); r.setEnd(node, i + 1);
    const b = r.getBoundingClientRect(); return [b.left, b.top, b.right, b.bottom];
  };
  for (let node; (node = walker.nextNode());) {
    for (const m of node.data.matchAll(/[0-9][\u4e00-\u9fff][，。；：、）]./g)) {
      runs.push([[0, 1, 2, 3].map((k) => rect(node, m.index + k)), m[0]]);
    }
  }
  return runs;
})()"""


def frames(reader):
    """Waits until the page has painted twice more."""
    reader.eval("new Promise(r => requestAnimationFrame(() => requestAnimationFrame(() => r(true))))")


class ReaderDrawing(ReaderTestCase):
    """One reader; each check opens the page it needs."""

    binary = ARGS.binary

    def open_page(self, path, theme="light"):
        reader = self.reader
        reader.eval("window.__beforeOpen = true")
        reader.eval(f"setTimeout(() => location.assign({path!r}), 50), true")
        assert reader.wait_for(f"window.__beforeOpen === undefined && location.pathname === {path!r}"
                               " && document.readyState === 'complete'", 30), f"{path} did not load"
        reader.eval(f"document.documentElement.setAttribute('data-theme', {theme!r}), document.fonts.ready"
                    ".then(() => true)")
        frames(reader)

    def view_offset(self):
        """Where the web view's top left corner lies in the window's client
        area: below the find bar when it is open."""
        _, _, _, height = self.reader.geometry()
        return 0, height - self.reader.eval("innerHeight")

    def test_punctuation_after_digit_and_han(self):
        """full-width punctuation after a digit and a Han character is drawn in its own place"""
        reader = self.reader
        self.open_page(MONOGRAPH)
        runs = reader.eval(RUNS)
        assert len(runs) >= 5, runs
        for boxes, text in runs:
            han, mark, after = boxes[1:]
            assert mark[2] - mark[0] > 0, f"{text}: {text[2]} has no width"
            assert han[2] <= mark[0] + 0.5, f"{text}: {text[2]} overlaps {text[1]} ({han}, {mark})"
            if after[1] == mark[1]:  # same line
                assert mark[2] <= after[0] + 0.5, f"{text}: {text[2]} overlaps {text[3]} ({mark}, {after})"
        # The ink: hiding the mark alone (a highlight that draws its text
        # transparent, so nothing moves) must take pixels away from its box.
        reader.eval("""(() => {
          const sheet = new CSSStyleSheet();
          sheet.replaceSync('::highlight(probe-hidden) { color: transparent; }');
          document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheet];
          const walker = document.createTreeWalker(document.querySelector('.post-content'), NodeFilter.SHOW_TEXT);
          for (let node; (node = walker.nextNode());) {
            const i = node.data.indexOf('3条，并');
            if (i < 0) continue;
            const r = new Range(); r.setStart(node, i + 2); r.setEnd(node, i + 3);
            window.__mark = r;
            node.parentElement.scrollIntoView({block: 'center'});
            return true;
          }
        })()""")
        frames(reader)
        left, top, right, bottom = reader.eval("(b => [b.left, b.top, b.right, b.bottom])"
                                               "(__mark.getBoundingClientRect())")
        dx, dy = self.view_offset()
        box = (left + dx, top + dy, right + dx, bottom + dy)
        shown = list(reader.screenshot().pixels(*box))
        reader.eval("CSS.highlights.set('probe-hidden', new Highlight(__mark)), true")
        frames(reader)
        hidden = list(reader.screenshot().pixels(*box))
        reader.eval("CSS.highlights.delete('probe-hidden'), true")
        ink = sum(1 for a, b in zip(shown, hidden) if sum(abs(p - q) for p, q in zip(a, b)) > 30)
        print(f"ink of ， in 2～3条，并: {ink} pixels of {len(shown)}")
        assert ink >= 4, f"the comma of 2～3条，并 is not drawn: {ink} pixels of its box change when it is hidden"

    def test_bold_from_the_bold_face(self):
        """bold text uses the installed font's Bold face"""
        # scripts/setup.sh installs the font, so a machine without it fails here.
        assert os.path.exists("/usr/share/fonts/truetype/lxgw-wenkai/LXGWWenKai-Bold.ttf"), \
            "fonts-lxgw-wenkai is not installed"
        reader = self.reader
        self.open_page(MONOGRAPH)
        faces = reader.eval("[...document.fonts].filter(f => f.family === 'lxgwwenkai')"
                            ".map(f => f.weight + ' ' + f.status)")
        assert "700 loaded" in faces, faces
        assert reader.eval("getComputedStyle(document.querySelector('.post-content h3')).fontWeight") == "700"

    def test_current_menu_item_underlined(self):
        """the menu's current item is underlined"""
        reader = self.reader
        for path, label in [("/zh/", "首页"), ("/zh/search/", "搜索")]:
            self.open_page(path)
            look = reader.eval("(s => [s.textContent, getComputedStyle(s).textDecorationLine,"
                               " getComputedStyle(s).textDecorationThickness])(document.querySelector('#menu .active'))")
            assert look == [label, "underline", "2px"], (path, look)

    def test_find_matches_readable_in_dark_theme(self):
        """find in page: matches and the current match at 4.5:1 or more in the dark theme"""
        reader, display = self.reader, self.display
        self.open_page(MONOGRAPH, "dark")
        full_height = reader.eval("innerHeight")
        display.x("xdotool", "windowactivate", "--sync", reader.window)
        display.x("xdotool", "key", "--clearmodifiers", "ctrl+f")
        def close():
            if reader.eval(f"innerHeight < {full_height}"):
                display.x("xdotool", "key", "--clearmodifiers", "Escape")
                reader.wait_for(f"innerHeight === {full_height}", 10)
        self.addCleanup(close)
        assert reader.wait_for(f"innerHeight < {full_height}", 10), "the find bar did not open"
        display.x("xdotool", "type", "--delay", "100", "cm")
        assert reader.wait_for("getSelection().toString() === 'cm'", 10), "no match selected"
        time.sleep(0.5)  # the highlight of every match follows the first one
        frames(reader)
        boxes = reader.eval(r"""(() => {
          const current = getSelection().getRangeAt(0);
          const out = [];
          const walker = document.createTreeWalker(document.querySelector('.post-content'), NodeFilter.SHOW_TEXT);
          for (let node; (node = walker.nextNode());) {
            for (const m of node.data.matchAll(/cm/g)) {
              const r = new Range(); r.setStart(node, m.index); r.setEnd(node, m.index + 2);
              const b = r.getBoundingClientRect();
              if (b.top < 0 || b.bottom > innerHeight) continue;
              const isCurrent = r.compareBoundaryPoints(Range.START_TO_START, current) === 0;
              out.push([b.left, b.top, b.right, b.bottom, isCurrent]);
            }
          }
          return out;
        })()""")
        assert sum(1 for b in boxes if b[4]) == 1 and len(boxes) >= 2, boxes
        dx, dy = self.view_offset()
        shot = reader.screenshot()
        measured = []
        for left, top, right, bottom, is_current in boxes:
            pixels = list(shot.pixels(left + dx + 1, top + dy + 1, right + dx - 1, bottom + dy - 1))
            background = Counter(pixels).most_common(1)[0][0]
            text = max(pixels, key=lambda p: contrast(p, background))
            measured.append(("current" if is_current else "match", background, text, contrast(background, text)))
        for kind, background, text, ratio in measured:
            print(f"{kind}: text {text} on {background}: {ratio:.2f}:1")
        low = [m for m in measured if m[3] < 4.5]
        assert not low, f"find matches below 4.5:1 in the dark theme: {low}"
        # The current match stands out from the page, not a faint box on it.
        page = tuple(int(c) for c in reader.eval("getComputedStyle(document.body).backgroundColor")
                     .removeprefix("rgb(").removesuffix(")").split(","))
        current = next(m for m in measured if m[0] == "current")
        print(f"current match box {current[1]} on the page's {page}: {contrast(current[1], page):.2f}:1")
        assert contrast(current[1], page) >= 3, f"the current match's box {current[1]} on the page's {page}"
        # Closing the bar takes the marks away with WebKit's.
        close()
        assert reader.wait_for("!CSS.highlights.has('lumaroc-find')", 10), "the matches stay marked"


if __name__ == "__main__":
    runner.main()
