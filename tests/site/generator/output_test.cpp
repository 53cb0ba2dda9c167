// The generated tree of a small fixture site (fixture/ beside this file): pages
// where the site map puts them, the head order and document contract on one
// page of every kind, lists, feeds and indexes, with the fixture's figures.
//
// The fixture holds eight zh monographs, order numbers 1-8 dated 2002-06-07
// to 2002-06-14, and the zh-tw twin of the first:
//   03-01  1 一枝黄花 (菊科植物; twin in zh-tw)
//   03-02  2 丁香, 3 八角茴香, 4 人工牛黄, 5 人参, 6 人参叶 (both 五加科植物), 7 儿茶 (豆科植物)
//   03-03  8 干漆 (漆树科植物, 加工品; the only one with a formula)
// so 03-02, its stroke tag, the category and the series run to a second page.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "generated_site.h"

namespace fs = std::filesystem;

namespace lumaroc::site {
namespace {

// The fixture's content beside the real data, styles and scripts, in a
// temporary site directory that lives while the site is loaded and rendered.
Generated make_generated() {
  const fs::path dir = fs::temp_directory_path() / ("lumaroc-site-fixture-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const char* part : {"data", "assets", "static"})
    fs::copy(fs::path(LUMAROC_SITE_DIR) / part, dir / part, fs::copy_options::recursive);
  fs::copy(fs::path(LUMAROC_FIXTURE_DIR) / "content", dir / "content", fs::copy_options::recursive);
  auto g = generate(dir);
  fs::remove_all(dir);
  EXPECT_TRUE(g.errors.empty()) << (g.errors.empty() ? "" : g.errors[0]);
  return g;
}

const Generated& generated() {
  static const Generated g = make_generated();
  return g;
}

const std::string& file(const std::string& path) { return generated().file(path); }

bool is_alias(const std::string& body) { return body.find("<body") == std::string::npos; }

TEST(Output, PageAndFileCounts) {
  int html = 0, alias = 0, full_zh = 0, full_tw = 0, feeds_zh = 0, feeds_tw = 0, sitemaps = 0, json = 0;
  for (const auto& [path, body] : generated().tree) {
    if (is_html(path)) {
      ++html;
      if (path == "index.html") continue;
      if (is_alias(body)) {
        ++alias;
        EXPECT_NE(path.find("/page/1/"), std::string::npos) << path;
      } else {
        (path.starts_with("zh-tw/") ? full_tw : full_zh)++;
      }
    }
    if (path.ends_with("/index.xml")) (path.starts_with("zh-tw/") ? feeds_tw : feeds_zh)++;
    if (path.ends_with("sitemap.xml")) ++sitemaps;
    if (path.ends_with("index.json")) ++json;
  }
  // Both trees have the home page, 32 sections, 3 taxonomy indexes and the
  // archives, search, instructions and not-found pages (40 full pages) and
  // their category and series terms. zh adds 8 monographs, 11 tags (3 stroke
  // tags, 7 origin tags, 1 kind tag) and page 2 of 03-02, of its stroke tag,
  // of the category and of the series: 40 + 8 + 13 terms + 4 = 65. zh-tw adds
  // its monograph and 2 tags: 40 + 1 + 4 terms = 45. Every section and term
  // has an alias page: 45 in zh, 36 in zh-tw. With the root redirect that is
  // 65 + 45 + 81 + 1 = 192. A feed for each home, section, taxonomy index
  // and term: 1 + 32 + 3 + 13 = 49 in zh, 1 + 32 + 3 + 4 = 40 in zh-tw.
  EXPECT_EQ(html, 192);
  EXPECT_EQ(alias, 81);
  EXPECT_EQ(full_zh, 65);
  EXPECT_EQ(full_tw, 45);
  EXPECT_EQ(feeds_zh, 49);
  EXPECT_EQ(feeds_tw, 40);
  EXPECT_EQ(sitemaps, 3);
  EXPECT_EQ(json, 2);
}

TEST(Output, RobotsTxtAllowsEverythingAndNamesTheSitemap) {
  EXPECT_EQ(file("robots.txt"), "User-agent: *\nDisallow:\nSitemap: /sitemap.xml\n");
}

TEST(Output, PagesWhereTheSiteMapPutsThem) {
  const char* present[] = {
      "zh/cloudhub/01/2025/1/03/03-02/page/2/index.html", "zh/categories/中国药典2025-一部-药材和饮片/page/2/index.html",
      "zh/series/中国药典2025/page/2/index.html", "zh/tags/中国药典2025-一部-药材和饮片-两画/page/2/index.html",
      "zh-tw/cloudhub/01/2025/1/03/03-02/index.html", "zh-tw/cloudhub/2025-yizhihuɑnghuɑ/index.html",
      "zh-tw/tags/菊科植物/index.html", "zh/404.html", "zh-tw/404.html", "zh/cloudhub/2025-rengong-niuhuɑng/index.html",
      "zh/cloudhub/2025-gɑnqi/index.html", "zh/archives/index.html", "zh-tw/search/index.html",
      "zh-tw/instructions/index.html", "zh/index.json",
  };
  for (const char* p : present) EXPECT_FALSE(file(p).empty()) << p;
}

TEST(Output, NoPagesWhereTheSiteMapPutsNone) {
  const char* absent[] = {
      "zh/cloudhub/01/2025/1/03/03-02/page/3/index.html", "zh/series/中国药典2025/page/3/index.html",
      "zh-tw/cloudhub/01/2025/1/03/03-02/page/2/index.html", "zh-tw/cloudhub/2025-renshen/index.html",
      "zh/archives/page/1/index.html", "zh/tags/page/1/index.html", "zh/cloudhub/2025-renshen/index.xml",
      "zh/cloudhub/01/2025/1/03/03-02/page/2/index.xml",
  };
  for (const char* p : absent) EXPECT_TRUE(file(p).empty()) << p;
}

TEST(Output, FirstPageAliasRedirectsToTheList) {
  const auto& alias = file("zh/cloudhub/01/2025/1/03/03-02/page/1/index.html");
  EXPECT_NE(alias.find("content=\"0; url=/zh/cloudhub/01/2025/1/03/03-02/\""), std::string::npos);
}

// ---- head order and document contract ----

// One signature per head element, in order.
std::vector<std::string> head_signature(const std::string& page) {
  const auto head = page.substr(page.find("<head>"), page.find("</head>") - page.find("<head>"));
  std::vector<std::string> out;
  const std::regex tag(R"re(<(meta|title|link|script|noscript)\b([^>]*)>)re");
  auto attr = [](const std::string& attrs, const std::string& name) {
    const std::regex r("(?:^|\\s)" + name + "=\"([^\"]*)\"");
    std::smatch m;
    return std::regex_search(attrs, m, r) ? m[1].str() : std::string();
  };
  for (std::sregex_iterator it(head.begin(), head.end(), tag), end; it != end; ++it) {
    const std::string t = (*it)[1];
    const std::string a = (*it)[2];
    if (t == "title" || t == "noscript") {
      out.push_back(t);
    } else if (t == "meta") {
      if (a.find("charset=") != std::string::npos) out.push_back("charset");
      else if (!attr(a, "http-equiv").empty()) out.push_back("http-equiv");
      else if (!attr(a, "data-pagefind-filter").empty()) out.push_back("filter:" + attr(a, "data-pagefind-filter"));
      else if (!attr(a, "property").empty()) out.push_back(attr(a, "property"));
      else out.push_back(attr(a, "name"));
    } else if (t == "link") {
      const auto type = attr(a, "type");
      out.push_back("link:" + attr(a, "rel") + (attr(a, "hreflang").empty() ? "" : ":" + attr(a, "hreflang")) +
                    (type.find("rss") != std::string::npos ? ":rss" : type.find("json") != std::string::npos ? ":json" : ""));
    } else if (t == "script") {
      auto src = attr(a, "src");
      src = std::regex_replace(src, std::regex("[0-9a-f]{64}"), "H");
      if (!src.empty()) out.push_back("script:" + src);
      else if (attr(a, "type") == "application/ld+json") {
        const auto at = page.find("\"@type\":\"", static_cast<std::size_t>((*it).position()) + page.find("<head>"));
        out.push_back("ld:" + page.substr(at + 9, page.find('"', at + 9) - at - 9));
      } else out.push_back("inline");
    }
  }
  return out;
}

std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The early theme script as its source file holds it, without the final
// line end; read here, not through the generator's loaded assets.
std::string early_theme_script() {
  std::ifstream in(fs::path(LUMAROC_SITE_DIR) / "assets" / "inline" / "theme-early.js", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_FALSE(text.empty()) << "site/assets/inline/theme-early.js is missing or empty";
  if (text.ends_with('\n')) text.pop_back();
  return text;
}

TEST(Output, HeadOrderOnEveryPageKind) {
  const std::vector<std::string> top = {"charset", "http-equiv", "viewport", "robots", "title"};
  const std::vector<std::string> icons = {"link:icon", "link:icon", "link:icon", "link:apple-touch-icon",
                                          "link:mask-icon", "theme-color", "msapplication-TileColor"};
  // The noscript style, then the early theme script, inline on every page.
  const std::vector<std::string> noscript = {"noscript", "inline"};
  const std::string early = "</noscript>\n<script>" + early_theme_script() + "</script>\n";
  const std::vector<std::string> toc = {"script:/js/toc-shortcut.min.H.js"};
  auto og = [](const std::string&) {
    return std::vector<std::string>{"og:url", "og:site_name", "og:title", "og:description", "og:locale", "og:type"};
  };
  const std::vector<std::string> twitter = {"twitter:card", "twitter:title", "twitter:description"};
  const std::vector<std::string> desc = {"keywords", "description", "author", "link:canonical",
                                         "link:preload stylesheet"};
  const std::vector<std::string> both = {"link:alternate:zh", "link:alternate:zh-tw"};
  const std::vector<std::string> math = {"link:stylesheet", "script:/js/katex.min.js", "script:/js/katex-mhchem.min.js",
                                         "script:/js/katex-copy-tex.min.js", "script:/js/katex-auto-render.min.js",
                                         "inline"};

  // A monograph page: its alternates, its math files, an article tag and a
  // search filter for each tag, and the others of its series it names.
  auto monograph = [&](const std::vector<std::string>& alternates, const std::vector<std::string>& scripts,
                       std::size_t tags, std::size_t see_also) {
    std::vector<std::string> article = {"article:section", "article:published_time", "article:modified_time"};
    article.insert(article.end(), tags, "article:tag");
    article.insert(article.end(), see_also, "og:see_also");
    std::vector<std::string> ld = {"ld:BreadcrumbList", "ld:BlogPosting", "filter:category[content]",
                                   "filter:series[content]"};
    ld.insert(ld.end(), tags, "filter:tag[content]");
    return join({top, desc, icons, alternates, noscript, scripts, toc, og(""), article, twitter, ld});
  };

  struct Case {
    const char* path;
    std::vector<std::string> want;
  };
  const std::vector<Case> cases = {
      {"zh/index.html",
       join({{"generator"}, top, {"description", "author", "link:canonical", "link:preload stylesheet"}, icons,
             {"link:alternate:rss", "link:alternate:json"}, both, noscript, toc, og(""), twitter, {"ld:Organization"}})},
      {"zh/cloudhub/01/2025/1/03/03-02/page/2/index.html",
       join({top, desc, icons, {"link:alternate:rss"}, both, noscript, toc, og(""), twitter, {"ld:BreadcrumbList"}})},
      // The first of the series: six others of it.
      {"zh/cloudhub/2025-yizhihuɑnghuɑ/index.html", monograph(both, {}, 2, 6)},
      // Unpaired, and the last of the first seven: again six others.
      {"zh/cloudhub/2025-erchɑ/index.html", monograph({"link:alternate:zh"}, {}, 2, 6)},
      // A monograph with formulas loads the math files; as the eighth it
      // names the first seven of the series.
      {"zh/cloudhub/2025-gɑnqi/index.html", monograph({"link:alternate:zh"}, math, 3, 7)},
      {"zh/tags/index.html", join({top, desc, icons, {"link:alternate:rss"}, both, noscript, toc, og(""), twitter})},
      {"zh/tags/五加科植物/index.html",
       join({top, desc, icons, {"link:alternate:rss", "link:alternate:zh"}, noscript, toc, og(""), twitter})},
      {"zh/archives/index.html",
       join({top, desc, icons, both, noscript, toc, og(""), twitter, {"ld:BreadcrumbList", "ld:BlogPosting"}})},
      {"zh/search/index.html",
       join({top, desc, {"link:preload", "script:/assets/js/search.H.js"}, icons, both, noscript,
             {"link:stylesheet", "script:/pagefind/pagefind-ui.js"}, toc, og(""), twitter,
             {"ld:BreadcrumbList", "ld:BlogPosting"}})},
      {"zh-tw/instructions/index.html",
       join({top, desc, icons, both, noscript, toc, og(""), twitter, {"ld:BreadcrumbList", "ld:BlogPosting"}})},
      {"zh/404.html", join({top, desc, icons, both, noscript, toc, og(""), twitter})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(head_signature(file(c.path)), c.want) << c.path;
    EXPECT_NE(file(c.path).find(early), std::string::npos) << c.path << ": no early theme script after noscript";
  }
}

TEST(Output, DocumentContractOnEveryPageKind) {
  struct Case {
    const char* path;
    bool list;
    const char* active;  // the menu item marked active, or ""
  } cases[] = {
      {"zh/index.html", true, "首页"},
      {"zh/cloudhub/index.html", true, "云中心"},
      {"zh/cloudhub/01/index.html", true, ""},
      {"zh/cloudhub/2025-gɑnqi/index.html", false, ""},
      {"zh-tw/tags/index.html", true, "標簽"},
      {"zh/tags/菊科植物/index.html", true, ""},
      {"zh/archives/index.html", true, "归档"},
      {"zh-tw/search/index.html", true, "搜索"},
      {"zh/instructions/index.html", false, "说明"},
      {"zh-tw/404.html", true, ""},
  };
  for (const auto& c : cases) {
    const auto& p = file(c.path);
    SCOPED_TRACE(c.path);
    const std::string lang = std::string(c.path).starts_with("zh-tw/") ? "zh-tw" : "zh";
    EXPECT_TRUE(p.starts_with("<!DOCTYPE html>\n<html lang=\"" + lang + "\" dir=\"auto\" data-theme=\"light\">"));
    if (c.list)
      EXPECT_NE(p.find("<body class=\"list\" id=\"top\" data-pagefind-ignore>"), std::string::npos);
    else
      EXPECT_NE(p.find("<body id=\"top\" data-pagefind-sort=\"date:desc\">"), std::string::npos);
    EXPECT_NE(p.find("<button id=\"theme-toggle\" class=\"theme-toggle\" accesskey=\"t\" title=\"(Alt + T)\""),
              std::string::npos);
    EXPECT_NE(p.find("<ul id=\"menu\" class=\"menu\">"), std::string::npos);
    EXPECT_NE(p.find("id=\"top-link\" accesskey=\"g\""), std::string::npos);
    EXPECT_NE(p.find("class=\"top-link hidden\""), std::string::npos);
    // The language switch leads to the other home page.
    EXPECT_NE(p.find(lang == "zh" ? "<a href=\"/zh-tw/\" title=\"繁体\"" : "<a href=\"/zh/\" title=\"简体\""),
              std::string::npos);
    std::size_t actives = 0;
    for (auto at = p.find("<span class=\"active\">"); at != std::string::npos; at = p.find("<span class=\"active\">", at + 1))
      ++actives;
    EXPECT_EQ(actives, std::string(c.active).empty() ? 0u : 1u);
    if (*c.active) {
      EXPECT_NE(p.find(std::string("<span class=\"active\">") + c.active + "</span>"), std::string::npos);
    }
    // End of body: the fullscreen client comes after #top-link.
    const auto top_link = p.find("id=\"top-link\"");
    const auto client = p.find("<script src=\"/js/shell-fullscreen.js\" defer></script>");
    EXPECT_LT(top_link, client);
    EXPECT_LT(client, p.find("</body>"));
  }
}

TEST(Output, MonographPageHasTheTocAndAnchoredHeadings) {
  const auto& mono = file("zh/cloudhub/2025-gɑnqi/index.html");
  EXPECT_NE(mono.find("<details class=\"toc\">\n<summary accesskey=\"c\" title=\"(Alt + C)\"><span class=\"title\">目录</span>"),
            std::string::npos);
  EXPECT_NE(mono.find("<h3 id=\"性状\">【性状】<a hidden class=\"anchor\" aria-hidden=\"true\" href=\"#性状\">#</a></h3>"),
            std::string::npos);
}

// A table-in-print line shows the note in the page's own script.
TEST(Output, TableInPrintNoteInEachLanguagesWording) {
  const auto note = [](const std::string& text) {
    return "<p>按下表中的規定進行梯度洗脫。</p>\n<div class=\"table-in-print\" role=\"note\">" + text + "</div>";
  };
  EXPECT_NE(file("zh-tw/cloudhub/2025-yizhihuɑnghuɑ/index.html").find(note("此梯度洗脫表見藥典原書，本站未收錄。")),
            std::string::npos);
  EXPECT_NE(file("zh/cloudhub/2025-rengong-niuhuɑng/index.html")
                .find("<p>按下表中的规定进行梯度洗脱。</p>\n<div class=\"table-in-print\" role=\"note\">"
                      "此梯度洗脱表见药典原书，本站未收录。</div>"),
            std::string::npos);
}

TEST(Output, SearchPageHasTheSearchBoxAndLinksItsTwin) {
  EXPECT_NE(file("zh-tw/search/index.html").find("<div id=\"search\" class=\"searchbox\"></div>"), std::string::npos);
  EXPECT_NE(file("zh-tw/search/index.html").find("<a href=\"/zh/search/\">简体</a>"), std::string::npos);
}

TEST(Output, NotFoundPageShowsTheCodeAndItsTitle) {
  EXPECT_NE(file("zh/404.html").find("<div class=\"not-found\">404</div>"), std::string::npos);
  EXPECT_NE(file("zh/404.html").find("<title>404 Page not found | MIRODANE ZURAZE</title>"), std::string::npos);
}

TEST(Output, SecondListPageIsCurrentAndLast) {
  const auto& p2 = file("zh/cloudhub/01/2025/1/03/03-02/page/2/index.html");
  EXPECT_NE(p2.find("<title>二画 | MIRODANE ZURAZE</title>"), std::string::npos);
  EXPECT_NE(p2.find("<span class=\"page-number current\" aria-current=\"page\">2</span>"), std::string::npos);
  EXPECT_EQ(p2.find("aria-label=\"Page 3\""), std::string::npos);
}

// The tags feed: newest first, terms of the same date in pinyin order (干漆's
// three tags come in the reverse of its head's order; 菊科植物 would sort
// before the stroke tags in pinyin but is among the oldest).
TEST(Output, TagsFeedNewestFirstThenPinyin) {
  const auto& tags = file("zh/tags/index.xml");
  std::vector<std::string> items;
  const std::regex item("<item>\n<title>([^<]*)</title>");
  for (std::sregex_iterator it(tags.begin(), tags.end(), item), end; it != end; ++it) items.push_back((*it)[1]);
  const std::vector<std::string> newest_first = {
      "加工品", "漆树科植物", "中国药典2025-一部-药材和饮片-三画",  // 06-14
      "豆科植物", "中国药典2025-一部-药材和饮片-两画",              // 06-13
      "五加科植物", "人工制品", "木兰科植物", "桃金娘科植物",       // 06-12, 06-10, 06-09, 06-08
      "菊科植物", "中国药典2025-一部-药材和饮片-一画"};             // 06-07
  EXPECT_EQ(items, newest_first);
}

TEST(Output, HomeFeedIsDatedByItsNewestItemAndUndatedItemsByYearOne) {
  const auto& home = file("zh/index.xml");
  EXPECT_NE(home.find("<lastBuildDate>Fri, 14 Jun 2002 08:00:00 +0800</lastBuildDate>"), std::string::npos);
  EXPECT_NE(home.find("<pubDate>Mon, 01 Jan 0001 00:00:00 +0000</pubDate>"), std::string::npos);
}

TEST(Output, FeedOfASectionWithoutItemsHasNoBuildDate) {
  EXPECT_EQ(file("zh/cloudhub/index.xml").find("<item>"), std::string::npos);
  EXPECT_EQ(file("zh/cloudhub/index.xml").find("lastBuildDate"), std::string::npos);
}

TEST(Output, SitemapDatesListPagesAndLeavesOutPagersAndNotFound) {
  const auto& sitemap = file("zh/sitemap.xml");
  EXPECT_NE(sitemap.find("<loc>/zh/cloudhub/01/2025/1/03/03-02/</loc>\n<lastmod>2002-06-13T08:00:00+08:00</lastmod>"),
            std::string::npos);
  EXPECT_EQ(sitemap.find("page/2"), std::string::npos);
  EXPECT_EQ(sitemap.find("404"), std::string::npos);
}

// A page's twins in its head are those its sitemap entry names, a page
// without twins naming itself alone; the fixture has terms with a twin
// and without.
TEST(Output, PagesAndSitemapNameTheSameTwins) {
  const std::regex url(R"re(<url>\n<loc>([^<]*)</loc>\n(?:<lastmod>[^<]*</lastmod>\n)?((?:<xhtml:link [^>]*/>\n)*)</url>)re");
  const std::regex sitemap_link(R"re(hreflang="([^"]*)" href="([^"]*)")re");
  const std::regex page_link(R"re(<link rel="alternate" hreflang="([^"]*)" href="([^"]*)">)re");
  for (const char* code : {"zh", "zh-tw"}) {
    const auto& sitemap = file(std::string(code) + "/sitemap.xml");
    int checked = 0;
    for (std::sregex_iterator it(sitemap.begin(), sitemap.end(), url), end; it != end; ++it, ++checked) {
      const std::string loc = (*it)[1];
      const std::string links = (*it)[2];
      std::vector<std::string> want, got;
      for (std::sregex_iterator l(links.begin(), links.end(), sitemap_link); l != end; ++l)
        want.push_back((*l)[1].str() + " " + (*l)[2].str());
      if (want.empty()) want.push_back(std::string(code) + " " + loc);
      const auto& page = file(decode_percent(loc).substr(1) + "index.html");
      ASSERT_FALSE(page.empty()) << loc;
      for (std::sregex_iterator l(page.begin(), page.end(), page_link); l != end; ++l)
        got.push_back((*l)[1].str() + " " + (*l)[2].str());
      EXPECT_EQ(got, want) << loc;
    }
    EXPECT_GT(checked, 20) << code;
  }
}

TEST(Output, JsonIndexEscapesAmpersands) { EXPECT_NE(file("zh/index.json").find("↑\\u0026↓"), std::string::npos); }

// The fixture's 儿茶 (fixture/content/zh/2025-erchɑ.md) as plain text, by
// the rules: a paragraph ends a line, a heading runs on after one space,
// emphasis marks go.
constexpr const char* kErchaPlain =
    "Erchɑ\nCATECHU\n本品为豆科植物儿茶Acacia catechu (L. f.) Willd.的去皮枝、干的干燥煎膏。\n"
    "【性状】 本品呈方形或不规则块状，大小不一。\n饮片 【炮制】　除去杂质。\n【性味与归经】　苦、涩，微寒。归肺、心经。\n"
    "【功能与主治】　活血止痛，止血生肌。\n【用法与用量】　1～3g。";

// The JSON index's entry of a monograph: its plain text, address, summary
// and title, in that order; the page's JSON-LD carries the same text.
TEST(Output, JsonIndexCarriesTheMonographsPlainText) {
  const auto index = nlohmann::ordered_json::parse(file("zh/index.json"), nullptr, false);
  ASSERT_TRUE(index.is_array()) << "zh/index.json is not a JSON array";
  const nlohmann::ordered_json want = {
      {"content", kErchaPlain},
      {"permalink", "/zh/cloudhub/2025-erch%C9%91/"},
      {"summary", "本品为豆科植物儿茶Acacia catechu (L. f.) Willd.的去皮枝、干的干燥煎膏。"},
      {"title", "儿茶"}};
  std::size_t found = 0;
  for (const auto& entry : index) {
    if (entry.value("title", "") != "儿茶") continue;
    ++found;
    EXPECT_EQ(entry.dump(), want.dump());
  }
  EXPECT_EQ(found, 1u);
  const auto& page = file("zh/cloudhub/2025-erchɑ/index.html");
  EXPECT_NE(page.find("\"articleBody\":" + nlohmann::json(std::string(kErchaPlain)).dump()), std::string::npos);
}

}  // namespace
}  // namespace lumaroc::site
