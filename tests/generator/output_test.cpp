// The generated tree: pages where the site map puts them, links that the
// content server resolves, and the head order and document contract on one
// page of every kind.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <filesystem>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "bundle/packed_tables.h"
#include "load.h"
#include "render.h"
#include "server/content_server.h"
#include "server/origin.h"
#include "text.h"

namespace lumaroc::site {
namespace {

// The tree rendered in memory from the sources; the build packed the same
// tree (plus what later build steps add) into the compiled bundle.
struct Generated {
  // The source model stays beside the tree because two tests read it directly: the head order test
  // looks in its assets and the feed test takes a monograph's plain text from it.
  Site site;
  OutputTree tree;
};

// Load errors are reported with EXPECT rather than ASSERT, since ASSERT returns without a value
// and cannot be used in a function that returns one. Rendering therefore still runs on whatever
// was loaded.
Generated make_generated() {
  Generated out;
  // The same table-of-contents script as the build's site stage.
  std::optional<std::filesystem::path> toc;
  // The macro is a string literal that may be empty. Its first character is then the terminating
  // zero, and toc stays unset instead of becoming an empty path.
  if (*LUMAROC_TOC_SCRIPT) toc = LUMAROC_TOC_SCRIPT;
  auto loaded = load_site({LUMAROC_SITE_DIR, toc});
  EXPECT_TRUE(loaded.errors.empty()) << (loaded.errors.empty() ? "" : loaded.errors[0]);
  out.site = std::move(loaded.site);
  render_site(out.site, out.tree);
  return out;
}

// The tree is built on the first call and then shared by the tests of this process. A load error
// therefore shows up in whichever test calls this first, and references into the tree stay valid
// until the process ends.
const Generated& generated() {
  static const Generated g = make_generated();
  return g;
}

// A missing path gives the shared empty string, not a failure. That lets the site map test ask for
// presence and absence in the same way, through empty().
const std::string& file(const std::string& path) {
  static const std::string none;
  const auto& t = generated().tree;
  const auto it = t.find(path);
  return it == t.end() ? none : it->second;
}

bool is_html(const std::string& p) { return p.ends_with(".html"); }
// A redirect page has no body element. The tag is searched without its closing bracket because
// real pages carry attributes on it, as in <body id="top"...>.
bool is_alias(const std::string& body) { return body.find("<body") == std::string::npos; }

// The expected numbers hang together: the root page, 99 redirects, 122 full zh pages and 45 full
// zh-tw pages make 1 + 99 + 122 + 45 = 267. A change that adds a page has to move the total and
// one of the parts.
TEST(Output, PageAndFileCounts) {
  int html = 0, alias = 0, full_zh = 0, full_tw = 0, feeds_zh = 0, feeds_tw = 0, sitemaps = 0, json = 0;
  for (const auto& [path, body] : generated().tree) {
    if (is_html(path)) {
      ++html;
      // The page at the root belongs to neither language, so it counts in the total but in none of
      // the parts.
      if (path == "index.html") continue;
      if (is_alias(body)) {
        ++alias;
        EXPECT_NE(path.find("/page/1/"), std::string::npos) << path;
      } else {
        (path.starts_with("zh-tw/") ? full_tw : full_zh)++;
      }
    }
    // Paths in the tree have no leading slash, so this suffix matches a feed inside a directory
    // but not an index.xml at the root. The sitemap suffix below has no slash and so takes in the
    // one at the root as well.
    if (path.ends_with("/index.xml")) (path.starts_with("zh-tw/") ? feeds_tw : feeds_zh)++;
    if (path.ends_with("sitemap.xml")) ++sitemaps;
    if (path.ends_with("index.json")) ++json;
  }
  EXPECT_EQ(html, 267);
  EXPECT_EQ(alias, 99);
  EXPECT_EQ(full_zh, 122);
  EXPECT_EQ(full_tw, 45);
  EXPECT_EQ(feeds_zh, 67);
  EXPECT_EQ(feeds_tw, 40);
  EXPECT_EQ(sitemaps, 3);
  EXPECT_EQ(json, 2);
  EXPECT_EQ(file("robots.txt"), "User-agent: *\nDisallow:\nSitemap: /sitemap.xml\n");
}

TEST(Output, PagesWhereTheSiteMapPutsThem) {
  // Some slugs contain the letter ɑ (U+0251) and not the ASCII a. The lookup compares bytes, so
  // retyping such a path with a plain a would miss the file.
  const char* present[] = {
      "zh/cloudhub/01/2025/1/03/03-03/page/4/index.html", "zh/cloudhub/01/2025/1/03/03-02/page/2/index.html",
      "zh/categories/中国药典2025-一部-药材和饮片/page/7/index.html", "zh/series/中国药典2025/page/7/index.html",
      "zh/tags/中国药典2025-一部-药材和饮片-两画/page/2/index.html", "zh-tw/cloudhub/01/2025/1/03/03-02/index.html",
      "zh-tw/cloudhub/2025-yizhihuɑnghuɑ/index.html", "zh-tw/tags/菊科植物/index.html", "zh/404.html",
      "zh-tw/404.html", "zh/cloudhub/2025-rengong-niuhuɑng/index.html", "zh/cloudhub/2025-tubiechong/index.html",
      "zh/archives/index.html", "zh-tw/search/index.html", "zh-tw/instructions/index.html", "zh/index.json",
  };
  for (const char* p : present) EXPECT_FALSE(file(p).empty()) << p;
  // These mark the edges of what is generated: the zh list 03-03 ends at page 4, so page 5 must be
  // absent, and the zh-tw list 03-02 has no second page although the zh one does. A single
  // monograph and a later list page have no feed.
  const char* absent[] = {
      "zh/cloudhub/01/2025/1/03/03-03/page/5/index.html", "zh-tw/cloudhub/01/2025/1/03/03-02/page/2/index.html",
      "zh-tw/cloudhub/2025-renshen/index.html", "zh/archives/page/1/index.html", "zh/tags/page/1/index.html",
      "zh/cloudhub/2025-renshen/index.xml", "zh/cloudhub/01/2025/1/03/03-03/page/2/index.xml",
  };
  for (const char* p : absent) EXPECT_TRUE(file(p).empty()) << p;
  // Page 1 of a list exists as a redirect to the list's own address, without the page part.
  const auto& alias = file("zh/cloudhub/01/2025/1/03/03-03/page/1/index.html");
  EXPECT_NE(alias.find("content=\"0; url=/zh/cloudhub/01/2025/1/03/03-03/\""), std::string::npos);
}

// Each escape becomes one byte, so a multi-byte character is put together again from its escapes:
// "%E4%B8%AD" gives the three bytes of 中. A "%" with fewer than two characters after it is copied
// as it stands.
std::string decode_percent(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Every href and src of every page and every feed/sitemap location names a
// file that the content server finds in the compiled bundle; in-page links
// name an identifier of their page.
TEST(Output, LinksResolveThroughTheContentServer) {
  const auto& g = generated();
  const bundle::Bundle bundle(bundle::compiled_table());
  // An address that names no file is answered with the root page and status 200, so the status
  // alone cannot show a dead link. The root answer is kept here to compare bodies with.
  const auto root = server::answer(bundle, std::string(server::kSchemeOrigin) + "/");
  // Exact addresses that pages link to but that are not asked of the server.
  const std::set<std::string> no_file = {"/favicon.ico", "/favicon-16x16.png", "/favicon-32x32.png",
                                         "/apple-touch-icon.png", "/safari-pinned-tab.svg"};
  // Files that a later build step adds to the tree.
  const std::vector<std::string> later = {"/katex/", "/js/katex", "/pagefind/", "/js/shell-fullscreen.js"};
  // Group 1 holds the value of an href or src. Group 2 holds a content attribute, <loc> or <link>
  // value, and matches only if that value starts with "/" or is a redirect such as "0; url=/zh/".
  // The raw string needs its own delimiter because the pattern contains a parenthesis followed by
  // a quote.
  const std::regex link(R"re((?:href|src)="([^"]*)"|(?:content="|<loc>|<link>)(/[^"<]*|0; url=[^"]*)["<])re");
  const std::regex id(R"re(\bid="([^"]*)")re");
  // Shared by all pages, so an address linked from many of them is asked of the server once, and
  // the links counter counts distinct addresses. The fragments counter counts every occurrence.
  std::set<std::string> checked;
  int links = 0, fragments = 0;
  for (const auto& [path, body] : g.tree) {
    if (!is_html(path) && !path.ends_with(".xml")) continue;
    // The identifiers of the whole page are gathered before its links are looked at, since a link
    // may point to a heading further down.
    std::set<std::string> ids;
    for (std::sregex_iterator it(body.begin(), body.end(), id), end; it != end; ++it) ids.insert((*it)[1]);
    for (std::sregex_iterator it(body.begin(), body.end(), link), end; it != end; ++it) {
      // Testing matched, not emptiness, keeps an empty href in group 1 apart from a match of the
      // second group.
      std::string target = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
      // The prefix "0; url=" is 7 characters long, so what remains is the address the redirect
      // leads to.
      if (target.starts_with("0; url=")) target = target.substr(7);
      if (target.starts_with("#")) {
        ++fragments;
        if (target != "#top") {
          // The link may have its fragment percent-encoded while the id attribute holds plain
          // text, so the fragment is decoded before the lookup.
          EXPECT_TRUE(ids.count(decode_percent(target.substr(1)))) << path << " " << target;
        }
        continue;
      }
      // This relative link means the index of the page's own language: on zh/search/index.html it
      // becomes /zh/index.json.
      if (target == "../index.json") target = "/" + path.substr(0, path.find('/')) + "/index.json";
      if (!target.starts_with("/")) continue;  // meta contents that are not addresses
      // The loop variable must be unsigned: with a signed char the bytes of a non-ASCII character
      // would be negative and pass the comparison. ASSERT ends the whole test at the first such
      // byte.
      for (unsigned char c : target) ASSERT_LT(c, 0x80) << path << ": raw non-ASCII in " << target;
      if (target.find("%") != std::string::npos) {
        // The optional first digit lets the pattern find a lower-case letter in either place, as
        // in "%e4" and in "%4a".
        const std::regex lower("%[0-9A-F]?[a-f]");
        EXPECT_FALSE(std::regex_search(target, lower)) << path << ": lower-case escape in " << target;
      }
      if (no_file.count(target)) continue;
      bool skip = false;
      // These match as prefixes, so a whole directory such as /katex/ is left out, unlike the
      // exact names in no_file.
      for (const auto& l : later) skip = skip || target.starts_with(l);
      // The order matters: a skipped address is not entered in the checked set, and an address
      // already in the set makes insert report false and is passed over.
      if (skip || !checked.insert(target).second) continue;
      ++links;
      const auto a = server::answer(bundle, std::string(server::kSchemeOrigin) + target);
      EXPECT_EQ(a.status, 200) << target;
      // These two addresses are the root page itself, for which an equal body is the right answer.
      if (target != "/" && target != "/index.html") {
        EXPECT_FALSE(a.body == root.body) << path << " links " << target << ", which names no file";
      }
    }
  }
  // Lower bounds guard against a test that passes because the patterns have stopped matching and
  // nothing was checked.
  EXPECT_GT(links, 250);
  EXPECT_GT(fragments, 200);
}

// ---- head order and document contract ----

// One signature per head element, in order.
std::vector<std::string> head_signature(const std::string& page) {
  // On text without a <head>, such as the empty string that file() gives for a missing path, find
  // returns npos and substr throws, so the test fails instead of comparing an empty list.
  const auto head = page.substr(page.find("<head>"), page.find("</head>") - page.find("<head>"));
  std::vector<std::string> out;
  const std::regex tag(R"re(<(meta|title|link|script|noscript)\b([^>]*)>)re");
  // The name must stand at the start or after white space, so asking for type does not pick up
  // data-type. An absent attribute and an empty one both give the empty string.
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
      // The first test that fits decides the signature, so the name attribute is the fallback for
      // a meta element that has none of the others.
      if (a.find("charset=") != std::string::npos) out.push_back("charset");
      else if (!attr(a, "http-equiv").empty()) out.push_back("http-equiv");
      else if (!attr(a, "data-pagefind-filter").empty()) out.push_back("filter:" + attr(a, "data-pagefind-filter"));
      else if (!attr(a, "property").empty()) out.push_back(attr(a, "property"));
      else out.push_back(attr(a, "name"));
    } else if (t == "link") {
      const auto type = attr(a, "type");
      // The parts are added only where present: rel="alternate" with hreflang="zh-tw" gives
      // "link:alternate:zh-tw", and an alternate link with an RSS type and no hreflang gives
      // "link:alternate:rss".
      out.push_back("link:" + attr(a, "rel") + (attr(a, "hreflang").empty() ? "" : ":" + attr(a, "hreflang")) +
                    (type.find("rss") != std::string::npos ? ":rss" : type.find("json") != std::string::npos ? ":json" : ""));
    } else if (t == "script") {
      auto src = attr(a, "src");
      // A run of 64 hex digits in a script's name is replaced with H, so the expected lists need
      // no change when that part of the name does.
      src = std::regex_replace(src, std::regex("[0-9a-f]{64}"), "H");
      if (!src.empty()) out.push_back("script:" + src);
      else if (attr(a, "type") == "application/ld+json") {
        // The match position counts from the start of the head text, while the search runs over
        // the page, so the offset of <head> is added. The first "@type" after the script tag gives
        // the signature; its 9 leading characters, quotes and colon included, are cut off.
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

// Whole signature lists are compared, so a missing, an additional or a misplaced head element
// fails the page it is on.
TEST(Output, HeadOrderOnEveryPageKind) {
  const auto& assets = generated().site.assets;
  // With an empty early theme script no inline script is expected after the noscript element. The
  // at() call throws if the assets have no such entry.
  const bool early = !assets.inline_scripts.at("theme-early.js").empty();
  const std::vector<std::string> top = {"charset", "http-equiv", "viewport", "robots", "title"};
  const std::vector<std::string> icons = {"link:icon", "link:icon", "link:icon", "link:apple-touch-icon",
                                          "link:mask-icon", "theme-color", "msapplication-TileColor"};
  std::vector<std::string> noscript = {"noscript"};
  if (early) noscript.push_back("inline");
  const std::vector<std::string> toc = {"script:/js/toc-shortcut.min.H.js"};
  auto og = [](const std::string&) {
    return std::vector<std::string>{"og:url", "og:site_name", "og:title", "og:description", "og:locale", "og:type"};
  };
  const std::vector<std::string> twitter = {"twitter:card", "twitter:title", "twitter:description"};
  const std::vector<std::string> desc = {"keywords", "description", "author", "link:canonical",
                                         "link:preload stylesheet"};
  // For pages that exist in both languages. A page found only in zh expects the single zh
  // alternate in its case below.
  const std::vector<std::string> both = {"link:alternate:zh", "link:alternate:zh-tw"};
  const std::vector<std::string> math = {"link:stylesheet", "script:/js/katex.min.js", "script:/js/katex-mhchem.min.js",
                                         "script:/js/katex-copy-tex.min.js", "script:/js/katex-auto-render.min.js",
                                         "inline"};

  struct Case {
    const char* path;
    std::vector<std::string> want;
  };
  // The home page differs from the rest by its leading generator and by having no keywords. The
  // number of article:tag and og:see_also entries depends on the monograph's own tags and related
  // pages, so editing those sources can change these lists.
  const std::vector<Case> cases = {
      {"zh/index.html",
       join({{"generator"}, top, {"description", "author", "link:canonical", "link:preload stylesheet"}, icons,
             {"link:alternate:rss", "link:alternate:json"}, both, noscript, toc, og(""), twitter, {"ld:Organization"}})},
      {"zh/cloudhub/01/2025/1/03/03-02/page/2/index.html",
       join({top, desc, icons, {"link:alternate:rss"}, both, noscript, toc, og(""), twitter, {"ld:BreadcrumbList"}})},
      {"zh/cloudhub/2025-yizhihuɑnghuɑ/index.html",
       join({top, desc, icons, both, noscript, toc, og(""),
             {"article:section", "article:published_time", "article:modified_time", "article:tag", "article:tag",
              "og:see_also", "og:see_also", "og:see_also", "og:see_also", "og:see_also", "og:see_also"},
             twitter, {"ld:BreadcrumbList", "ld:BlogPosting", "filter:category[content]", "filter:series[content]",
                       "filter:tag[content]", "filter:tag[content]"}})},
      {"zh/cloudhub/2025-jiulixiɑng/index.html",
       join({top, desc, icons, {"link:alternate:zh"}, noscript, toc, og(""),
             {"article:section", "article:published_time", "article:modified_time", "article:tag", "article:tag",
              "og:see_also", "og:see_also", "og:see_also", "og:see_also", "og:see_also", "og:see_also", "og:see_also"},
             twitter, {"ld:BreadcrumbList", "ld:BlogPosting", "filter:category[content]", "filter:series[content]",
                       "filter:tag[content]", "filter:tag[content]"}})},
      // A monograph with formulas loads the math files.
      {"zh/cloudhub/2025-dɑhuɑng/index.html",
       join({top, desc, icons, {"link:alternate:zh"}, noscript, math, toc, og(""),
             {"article:section", "article:published_time", "article:modified_time", "article:tag", "article:tag",
              "og:see_also", "og:see_also", "og:see_also", "og:see_also", "og:see_also", "og:see_also", "og:see_also"},
             twitter, {"ld:BreadcrumbList", "ld:BlogPosting", "filter:category[content]", "filter:series[content]",
                       "filter:tag[content]", "filter:tag[content]"}})},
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
  for (const auto& c : cases) EXPECT_EQ(head_signature(file(c.path)), c.want) << c.path;
}

TEST(Output, DocumentContractOnEveryPageKind) {
  struct Case {
    const char* path;
    // Selects which of the two body tags is expected. Archives, search and the 404 page count as
    // lists here, while instructions and monographs do not.
    bool list;
    const char* active;  // the menu item marked active, or ""
  } cases[] = {
      {"zh/index.html", true, "首页"},
      {"zh/cloudhub/index.html", true, "云中心"},
      {"zh/cloudhub/01/index.html", true, ""},
      {"zh/cloudhub/2025-dɑhuɑng/index.html", false, ""},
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
    // The check is on the start of the text, so nothing may come before the doctype.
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
    // Active items are counted as well as looked up, so a second marked item fails, and so does a
    // marked item on a page that should have none.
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
    // For missing text find returns npos, the largest value, so these two comparisons also fail
    // when the button or the script is not there at all.
    EXPECT_LT(top_link, client);
    EXPECT_LT(client, p.find("</body>"));
  }
  const auto& mono = file("zh/cloudhub/2025-dɑhuɑng/index.html");
  EXPECT_NE(mono.find("<details class=\"toc\">\n<summary accesskey=\"c\" title=\"(Alt + C)\"><span class=\"title\">目录</span>"),
            std::string::npos);
  // The heading's own link keeps its fragment as raw text. The link test accepts that because it
  // handles fragments before its ASCII check, and decode_percent leaves text without "%"
  // unchanged.
  EXPECT_NE(mono.find("<h3 id=\"性状\">【性状】<a hidden class=\"anchor\" aria-hidden=\"true\" href=\"#性状\">#</a></h3>"),
            std::string::npos);
  EXPECT_NE(file("zh-tw/search/index.html").find("<div id=\"search\" class=\"searchbox\"></div>"), std::string::npos);
  // Unlike the language switch checked in the loop above, this link leads to the same page in the
  // other language and not to its home page.
  EXPECT_NE(file("zh-tw/search/index.html").find("<a href=\"/zh/search/\">简体</a>"), std::string::npos);
  EXPECT_NE(file("zh/404.html").find("<div class=\"not-found\">404</div>"), std::string::npos);
  EXPECT_NE(file("zh/404.html").find("<title>404 Page not found | MIRODANE ZURAZE</title>"), std::string::npos);
}

TEST(Output, ListsFeedsAndIndexes) {
  const auto& p2 = file("zh/cloudhub/01/2025/1/03/03-02/page/2/index.html");
  EXPECT_NE(p2.find("<title>二画 | MIRODANE ZURAZE</title>"), std::string::npos);
  EXPECT_NE(p2.find("<span class=\"page-number current\" aria-current=\"page\">2</span>"), std::string::npos);
  // Page 2 is the last page of this list, so it must not offer a third.
  EXPECT_EQ(p2.find("aria-label=\"Page 3\""), std::string::npos);
  const auto& tags = file("zh/tags/index.xml");
  // Only the relative order of two pairs of terms is fixed here, so new terms can be added to the
  // feed without touching the test.
  EXPECT_LT(tags.find("<title>蓼科植物</title>"), tags.find("<title>中国药典2025-一部-药材和饮片-三画</title>"));
  EXPECT_LT(tags.find("<title>加工品</title>"), tags.find("<title>漆树科植物</title>"));
  const auto& home = file("zh/index.xml");
  EXPECT_NE(home.find("<lastBuildDate>Sun, 07 Jul 2002 08:00:00 +0800</lastBuildDate>"), std::string::npos);
  // An entry dated to the first instant of the year 1 is still printed with its pubDate.
  EXPECT_NE(home.find("<pubDate>Mon, 01 Jan 0001 00:00:00 +0000</pubDate>"), std::string::npos);
  // This section's feed has no entries, and without entries it must carry no build date either.
  EXPECT_EQ(file("zh/cloudhub/index.xml").find("<item>"), std::string::npos);
  EXPECT_EQ(file("zh/cloudhub/index.xml").find("lastBuildDate"), std::string::npos);
  const auto& sitemap = file("zh/sitemap.xml");
  // Address and date are searched as one string, which ties the date to this very address. Later
  // list pages and the 404 page stay out of the sitemap.
  EXPECT_NE(sitemap.find("<loc>/zh/cloudhub/01/2025/1/03/03-02/</loc>\n<lastmod>2002-06-17T08:00:00+08:00</lastmod>"),
            std::string::npos);
  EXPECT_EQ(sitemap.find("page/2"), std::string::npos);
  EXPECT_EQ(sitemap.find("404"), std::string::npos);
  const auto& json = file("zh/index.json");
  EXPECT_NE(json.find("↑\\u0026↓"), std::string::npos);
  // The JSON index and the page's JSON-LD carry the same plain text.
  const auto& m = generated().site.languages[0].monographs[0];
  // dump() adds the quotes and JSON escapes, so the search finds the text only as one complete
  // string value. It leaves "&" as it is, so the comparison suits a text without that character.
  EXPECT_NE(json.find(nlohmann::json(m.plain).dump()), std::string::npos);
}

}  // namespace
}  // namespace lumaroc::site
