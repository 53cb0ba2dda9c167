"""Writes a synthetic site source: the real site with every monograph of both
language trees present COPIES times (the real ones first, unchanged), for
the scale benchmark.

usage: make_site.py SITE_DIR OUT_DIR COPIES

Copy k of a monograph gets its own title and description (a two-character
suffix), pinyin line and slug (the suffix's pinyin), order number, stroke
group (nine more groups are added to the section tree), a unique Latin word
in its origin paragraph (copy-word, below) and, in each plain paragraph of
its text, one sentence exchanged with a sentence of another monograph of
the same tree, so that a query's hits differ from copy to copy. Its
provenance entry is the original's under the new slug."""

import os
import re
import shutil
import sys

# Suffix characters of a copy number (two digits base 20) and their pinyin:
# all different, each a consonant and a vowel, so that two of them joined
# cut into syllables one way only (the search indexer requires it).
SUFFIX = list("波德歌吉库立墨尼蒲齐苏特吴溪玉紫禾柯鹿佛")
SUFFIX_PINYIN = ["bo", "de", "ge", "ji", "ku", "li", "mo", "ni", "pu", "qi",
                 "su", "te", "wu", "xi", "yu", "zi", "he", "ke", "lu", "fo"]
# The added stroke groups 03-04 .. 03-12 (the real tree has 03-01 .. 03-03).
STROKES = [("四", "四"), ("五", "五"), ("六", "六"), ("七", "七"), ("八", "八"),
           ("九", "九"), ("十", "十"), ("十一", "十一"), ("十二", "十二")]
GROUPS = ["03-%02d" % g for g in range(1, 13)]
ORDER_STEP = 1000  # copy k's order is k * ORDER_STEP + the original's


def stroke_tag(lang, group):
    if group == "03-01":
        return {"zh": "中国药典2025-一部-药材和饮片-一画", "zh-tw": "中國藥典2025-一部-藥材和飲片-一畫"}[lang]
    if group == "03-02":
        return {"zh": "中国药典2025-一部-药材和饮片-两画", "zh-tw": "中國藥典2025-一部-藥材和飲片-兩畫"}[lang]
    if group == "03-03":
        return {"zh": "中国药典2025-一部-药材和饮片-三画", "zh-tw": "中國藥典2025-一部-藥材和飲片-三畫"}[lang]
    zh, tw = STROKES[int(group[3:]) - 4]
    return {"zh": f"中国药典2025-一部-药材和饮片-{zh}画", "zh-tw": f"中國藥典2025-一部-藥材和飲片-{tw}畫"}[lang]


def added_sections():
    out = []
    for i, (zh, tw) in enumerate(STROKES):
        g = "03-%02d" % (i + 4)
        out.append(f'\n[[section]]\npath = "01/2025/1/03/{g}"\nzh = "{zh}画"\nzh-tw = "{tw}畫"\n'
                   f'stroke_group = "{g}"\n'
                   f'stroke_tag = {{ zh = "{stroke_tag("zh", g)}", zh-tw = "{stroke_tag("zh-tw", g)}" }}\n')
    return "".join(out)


