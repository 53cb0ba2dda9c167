// RSS feeds, sitemaps, the robots file and the JSON page indexes.
#include "render/feeds.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>

#include "render/pages.h"
#include "render/urls.h"
#include "text/html.h"
#include "text/links.h"
#include "text/plain_text.h"

namespace lumaroc::site {

namespace {

using json = nlohmann::ordered_json;

const char* kXmlDecl = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n";

struct Item {
  std::string title;
  std::string url;  // raw
  std::optional<Date> date;
  std::string description;
};

std::optional<Date> newest(const std::vector<const Monograph*>& ms) {
  std::optional<Date> d;
  for (const auto* m : ms)
    if (!d || m->date > *d) d = m->date;
  return d;
}

std::string feed(const Site& site, const LanguageSite& ls, const std::string& list_title, const std::string& url,
                 const std::vector<Item>& items) {
  const auto& s = site.settings;
  const bool home = list_title.empty();
  Xml x;
  x.raw(kXmlDecl);
  x.open("rss", {{"version", "2.0"}, {"xmlns:atom", "http://www.w3.org/2005/Atom"},
                 {"xmlns:content", "http://purl.org/rss/1.0/modules/content/"}}).nl();
  x.open("channel").nl();
  x.element("title", {}, home ? s.title : list_title + " on " + s.title).nl();
  x.element("link", {}, encode_link(url)).nl();
  x.element("description", {},
            home ? "Recent content on " + s.title : "Recent content in " + list_title + " on " + s.title).nl();
  x.element("generator", {}, s.generator).nl();
  x.element("language", {}, ls.lang.code).nl();
  x.element("copyright", {}, s.rights).nl();
  std::optional<Date> last;
  for (const auto& it : items)
    if (it.date && (!last || *it.date > *last)) last = it.date;
  if (!items.empty()) x.element("lastBuildDate", {}, rfc1123(last)).nl();
  x.empty("atom:link", {{"href", encode_link(url + "index.xml")}, {"rel", "self"}, {"type", "application/rss+xml"}}).nl();
  for (const auto& it : items) {
    const auto link = encode_link(it.url);
    x.open("item").nl();
    x.element("title", {}, it.title).nl();
    x.element("link", {}, link).nl();
    x.element("pubDate", {}, rfc1123(it.date)).nl();
    x.element("guid", {}, link).nl();
    x.element("description", {}, it.description).nl();
    x.close("item").nl();
  }
  x.close("channel").nl().close("rss").nl();
  return x.take();
}

std::vector<Item> monograph_items(const std::string& code, const std::vector<const Monograph*>& ms) {
  std::vector<Item> out;
  for (const auto* m : ms) out.push_back({m->title, monograph_url(code, *m), m->date, m->description});
  return out;
}

std::string json_index(const LanguageSite& ls) {
  json arr = json::array();
  for (const auto& m : ls.monographs)
    arr.push_back({{"content", m.plain}, {"permalink", encode_link(monograph_url(ls.lang.code, m))},
                   {"summary", m.summary}, {"title", m.title}});
  arr.push_back({{"content", plain_text(instructions_html(ls.lang))}, {"permalink", encode_link(home_url(ls.lang.code) + "instructions/")},
                 {"summary", "instructions"}, {"title", ls.lang.label("instructions")}});
  return markup_safe_json(arr);
}

struct SitemapEntry {
  std::string url;
  std::optional<Date> lastmod;
  bool paired;
};

// A language's sitemap: every page with its date and, for pages with a twin,
// the address in each language.
std::string sitemap(const Site& site, const std::string& code, const std::vector<SitemapEntry>& map) {
  Xml x;
  x.raw(kXmlDecl);
  x.open("urlset", {{"xmlns", "http://www.sitemaps.org/schemas/sitemap/0.9"}, {"xmlns:xhtml", "http://www.w3.org/1999/xhtml"}}).nl();
  for (const auto& e : map) {
    x.open("url").nl().element("loc", {}, encode_link(e.url)).nl();
    if (e.lastmod) x.element("lastmod", {}, iso8601(e.lastmod)).nl();
    if (e.paired) {
      const auto rest = e.url.substr(code.size() + 1);
      for (const auto& c : site.settings.languages)
        x.empty("xhtml:link", {{"rel", "alternate"}, {"hreflang", c}, {"href", encode_link("/" + c + rest)}}).nl();
    }
    x.close("url").nl();
  }
  x.close("urlset").nl();
  return x.take();
}

// The home feed (monographs, then the undated instructions page) and the
// JSON index.
void home_feeds(const Site& site, const LanguageSite& ls, const std::vector<const Monograph*>& all, OutputTree& out,
                std::vector<SitemapEntry>& map) {
  const auto& code = ls.lang.code;
  const auto home = home_url(code);
  auto home_items = monograph_items(code, all);
  home_items.push_back({ls.lang.label("instructions"), home + "instructions/", std::nullopt, "instructions"});
  out[code + "/index.xml"] = feed(site, ls, "", home, home_items);
  out[code + "/index.json"] = json_index(ls);
  map.push_back({home, newest(all), true});
}

// Each section's feed of its own monographs.
void section_feeds(const Site& site, const LanguageSite& ls, OutputTree& out, std::vector<SitemapEntry>& map) {
  const auto& code = ls.lang.code;
  for (std::size_t si = 0; si < site.sections.size(); ++si) {
    const auto& sec = site.sections[si];
    const auto url = section_url(code, sec);
    std::vector<const Monograph*> direct;
    for (const auto& m : ls.monographs)
      if (m.section == static_cast<int>(si)) direct.push_back(&m);
    out[url.substr(1) + "index.xml"] = feed(site, ls, sec.title.at(code), url, monograph_items(code, direct));
    map.push_back({url, newest(monographs_below(site, ls, static_cast<int>(si))), true});
  }
}

// A taxonomy's feed of its terms, newest first (equal dates in collation
// order), and each term's feed of its monographs.
void taxonomy_feeds(const Site& site, const LanguageSite& ls, const Taxonomy& tax, OutputTree& out,
                    std::vector<SitemapEntry>& map) {
  const auto& code = ls.lang.code;
  const auto turl = taxonomy_url(code, tax.key);
  std::vector<const Term*> terms;
  for (const auto& t : tax.terms) terms.push_back(&t);
  std::stable_sort(terms.begin(), terms.end(), [](const Term* a, const Term* b) {
    return newest(a->pages) > newest(b->pages);
  });
  std::vector<Item> items;
  std::vector<const Monograph*> in_tax;
  for (const auto* t : terms) {
    items.push_back({t->name, term_url(code, tax.key, t->name), newest(t->pages), ""});
    in_tax.insert(in_tax.end(), t->pages.begin(), t->pages.end());
  }
  out[turl.substr(1) + "index.xml"] = feed(site, ls, ls.lang.label(tax.key), turl, items);
  map.push_back({turl, newest(in_tax), true});
  for (const auto& t : tax.terms) {
    const auto url = term_url(code, tax.key, t.name);
    out[url.substr(1) + "index.xml"] = feed(site, ls, t.name, url, monograph_items(code, t.pages));
    map.push_back({url, newest(t.pages), term_in_other_language(site, ls, tax.key, t.name)});
  }
}

}  // namespace

void render_feeds(const Site& site, OutputTree& out) {
  Xml index;
  index.raw(kXmlDecl);
  index.open("sitemapindex", {{"xmlns", "http://www.sitemaps.org/schemas/sitemap/0.9"}}).nl();
  for (const auto& ls : site.languages) {
    const auto& code = ls.lang.code;
    std::vector<const Monograph*> all;
    for (const auto& m : ls.monographs) all.push_back(&m);
    std::vector<SitemapEntry> map;
    home_feeds(site, ls, all, out, map);
    section_feeds(site, ls, out, map);
    for (const auto& m : ls.monographs) map.push_back({monograph_url(code, m), m.date, m.translated});
    for (const auto& tax : ls.taxonomies) taxonomy_feeds(site, ls, tax, out, map);
    for (const char* special : {"archives/", "instructions/", "search/"})
      map.push_back({home_url(code) + special, std::nullopt, true});
    out[code + "/sitemap.xml"] = sitemap(site, code, map);

    index.open("sitemap").nl().element("loc", {}, "/" + code + "/sitemap.xml").nl();
    if (const auto n = newest(all)) index.element("lastmod", {}, iso8601(n)).nl();
    index.close("sitemap").nl();
  }
  index.close("sitemapindex").nl();
  out["sitemap.xml"] = index.take();
  out["robots.txt"] = "User-agent: *\nDisallow:\nSitemap: /sitemap.xml\n";
}

}  // namespace lumaroc::site
