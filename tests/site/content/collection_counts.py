#!/usr/bin/env python3
"""Counts the structures of the Simplified Chinese monograph sources and
compares them with the collection's counts as the 2025 edition gives them;
each comparison is a check of its own and reports what differs. Where a count
changed with the 2025 texts, the reason stands beside it.
Usage: collection_counts.py <site/content> [Class[.test_name] ...]"""
import os
import re
import sys
import unittest
from pathlib import Path

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import runner  # noqa: E402

ARGS = runner.arguments("content")


def load(content):
    """Title -> body of every Simplified monograph source; a source without a
    title or with another's title stops the count."""
    docs = {}
    for p in sorted((content / "zh").glob("*.md")):
        text = p.read_text(encoding="utf-8")
        head, body = text.split("+++", 2)[1:]
        title = re.search(r'^title = "(.*)"', head, re.M)
        assert title, f"{p}: no title"
        assert title.group(1) not in docs, f"{p}: title {title.group(1)} twice"
        docs[title.group(1)] = body
    return docs


def same(name, got, want):
    assert got == want, f"DIFF {name}: got {got}, want {want}"


def headings(body):
    return re.findall(r"^### (.+)$", body, re.M)


def section(body, heading):
    m = re.search(r"^### " + re.escape(heading) + r"\n(.*?)(?=^### |\Z)", body, re.M | re.S)
    return m.group(1) if m else ""


STEPS = ("色谱条件与系统适用性试验", "对照品溶液的制备", "供试品溶液的制备", "测定法")


class CollectionCounts(unittest.TestCase):
    """The monograph sources, read once for the class."""

    @classmethod
    def setUpClass(cls):
        cls.docs = load(Path(ARGS.content))

    def doc(self, title):
        """The body of a monograph the checks name; missing, it fails the check."""
        assert title in self.docs, f"DIFF no monograph {title}"
        return self.docs[title]

    def having(self, pred):
        return sorted(t for t, b in self.docs.items() if pred(b))

    def formulas(self):
        return [f for b in self.docs.values() for f in re.findall(r"\$\\ce\{[^$]*\}\$", b)]

    def multi(self):
        return self.having(lambda b: any(re.search(r"^" + s + "\u3000", section(b, "【含量测定】"), re.M)
                                         for s in STEPS))

    def test_monographs(self):
        """monographs"""
        same("monographs", len(self.docs), 31)

    # 69, not 70: the 2025 人工牛黄 states 21 (HPLC bile-acid, cholesterol and appendix assays; the bile-acid totals
    # of the assay and of 附3 name 牛磺胆酸 and 甘氨胆酸 again); 大青叶 adds 靛蓝, 一枝黄花 无水芦丁; the 游离蒽醌 lines
    # of 熟大黄 and 大黄炭 read 同药材 and no longer restate the five formulas.
    def test_formulas(self):
        """formulas"""
        same("formulas", len(self.formulas()), 69)

    def test_distinct_formulas(self):
        """distinct formulas"""
        same("distinct formulas", len(set(self.formulas())), 36)

    def test_display_math(self):
        """display math"""
        same("display math", sum(b.count("$$") for b in self.docs.values()), 0)

    # 4, not 6: the 2025 copy prints its tables as images; 人参 and 三七 keep theirs, 大血藤 and 大豆黄卷 carry the
    # 2020 copy's (whose methods are the 2025 ones), 大叶紫珠's assay is isocratic now.
    def test_gradient_tables(self):
        """gradient tables"""
        same("gradient tables", sum(b.count('<div class="centered-table">') for b in self.docs.values()), 4)

    # 人工牛黄's 胆酸类 assay and 附3: tables new in 2025 that only the printed book has.
    def test_tables_in_print(self):
        """tables printed in the book only (table-in-print lines)"""
        same("tables printed in the book only", {t: len(re.findall(r"^<!-- table-in-print -->$", b, re.M))
                                                 for t, b in self.docs.items() if "table-in-print" in b},
             {"人工牛黄": 2})

    def test_multi_analyte_assays(self):
        """multi-analyte assays (plain step labels)"""
        same("multi-analyte assays (plain step labels)", len(self.multi()), 5)

    def test_assay_step_form(self):
        """assays with steps use one form only"""
        single_bold = self.having(lambda b: any(f"**{s}**\u3000" in section(b, "【含量测定】") for s in STEPS))
        same("assays with steps use one form only", sorted(set(self.multi()) & set(single_bold)), [])

    def appendices(self):
        return [h for h in headings(self.doc("人工牛黄")) if h.startswith("附：")]

    def test_appendices(self):
        """appendices of 人工牛黄"""
        same("appendices of 人工牛黄", len(self.appendices()), 5)

    def test_appendix_heading_form(self):
        """appendix heading form"""
        same("appendix heading form", all(re.match(r"附：\d．.+", h) for h in self.appendices()), True)

    def test_paojiang_begins_with_processing(self):
        """炮姜 begins with 【炮制】"""
        same("炮姜 begins with 【炮制】", headings(self.doc("炮姜"))[:1], ["【炮制】"])

    def test_paojiang_closes_with_basic_information(self):
        """炮姜 closes with 药材基本信息"""
        same("炮姜 closes with 药材基本信息", "药材基本信息" in headings(self.doc("炮姜")), True)

    def test_daqingyan_sections(self):
        """大青盐 has no 【检查】 or 【浸出物】"""
        same("大青盐 has no 【检查】 or 【浸出物】",
             [h for h in headings(self.doc("大青盐")) if h in ("【检查】", "【浸出物】")], [])

    def test_ganjiang_preparations(self):
        """干姜 lists 【制剂】"""
        same("干姜 lists 【制剂】", "**【制剂】**\u3000" in self.doc("干姜"), True)

    # Per monograph; the check lists every monograph that differs.
    def test_block_order(self):
        """every monograph: pinyin, Latin and origin lines"""
        diffs = []
        for title, b in self.docs.items():
            # Block order: pinyin line, Latin line, origin paragraph.
            paras = [p.strip() for p in b.strip().split("\n\n")]
            ok = (len(paras) >= 3 and re.fullmatch(r"\*\*[^*]+\*\*", paras[0])
                  and re.fullmatch(r"\*\*[A-Z ]+\*\*", paras[1]) and paras[2].startswith(("本品为", "本品由")))
            if not ok:
                diffs.append(f"DIFF {title}: pinyin, Latin and origin lines: got {bool(ok)}, want True")
        assert not diffs, "\n".join(diffs)

    def test_bold_label_spacing(self):
        """every monograph: every bold label followed by one ideographic space"""
        diffs = []
        for title, b in self.docs.items():
            bad = re.findall(r"\*\*【[^】]+】\*\*(?!\u3000|【|（)", b)
            if bad:
                diffs.append(f"DIFF {title}: every bold label followed by one ideographic space: got {bad}, want []")
        assert not diffs, "\n".join(diffs)


