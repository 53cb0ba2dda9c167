// The live content below site/: it loads and renders, every link of the
// rendered pages resolves in the compiled bundle, and every monograph's text
// has the sections its provenance entry names. Nothing here depends on how
// many monographs or sections there are.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "bundle/packed_tables.h"
#include "generated_site.h"
#include "load/provenance.h"
#include "model/urls.h"
#include "server/content_server.h"
#include "server/origin.h"

namespace lumaroc::site {
namespace {

// The tree rendered in memory from the sources; the build packed the same
// tree (plus what later build steps add) into the compiled bundle.
const Generated& generated() {
  static const Generated g = generate(LUMAROC_SITE_DIR);
  return g;
}

TEST(LiveSite, LoadsWithoutErrorsAndRendersEveryMonograph) {
  const auto& g = generated();
  ASSERT_TRUE(g.errors.empty()) << g.errors.size() << " error(s), first: " << g.errors[0];
  ASSERT_EQ(g.site.languages.size(), g.site.settings.languages.size());
  for (const auto& ls : g.site.languages) {
    EXPECT_FALSE(ls.monographs.empty()) << ls.lang.code;
    for (const auto& m : ls.monographs) {
      const auto url = monograph_url(ls.lang.code, m);
      EXPECT_FALSE(g.file(url.substr(1) + "index.html").empty()) << url;
    }
  }
}

// The links of a rendered page or feed: every href and src and every
// feed/sitemap location, as written (a refresh's "0; url=" dropped).
struct PageLinks {
  std::string path;
  std::set<std::string> ids;
  std::vector<std::string> targets;
};

const std::vector<PageLinks>& page_links() {
  static const std::vector<PageLinks> pages = [] {
    const std::regex link(R"re((?:href|src)="([^"]*)"|(?:content="|<loc>|<link>)(/[^"<]*|0; url=[^"]*)["<])re");
    const std::regex id(R"re(\bid="([^"]*)")re");
    std::vector<PageLinks> out;
    for (const auto& [path, body] : generated().tree) {
      if (!is_html(path) && !path.ends_with(".xml")) continue;
      auto& page = out.emplace_back();
      page.path = path;
      for (std::sregex_iterator it(body.begin(), body.end(), id), end; it != end; ++it) page.ids.insert((*it)[1]);
      for (std::sregex_iterator it(body.begin(), body.end(), link), end; it != end; ++it) {
        std::string target = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
        if (target.starts_with("0; url=")) target = target.substr(7);
        page.targets.push_back(std::move(target));
      }
    }
    return out;
  }();
  return pages;
}

// In-page links name an identifier of their page.
TEST(LiveSite, InPageLinksNameAnIdentifierOfTheirPage) {
  int fragments = 0;
  for (const auto& page : page_links()) {
    for (const auto& target : page.targets) {
      if (!target.starts_with("#")) continue;
      ++fragments;
      if (target != "#top") {
        EXPECT_TRUE(page.ids.count(decode_percent(target.substr(1)))) << page.path << " " << target;
      }
    }
  }
  EXPECT_GT(fragments, 200);
}

// The address a link of `page` names, or "" for in-page links and meta
// contents that are not addresses.
std::string address_of(const PageLinks& page, const std::string& target) {
  if (target.starts_with("#")) return "";
  if (target == "../index.json") return "/" + page.path.substr(0, page.path.find('/')) + "/index.json";
  return target.starts_with("/") ? target : "";
}

TEST(LiveSite, LinksAreAsciiWithUpperCaseEscapes) {
  const std::regex lower("%[0-9A-F]?[a-f]");
  for (const auto& page : page_links()) {
    for (const auto& written : page.targets) {
      const auto target = address_of(page, written);
      for (unsigned char c : target) ASSERT_LT(c, 0x80) << page.path << ": raw non-ASCII in " << target;
      if (target.find("%") != std::string::npos) {
        EXPECT_FALSE(std::regex_search(target, lower)) << page.path << ": lower-case escape in " << target;
      }
    }
  }
}

// Every address a link names is a file that the content server finds in the
// compiled bundle.
TEST(LiveSite, LinksResolveThroughTheContentServer) {
  const bundle::Bundle bundle(bundle::compiled_table());
  const auto root = server::answer(bundle, std::string(server::kSchemeOrigin) + "/");
  const std::set<std::string> no_file = {"/favicon.ico", "/favicon-16x16.png", "/favicon-32x32.png",
                                         "/apple-touch-icon.png", "/safari-pinned-tab.svg"};
  // Files that a later build step adds to the tree.
  const std::vector<std::string> later = {"/katex/", "/js/katex", "/pagefind/", "/js/shell-fullscreen.js"};
  std::set<std::string> checked;
  int links = 0;
  for (const auto& page : page_links()) {
    for (const auto& written : page.targets) {
      const auto target = address_of(page, written);
      if (target.empty() || no_file.count(target)) continue;
      bool skip = false;
      for (const auto& l : later) skip = skip || target.starts_with(l);
      if (skip || !checked.insert(target).second) continue;
      ++links;
      const auto a = server::answer(bundle, std::string(server::kSchemeOrigin) + target);
      EXPECT_EQ(a.status, 200) << target;
      if (target != "/" && target != "/index.html") {
        EXPECT_FALSE(a.body == root.body) << page.path << " links " << target << ", which names no file";
      }
    }
  }
  EXPECT_GT(links, 250);
}

// ---- the sections a monograph's provenance names ----

// A section name as the language's texts write it: the Traditional tree
// writes headings and labels in Traditional characters.
std::string in_script(const std::string& code, const std::string& simplified) {
  static const std::map<std::string, std::string> traditional = {
      {"炮制", "炮製"},         {"性状", "性狀"},         {"鉴别", "鑑別"},           {"检查", "檢查"},
      {"含量测定", "含量測定"}, {"饮片", "飲片"},         {"药材基本信息", "藥材基本信息"},
      {"性味与归经", "性味與歸經"}, {"功能与主治", "功能與主治"}, {"用法与用量", "用法與用量"},
      {"贮藏", "貯藏"},         {"制剂", "製劑"}};
  if (code != "zh-tw") return simplified;
  const auto it = traditional.find(simplified);
  return it == traditional.end() ? simplified : it->second;
}

// What is missing from the monograph's text for the provenance entry `c`,
// or "" when the text has that section.
std::string missing_part(const std::string& code, const Monograph& m, const SectionCheck& c) {
  const auto heading = [&](const std::string& text) {
    for (const auto& h : m.headings)
      if (h.text == text) return true;
    return false;
  };
  const auto& s = c.section;
  if (s == "来源") {
    // Pinyin line, Latin line (one bold run each), then the origin paragraph.
    static const std::regex lines(R"re(^<p><strong>[^<]+</strong></p>\n<p><strong>[^<]+</strong></p>\n<p>本品)re");
    return std::regex_search(m.body_html, lines) ? "" : "pinyin line, Latin line and origin paragraph";
  }
  if (s == "炮制") {
    const auto want = "【" + in_script(code, s) + "】";
    return !m.headings.empty() && m.headings[0].text == want ? "" : "leading heading " + want;
  }
  if (s == "性状" || s == "鉴别" || s == "检查" || s == "浸出物" || s == "含量测定") {
    const auto want = "【" + in_script(code, s) + "】";
    return heading(want) ? "" : "heading " + want;
  }
  if (s == "饮片") {
    const auto pieces = in_script(code, "饮片");
    const auto basics = in_script(code, "药材基本信息");
    return heading(pieces) || heading(basics) ? "" : "closing heading " + pieces + " or " + basics;
  }
  if (s == "附") {
    for (const auto& h : m.headings)
      if (h.text.starts_with("附：")) return "";
    return "heading 附：";
  }
  if (s == kGradientTables) {
    // A table left out shows the note that the book prints it.
    if (c.edition == kOmitted)
      return m.body_html.find("<div class=\"table-in-print\"") != std::string::npos ? "" : "table-in-print note";
    return m.body_html.find("<div class=\"centered-table\">") != std::string::npos ? "" : "gradient table";
  }
  // The closing labels: one bold run that holds 【label】.
  const auto want = "【" + in_script(code, s) + "】";
  const std::regex label("<strong>[^<]*" + want + "[^<]*</strong>");
  return std::regex_search(m.body_html, label) ? "" : "bold label " + want;
}

TEST(LiveSite, EveryMonographHasTheSectionsItsProvenanceNames) {
  const auto& g = generated();
  ASSERT_TRUE(g.errors.empty());
  for (const auto& ls : g.site.languages) {
    for (const auto& m : ls.monographs) {
      EXPECT_FALSE(m.provenance.empty()) << ls.lang.code << " " << m.slug << ": no provenance entry";
      for (const auto& c : m.provenance) {
        const auto missing = missing_part(ls.lang.code, m, c);
        EXPECT_TRUE(missing.empty()) << ls.lang.code << " " << m.slug << " (" << m.file << "): provenance names "
                               << c.section << ", the text has no " << missing;
      }
    }
  }
}

}  // namespace
}  // namespace lumaroc::site
