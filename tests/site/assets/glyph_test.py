"""Every character the generated pages show has a glyph in a font they can
reach: the local faces the style sheet declares (within their unicode-range)
or a font fontconfig falls back to for the stacks' generic family. Fails
naming each character without one and the pages that show it.

usage: glyph_test.py PUBLIC_DIR"""

import glob
import html.parser
import os
import re
import subprocess
import sys
import unittest
from collections import defaultdict

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import runner  # noqa: E402

ARGS = runner.arguments("public")


class PageText(html.parser.HTMLParser):
    """The characters of a page's body that are drawn as text: not the head,
    scripts, styles or the noscript rule."""

    SKIP = {"head", "script", "style", "noscript", "template"}

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.skipping = 0
        self.chars = set()

    def handle_starttag(self, tag, attrs):
        if tag in self.SKIP:
            self.skipping += 1

    def handle_endtag(self, tag):
        if tag in self.SKIP and self.skipping:
            self.skipping -= 1

    def handle_data(self, data):
        if not self.skipping:
            self.chars.update(c for c in data if not c.isspace() and ord(c) >= 0x20)


def charset(font_file):
    """The code points of every face in a font file, as a list of ranges."""
    out = subprocess.run(["fc-query", "-f", "%{charset}\n", font_file], capture_output=True, text=True, check=True)
    ranges = []
    for part in out.stdout.split():
        low, _, high = part.partition("-")
        ranges.append((int(low, 16), int(high or low, 16)))
    return ranges


def covers(ranges, code):
    return any(low <= code <= high for low, high in ranges)


def unicode_range(descriptor):
    """A unicode-range descriptor's ranges; everything when there is none."""
    if descriptor is None:
        return [(0, 0x10FFFF)]
    ranges = []
    for part in descriptor.split(","):
        low, _, high = part.strip().removeprefix("U+").removeprefix("u+").partition("-")
        ranges.append((int(low, 16), int(high or low, 16)))
    return ranges


def sheet_faces(css):
    """(font file, unicode-range) of each local() source of the sheet's
    @font-face rules that fontconfig finds installed."""
    faces = []
    for body in re.findall(r"@font-face\s*{([^}]*)}", css):
        descriptor = re.search(r"unicode-range:\s*([^;]+);", body)
        ranges = unicode_range(descriptor.group(1) if descriptor else None)
        for name in re.findall(r'local\("([^"]+)"\)', body):
            for key in ("postscriptname", "fullname"):
                found = subprocess.run(["fc-list", "-f", "%{file}\n", f":{key}={name}"], capture_output=True,
                                       text=True, check=True).stdout.split()
                faces += [(f, ranges) for f in found]
    return faces


def fallback_files():
    """The fonts fontconfig answers the stacks' generic family with, for
    Chinese text, in its order (each adds characters the ones before lack)."""
    out = subprocess.run(["fc-match", "-s", "-f", "%{file}\n", "sans-serif:lang=zh-cn"], capture_output=True,
                         text=True, check=True)
    return list(dict.fromkeys(out.stdout.split()))


class Glyphs(unittest.TestCase):
    def test_every_character_has_a_glyph(self):
        """every character of every page has a glyph in a reachable font"""
        public = ARGS.public
        sheets = glob.glob(os.path.join(public, "assets", "css", "stylesheet.*.css"))
        assert len(sheets) == 1, sheets
        with open(sheets[0], encoding="utf-8") as f:
            fonts = [(charset(path), ranges) for path, ranges in sheet_faces(f.read())]
        assert fonts, "none of the style sheet's local fonts is installed"
        fonts += [(charset(path), [(0, 0x10FFFF)]) for path in fallback_files()]

        pages = defaultdict(list)  # character: pages that show it
        for path in sorted(glob.glob(os.path.join(public, "**", "*.html"), recursive=True)):
            parser = PageText()
            with open(path, encoding="utf-8") as f:
                parser.feed(f.read())
            for c in parser.chars:
                pages[c].append(os.path.relpath(path, public))
        assert len(pages) > 1000, f"only {len(pages)} distinct characters: is {public} the generated site?"

        missing = {c: where for c, where in pages.items()
                   if not any(covers(chars, ord(c)) and covers(ranges, ord(c)) for chars, ranges in fonts)}
        report = [f"{c} (U+{ord(c):04X}) on {len(where)} pages: {', '.join(where[:5])}" +
                  (" ..." if len(where) > 5 else "") for c, where in sorted(missing.items())]
        assert not missing, "characters without a glyph in any reachable font:\n" + "\n".join(report)


if __name__ == "__main__":
    runner.main()