def key(label):
    """A heading or label as part of a method name: without its brackets."""
    return label.strip("【】")


for h, want in [("【性状】", 31), ("【鉴别】", 31), ("【检查】", 29), ("【浸出物】", 23), ("【含量测定】", 23),
                ("饮片", 24), ("药材基本信息", 7)]:
    name = f"monographs with heading {h}"
    runner.add_test(CollectionCounts, f"test_heading_{key(h)}", name,
                    lambda self, h=h, want=want, name=name:
                    same(name, len(self.having(lambda b: h in headings(b))), want))
# 【贮藏】 31, not 30: the 2025 炮姜 prints its own 【贮藏】 (同干姜).
for label, want in [("【注意】", 12), ("【贮藏】", 31), ("【性味与归经】", 31), ("【功能与主治】", 31), ("【用法与用量】", 31)]:
    name = f"monographs with closing label {label}"
    runner.add_test(CollectionCounts, f"test_closing_label_{key(label)}", name,
                    lambda self, label=label, want=want, name=name:
                    same(name, len(self.having(lambda b: f"**{label}**\u3000" in b)), want))
for piece in ["炒九香虫", "三七粉", "酒大黄", "姜炭"]:
    name = f"further piece {piece}"
    runner.add_test(CollectionCounts, f"test_further_piece_{piece}", name,
                    lambda self, piece=piece, name=name:
                    same(name, any(re.search(r"^\u3000?(\*\*)?" + piece + r"(\*\*)?\u3000", b, re.M)
                                   for b in self.docs.values()), True))

if __name__ == "__main__":
    runner.main()
