// The site's text rules: page window, heading identifiers and their link
// forms, percent-encoding, word count, plain text, monograph bodies,
// collation of terms.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "load/collate.h"
#include "markdown/markdown.h"
#include "model/dates.h"
#include "render/pager.h"
#include "text/links.h"
#include "text/plain_text.h"
#include "text/words.h"

namespace lumaroc::site {
namespace {

std::string window_text(int pages, int current) {
  std::string s;
  for (int n : page_window(pages, current)) {
    if (!s.empty()) s += ' ';
    s += n == 0 ? std::string("…") : std::to_string(n);
  }
  return s;
}

TEST(PageWindow, ShowsFirstLastAndTwoAroundCurrent) {
  struct Case {
    int pages, current;
    const char* shown;
  } cases[] = {
      {7, 1, "1 2 3 … 7"},   {7, 3, "1 2 3 4 5 … 7"}, {7, 4, "1 2 3 4 5 6 7"},
      {7, 5, "1 … 3 4 5 6 7"}, {7, 7, "1 … 5 6 7"},     {2, 2, "1 2"},
      {4, 1, "1 2 3 4"},     {1, 1, ""},                {9, 5, "1 … 3 4 5 6 7 … 9"},
  };
  for (const auto& c : cases) EXPECT_EQ(window_text(c.pages, c.current), c.shown) << c.pages << "@" << c.current;
}

TEST(HeadingId, DropsPunctuationAndSymbolsKeepsLettersAndDigits) {
  EXPECT_EQ(heading_id("【性状】"), "性状");
  EXPECT_EQ(heading_id("附：1．胆红素质量标准"), "附1胆红素质量标准");
  EXPECT_EQ(heading_id("饮片"), "饮片");
  EXPECT_EQ(heading_id("【含量测定】"), "含量测定");
  EXPECT_EQ(heading_id("快捷键"), "快捷键");
}

TEST(Encoding, LinksEscapeInUpperCaseAndKeepAscii) {
  EXPECT_EQ(encode_link("/zh/cloudhub/2025-dɑhuɑng/"), "/zh/cloudhub/2025-d%C9%91hu%C9%91ng/");
  EXPECT_EQ(encode_link("/zh/tags/菊科植物/"), "/zh/tags/%E8%8F%8A%E7%A7%91%E6%A4%8D%E7%89%A9/");
  EXPECT_EQ(encode_link("/zh/"), "/zh/");
}

TEST(Encoding, FragmentsEscapeInLowerCaseAndKeepAscii) {
  EXPECT_EQ(encode_fragment(heading_id("【性状】")), "%e6%80%a7%e7%8a%b6");
  EXPECT_EQ(encode_fragment("2002-七月"), "2002-%e4%b8%83%e6%9c%88");
}

TEST(WordCount, AsciiPiecesCountOnceOtherPiecesPerCharacter) {
  EXPECT_EQ(word_count(""), 0u);
  EXPECT_EQ(word_count("SOLIDAGINIS HERBA"), 2u);
  EXPECT_EQ(word_count("本品长30～100cm。"), 12u);  // one piece with non-ASCII: per character
  EXPECT_EQ(word_count("水分\u3000不得过"), 5u);    // the ideographic space separates
  EXPECT_EQ(word_count("【性状】 本品\n$\\ce{C27H30O16}$"), 7u);
}

// Ill-formed UTF-8 reads by the strict rules.
TEST(TextRules, OverlongFormIsNoLetterOfAHeadingId) {
  EXPECT_EQ(heading_id("A\xC1\x81"), "A");  // overlong "A"
}

TEST(TextRules, CutOffCharacterCountsAsOneCharacter) {
  EXPECT_EQ(word_count("本\xE6\x9C"), 2u);  // 本 and the first two bytes of 本
  EXPECT_EQ(word_count("\xF0\x9F\x98 ok"), 2u);
}

TEST(PlainText, BlocksLinesHeadingsRunOnCellsSpaced) {
  EXPECT_EQ(plain_text("<p><strong>Sɑnqi</strong></p>\n<p>A &amp; B</p>\n"), "Sɑnqi\nA & B");
  EXPECT_EQ(plain_text("<h3>【性状】</h3>\n<p>本品<em>X</em> y。</p>"), "【性状】 本品X y。");
  EXPECT_EQ(plain_text("<p>a<br>b</p>"), "a\nb");
  EXPECT_EQ(plain_text("<table><tr><th>时间(分钟)</th><th></th><th></th><th>流动相A(%)</th></tr>\n"
                       "<tr><td>0~12</td><td></td><td></td><td>19→36</td></tr></table>"),
            "时间(分钟) 流动相A(%)\n0~12 19→36");
  EXPECT_EQ(plain_text("<p>含（$\\ce{C27H30O16}$）</p>"), "含（$\\ce{C27H30O16}$）");
  EXPECT_EQ(plain_text("<h2 id=\"x\">快捷键</h2>\nALT +  -->:反撤销<br><br>\nF11"), "快捷键 ALT +  -->:反撤销\nF11");
}

// A numeric reference to no character (zero, a surrogate, past U+10FFFF)
// reads as U+FFFD, as a browser reads it; only digits up to the ";" make a
// numeric reference.
TEST(PlainText, ReferencesToNoCharacterReadAsReplacementCharacter) {
  // (HTML, its plain text)
  const std::pair<const char*, const char*> cases[] = {
      {"&#xD800;|&#xdfff;|&#55296;", "\uFFFD|\uFFFD|\uFFFD"},
      {"&#0;|&#x0;|&#x110000;|&#1114112;|&#xFFFFFFF;", "\uFFFD|\uFFFD|\uFFFD|\uFFFD|\uFFFD"},
      {"&#xD7FF;|&#xE000;|&#x10FFFF;|&#1114111;", "\uD7FF|\uE000|\U0010FFFF|\U0010FFFF"},
      {"&#-1;|&#x;|&#+65;|&#x 41;|&#65x;", "&#-1;|&#x;|&#+65;|&#x 41;|&#65x;"},
  };
  for (const auto& [html, plain] : cases) EXPECT_EQ(plain_text(html), plain) << html;
}

// The body's HTML writes such references as U+FFFD too, in text and in
// attributes, and its plain text agrees with the plain text of its HTML.
TEST(MonographBody, ReferencesToNoCharacterBecomeReplacementCharacter) {
  const auto body = render_body("&#xD800; &#0; &#x110000; &#xDFFF;\n\n[a](/&#xD800; \"&#xD800;\")\n\n"
                                "<p>&#xD800;&#0;&#x110000;</p>\n");
  EXPECT_EQ(body.html, "<p>\uFFFD \uFFFD \uFFFD \uFFFD</p>\n<p><a href=\"/%EF%BF%BD\" title=\"\uFFFD\">a</a></p>\n"
                       "<p>&#xD800;&#0;&#x110000;</p>\n");
  EXPECT_EQ(body.plain, "\uFFFD \uFFFD \uFFFD \uFFFD\na\n\uFFFD\uFFFD\uFFFD");
  EXPECT_EQ(body.plain, plain_text(body.html));
}

// The HTML of the constructs a body may hold, as CommonMark renders them.
TEST(MonographBody, RendersCommonMarkHtml) {
  struct Case {
    const char* markdown;
    const char* html;
  } cases[] = {
      {"C &amp; D &copy; &#x4E09; &bogus; &#0; &ngE;", "<p>C &amp; D © 三 &amp;bogus; \uFFFD ≧̸</p>\n"},
      {"[l *i*](/é?a=1&b=2 \"t&quot;\")  \nx\n![alt *em* `c`](/i.png \"t\")",
       "<p><a href=\"/%C3%A9?a=1&amp;b=2\" title=\"t&quot;\">l <em>i</em></a><br>\nx\n"
       "<img src=\"/i.png\" alt=\"alt em c\" title=\"t\"></p>\n"},
      {"```py&amp;x\na<b>\n```\n\n3. a\n4. b\n\n> q\n\n***\n\n`` `c` ``",
       "<pre><code class=\"language-py&amp;x\">a&lt;b&gt;\n</code></pre>\n<ol start=\"3\">\n<li>a</li>\n<li>b</li>\n</ol>\n"
       "<blockquote>\n<p>q</p>\n</blockquote>\n<hr>\n<p><code>`c`</code></p>\n"},
      // An image inside an image's description is text of the one alt.
      {"![a ![b](c) d](e \"t\")", "<p><img src=\"e\" alt=\"a b d\" title=\"t\"></p>\n"},
      // The parser ends an image it never began after this link.
      {"[a](![b`**3) c]()", "<p><a href=\"!%5Bb%60**3\">a</a> c</p>\n"},
      // Raw HTML headings are no headings of the body.
      {"<h3>raw</h3>\n\n### x", "<p><h3>raw</h3></p>\n<h3 id=\"x\">x<a hidden class=\"anchor\" aria-hidden=\"true\" href=\"#x\">#</a></h3>\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(render_body(c.markdown).html, c.html) << c.markdown;
}

TEST(MonographBody, HeadingsCarryIdentifiersAndHiddenAnchors) {
  const auto body = render_body("**A**\n\nB\n\n### 【性状】 *x*\n");
  ASSERT_EQ(body.headings.size(), 1u);
  EXPECT_EQ(body.headings[0].id, "性状-x");
  EXPECT_NE(body.html.find("<h3 id=\"性状-x\">【性状】 <em>x</em><a hidden class=\"anchor\" aria-hidden=\"true\" "
                           "href=\"#性状-x\">#</a></h3>"),
            std::string::npos)
      << body.html;
}

// The marker becomes the language's note in the page, its plain text and
// word count; the blocks carry their Markdown lines.
TEST(MonographBody, TableInPrintMarkerShowsTheNote) {
  const auto body = render_body("**A**\n\nB\n\nC按下表洗脱。\n\n<!-- table-in-print -->\n\nD &amp; E\n",
                                BodyNotes{"此表见原书。"});
  EXPECT_NE(body.html.find("<p>C按下表洗脱。</p>\n<div class=\"table-in-print\" role=\"note\">此表见原书。</div>\n<p>D"),
            std::string::npos)
      << body.html;
  EXPECT_EQ(body.html.find("<!--"), std::string::npos);
  EXPECT_EQ(body.plain, "A\nB\nC按下表洗脱。\n此表见原书。\nD & E");
  EXPECT_EQ(body.plain, plain_text(body.html));
  std::vector<std::pair<BodyBlock::Kind, int>> outline;
  for (const auto& b : body.blocks) outline.emplace_back(b.kind, b.line);
  using K = BodyBlock::Kind;
  EXPECT_EQ(outline, (std::vector<std::pair<K, int>>{
                         {K::paragraph, 1}, {K::paragraph, 3}, {K::paragraph, 5}, {K::html, 7}, {K::paragraph, 9}}));
}

TEST(ReduceMath, KeepsFormulaContent) {
  EXPECT_EQ(reduce_math("石盐（$\\ce{NaCl}$）"), "石盐（NaCl）");
  EXPECT_EQ(reduce_math("$x$ and $$y$$"), "x and y");
  EXPECT_EQ(reduce_math("no math"), "no math");
}

const Date kJune7{2002, 6, 7, 8, 0, 0, 480};

TEST(Dates, FeedFormIsRfc1123WithYearOneForNoDate) {
  EXPECT_EQ(rfc1123(kJune7), "Fri, 07 Jun 2002 08:00:00 +0800");
  EXPECT_EQ(rfc1123(Date{2002, 7, 7, 8, 0, 0, 480}), "Sun, 07 Jul 2002 08:00:00 +0800");
  EXPECT_EQ(rfc1123(std::nullopt), "Mon, 01 Jan 0001 00:00:00 +0000");
}

TEST(Dates, IsoFormIsIso8601WithYearOneForNoDate) {
  EXPECT_EQ(iso8601(kJune7), "2002-06-07T08:00:00+08:00");
  EXPECT_EQ(iso8601(std::nullopt), "0001-01-01T00:00:00Z");
}

TEST(Dates, LongFormNamesTheZone) { EXPECT_EQ(long_form(kJune7), "2002-06-07 08:00:00 +0800 CST"); }

TEST(Dates, ChineseFormIsYearMonthDay) { EXPECT_EQ(chinese_form(kJune7), "2002年06月07日"); }

TEST(Collation, ZhSortsByPinyin) {
  auto zh = Collator::open("zh");
  ASSERT_TRUE(zh);
  std::vector<std::string> tags = {"中国药典2025-一部-药材和饮片-一画", "芸香科植物", "百合科植物",
                                   "中国药典2025-一部-药材和饮片-三画", "鳖蠊科昆虫",
                                   "中国药典2025-一部-药材和饮片-两画", "蝽科昆虫", "豆科植物"};
  zh->sort(tags);
  const std::vector<std::string> want = {"百合科植物", "鳖蠊科昆虫", "蝽科昆虫", "豆科植物", "芸香科植物",
                                         "中国药典2025-一部-药材和饮片-两画",
                                         "中国药典2025-一部-药材和饮片-三画",
                                         "中国药典2025-一部-药材和饮片-一画"};
  EXPECT_EQ(tags, want);
}

TEST(Collation, ZhTwSortsByStroke) {
  auto tw = Collator::open("zh@collation=stroke");
  ASSERT_TRUE(tw);
  std::vector<std::string> tw_tags = {"菊科植物", "中國藥典2025-一部-藥材和飲片-一畫"};
  tw->sort(tw_tags);
  EXPECT_EQ(tw_tags.front(), "中國藥典2025-一部-藥材和飲片-一畫");
}

}  // namespace
}  // namespace lumaroc::site