def copy_word(k):
    """A Latin word of copy k that no text holds (letters only: the index
    keeps a word of letters whole)."""
    letters = "bcdfghjklmnpqrstvwxz"
    return "scalev" + letters[k // 20] + letters[k % 20] + "q"


def eligible(line):
    """A plain paragraph of running text: not a heading, label, table, list,
    formula or the pinyin and Latin lines."""
    s = line.strip()
    return bool(s) and not re.match(r"[#*|$<>\-\d]", s) and "$" not in s and "*" not in s and "。" in s


def sentences(line):
    return [p + "。" for p in line.split("。")[:-1]] + ([line.split("。")[-1]] if not line.endswith("。") else [])


def movable(sentence):
    """A whole sentence that may change places: not one that says 按下表,
    which the generator wants followed by its gradient table."""
    return sentence.endswith("。") and "按下表" not in sentence


class Monograph:
    def __init__(self, path):
        self.path = path
        text = open(path, encoding="utf-8").read()
        _, head, body = text.split("+++\n", 2)
        self.head, self.body = head, body
        self.slug = re.search(r'^slug = "(.*)"$', head, re.M).group(1)
        self.pool = [s for line in body.split("\n") if eligible(line) for s in sentences(line) if movable(s)]


def make_copy(m, k, donors, group, lang):
    a, b = SUFFIX[k // 20], SUFFIX[k % 20]
    pin = SUFFIX_PINYIN[k // 20] + SUFFIX_PINYIN[k % 20]
    head = m.head
    head = re.sub(r'^title = "(.*)"$', lambda x: f'title = "{x.group(1)}{a}{b}"', head, flags=re.M)
    head = re.sub(r'^description = "(.*)"$', lambda x: f'description = "{x.group(1)}（{a}{b}）"', head, flags=re.M)
    slug = f"{m.slug}-{pin}"
    head = re.sub(r'^slug = ".*"$', f'slug = "{slug}"', head, flags=re.M)
    head = re.sub(r"^order = (\d+)$", lambda x: f"order = {k * ORDER_STEP + int(x.group(1))}", head, flags=re.M)
    head = re.sub(r'^stroke_group = ".*"$', f'stroke_group = "{group}"', head, flags=re.M)
    head = re.sub(r'^tags = \["[^"]*"', f'tags = ["{stroke_tag(lang, group)}"', head, flags=re.M)
    lines = m.body.split("\n")
    out, pinyin_done, origin_done = [], False, False
    for n, line in enumerate(lines):
        if not pinyin_done and line.startswith("**") and line.endswith("**"):
            line = line[:-2] + " " + pin.capitalize() + "**"
            pinyin_done = True
        elif eligible(line):
            parts = sentences(line)
            donor = donors[(k + n) % len(donors)]
            if donor.pool and len(parts) > 1:
                j = (k + n) % (len(parts) - 1) + 1  # keep the paragraph's first sentence
                if movable(parts[j]):
                    parts[j] = donor.pool[(k * 7 + n) % len(donor.pool)]
            if not origin_done:
                parts.append(f"批号{a}{b} {copy_word(k)}。")
                origin_done = True
            line = "".join(parts)
        out.append(line)
    return slug, f"+++\n{head}+++\n" + "\n".join(out)


def provenance_tables(text):
    """[lang."slug"] -> the table's lines below its header."""
    tables, key = {}, None
    for line in text.split("\n"):
        h = re.match(r'^\[([\w-]+)\."(.*)"\]$', line)
        if h:
            key = (h.group(1), h.group(2))
            tables[key] = []
        elif key and line.strip() and not line.startswith("#"):
            tables[key].append(line)
    return tables


def main():
    site, out, copies = sys.argv[1], sys.argv[2], int(sys.argv[3])
    if not 1 <= copies <= 400:
        sys.exit("COPIES must be 1 .. 400")
    if os.path.exists(out):
        shutil.rmtree(out)
    shutil.copytree(site, out, ignore=shutil.ignore_patterns("content"))
    os.makedirs(os.path.join(out, "content"))
    prov_text = open(os.path.join(site, "content", "provenance.toml"), encoding="utf-8").read()
    tables = provenance_tables(prov_text)
    extra = []
    for lang in ("zh", "zh-tw"):
        src = os.path.join(site, "content", lang)
        dst = os.path.join(out, "content", lang)
        shutil.copytree(src, dst)
        monos = [Monograph(os.path.join(src, f)) for f in sorted(os.listdir(src)) if f.endswith(".md")]
        for i, m in enumerate(monos):
            g0 = GROUPS.index(re.search(r'^stroke_group = "(.*)"$', m.head, re.M).group(1))
            for k in range(1, copies):
                donors = [monos[(i + d) % len(monos)] for d in range(1, len(monos))] or [m]
                slug, text = make_copy(m, k, donors, GROUPS[(g0 + k) % len(GROUPS)], lang)
                with open(os.path.join(dst, slug + ".md"), "w", encoding="utf-8") as f:
                    f.write(text)
                extra.append(f'\n[{lang}."{slug}"]\n' + "\n".join(tables[(lang, m.slug)]) + "\n")
    with open(os.path.join(out, "content", "provenance.toml"), "w", encoding="utf-8") as f:
        f.write(prov_text + "".join(extra))
    if copies > 1:
        with open(os.path.join(out, "data", "sections.toml"), "a", encoding="utf-8") as f:
            f.write(added_sections())


if __name__ == "__main__":
    main()
