#!/usr/bin/env python3
"""Counts the structures of the Simplified Chinese monograph sources and
compares them with the collection's counts as the 2025 edition gives them;
prints every check that differs. Where a count changed with the 2025 texts,
the reason stands beside it. Usage: collection_counts.py <site/content>"""
import re
import sys
from pathlib import Path

content = Path(sys.argv[1])
docs = {}
for p in sorted((content / "zh").glob("*.md")):
    text = p.read_text(encoding="utf-8")
    head, body = text.split("+++", 2)[1:]
    title = re.search(r'^title = "(.*)"', head, re.M).group(1)
    docs[title] = body

passed = failed = 0


def check(name, got, want):
    global passed, failed
    if got == want:
        passed += 1
    else:
        failed += 1
        print(f"DIFF {name}: got {got}, want {want}")


def headings(body):
    return re.findall(r"^### (.+)$", body, re.M)


def section(body, heading):
    m = re.search(r"^### " + re.escape(heading) + r"\n(.*?)(?=^### |\Z)", body, re.M | re.S)
    return m.group(1) if m else ""


def having(pred):
    return sorted(t for t, b in docs.items() if pred(b))


check("monographs", len(docs), 31)
for h, want in [("【性状】", 31), ("【鉴别】", 31), ("【检查】", 29), ("【浸出物】", 23), ("【含量测定】", 23),
                ("饮片", 24), ("药材基本信息", 7)]:
    check(f"monographs with heading {h}", len(having(lambda b, h=h: h in headings(b))), want)
# 【贮藏】 31, not 30: the 2025 炮姜 prints its own 【贮藏】 (同干姜).
for label, want in [("【注意】", 12), ("【贮藏】", 31)]:
    check(f"monographs with closing label {label}", len(having(lambda b, l=label: f"**{l}**\u3000" in b)), want)
for label in ["【性味与归经】", "【功能与主治】", "【用法与用量】"]:
    check(f"monographs with closing label {label}", len(having(lambda b, l=label: f"**{l}**\u3000" in b)), 31)

formulas = [f for b in docs.values() for f in re.findall(r"\$\\ce\{[^$]*\}\$", b)]
# 75, not 70: the 2025 人工牛黄 states 17 (HPLC bile-acid, cholesterol and appendix assays); 大青叶 adds 靛蓝,
# 一枝黄花 无水芦丁.
check("formulas", len(formulas), 75)
check("distinct formulas", len(set(formulas)), 36)
check("display math", sum(b.count("$$") for b in docs.values()), 0)
# 2, not 6: the 2025 copy prints no gradient rows; 人参 and 三七 keep theirs (same solvents), 大血藤 and
# 大豆黄卷 leave theirs out (other solvents), 大叶紫珠's assay is isocratic now.
check("gradient tables", sum(b.count('<div class="centered-table">') for b in docs.values()), 2)

steps = ("色谱条件与系统适用性试验", "对照品溶液的制备", "供试品溶液的制备", "测定法")
multi = having(lambda b: any(re.search(r"^" + s + "\u3000", section(b, "【含量测定】"), re.M) for s in steps))
check("multi-analyte assays (plain step labels)", len(multi), 5)
single_bold = having(lambda b: any(f"**{s}**\u3000" in section(b, "【含量测定】") for s in steps))
check("assays with steps use one form only", sorted(set(multi) & set(single_bold)), [])

appendices = [h for h in headings(docs.get("人工牛黄", "")) if h.startswith("附：")]
check("appendices of 人工牛黄", len(appendices), 5)
check("appendix heading form", all(re.match(r"附：\d．.+", h) for h in appendices), True)
check("炮姜 begins with 【炮制】", headings(docs.get("炮姜", ""))[:1], ["【炮制】"])
check("炮姜 closes with 药材基本信息", "药材基本信息" in headings(docs.get("炮姜", "")), True)
check("大青盐 has no 【检查】 or 【浸出物】",
      [h for h in headings(docs.get("大青盐", "")) if h in ("【检查】", "【浸出物】")], [])
check("干姜 lists 【制剂】", "**【制剂】**\u3000" in docs.get("干姜", ""), True)
for piece in ["炒九香虫", "三七粉", "酒大黄", "姜炭"]:
    check(f"further piece {piece}", any(re.search(r"^\u3000?(\*\*)?" + piece + r"(\*\*)?\u3000", b, re.M)
                                        for b in docs.values()), True)

# Block order: pinyin line, Latin line, origin paragraph.
for title, b in docs.items():
    paras = [p.strip() for p in b.strip().split("\n\n")]
    ok = (len(paras) >= 3 and re.fullmatch(r"\*\*[^*]+\*\*", paras[0]) and re.fullmatch(r"\*\*[A-Z ]+\*\*", paras[1])
          and paras[2].startswith(("本品为", "本品由")))
    check(f"{title}: pinyin, Latin and origin lines", bool(ok), True)
    bad = re.findall(r"\*\*【[^】]+】\*\*(?!\u3000|【|（)", b)
    check(f"{title}: every bold label followed by one ideographic space", bad, [])

print(f"{passed} passed, {failed} failed")
sys.exit(1 if failed else 0)
