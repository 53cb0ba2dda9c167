// RSS feeds, sitemaps, the robots file and the JSON page indexes.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>

#include "html.h"
#include "render.h"
#include "text.h"

namespace lumaroc::site {

namespace {

using json = nlohmann::ordered_json;

const char* kXmlDecl = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n";

// One feed entry. The date is empty for a page without one, such as the instructions page; feed()
// encodes and escapes the fields when it writes them.
struct Item {
  std::string title;
  std::string url;  // raw
  std::optional<Date> date;
  std::string description;
};

// Latest date among the pages, or nothing for an empty list, in which case the sitemaps leave out
// lastmod.
std::optional<Date> newest(const std::vector<const Monograph*>& ms) {
  std::optional<Date> d;
  for (const auto* m : ms)
    if (!d || m->date > *d) d = m->date;
  return d;
}

// Builds a whole RSS document. An empty list_title selects the home wording: with the site title
// "Site", a list called "Tags" is titled "Tags on Site" and the home feed just "Site". The url
// must end in a slash, since "index.xml" is appended to it as it stands.
std::string feed(const Site& site, const LanguageSite& ls, const std::string& list_title, const std::string& url,
                 const std::vector<Item>& items) {
  const auto& s = site.settings;
  std::string x = kXmlDecl;
  x += "<rss version=\"2.0\" xmlns:atom=\"http://www.w3.org/2005/Atom\" xmlns:content=\"http://purl.org/rss/1.0/modules/content/\">\n";
  x += "<channel>\n";
  const bool home = list_title.empty();
  x += "<title>" + escape(home ? s.title : list_title + " on " + s.title) + "</title>\n";
  // encode_link gets the raw address and escape comes second, as the encoded link is then placed
  // in XML text.
  x += "<link>" + escape(encode_link(url)) + "</link>\n";
  x += "<description>" + escape(home ? "Recent content on " + s.title : "Recent content in " + list_title + " on " + s.title) +
       "</description>\n";
  x += "<generator>" + escape(s.generator) + "</generator>\n";
  x += "<language>" + escape(ls.lang.code) + "</language>\n";
  x += "<copyright>" + escape(s.rights) + "</copyright>\n";
  std::optional<Date> last;
  for (const auto& it : items)
    if (it.date && (!last || *it.date > *last)) last = it.date;
  // The build date is the newest item date, not the time of the run, so unchanged content gives an
  // unchanged feed.
  if (!items.empty()) x += "<lastBuildDate>" + rfc1123(last) + "</lastBuildDate>\n";
  x += "<atom:link href=\"" + escape(encode_link(url + "index.xml")) + "\" rel=\"self\" type=\"application/rss+xml\"/>\n";
  for (const auto& it : items) {
    // The link doubles as the guid, so a changed address makes feed readers see a new item.
    const auto link = escape(encode_link(it.url));
    x += "<item>\n<title>" + escape(it.title) + "</title>\n<link>" + link + "</link>\n<pubDate>" + rfc1123(it.date) +
         "</pubDate>\n<guid>" + link + "</guid>\n";
    x += it.description.empty() ? "<description></description>\n" : "<description>" + escape(it.description) + "</description>\n";
    x += "</item>\n";
  }
  x += "</channel>\n</rss>\n";
  return x;
}

std::vector<Item> monograph_items(const std::string& code, const std::vector<const Monograph*>& ms) {
  std::vector<Item> out;
  for (const auto* m : ms) out.push_back({m->title, monograph_url(code, *m), m->date, m->description});
  return out;
}

// One object per monograph in site order, then one for the instructions page, whose HTML is
// reduced to plain text first. Each list of pairs becomes a JSON object, and ordered_json keeps
// the keys in the order written.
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
  // True if the page gets alternate links, one for each configured language.
  bool paired;
};

}  // namespace

void render_feeds(const Site& site, OutputTree& out) {
  const auto& langs = site.settings.languages;
  std::string index = kXmlDecl;
  index += "<sitemapindex xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">\n";
  for (const auto& ls : site.languages) {
    const auto& code = ls.lang.code;
    const auto home = home_url(code);
    // Collects the language's pages while the feeds are written; the sitemap is built from it at
    // the end, in this order.
    std::vector<SitemapEntry> map;
    std::vector<const Monograph*> all;
    for (const auto& m : ls.monographs) all.push_back(&m);

    // Home feed: monographs, then the undated instructions page.
    auto home_items = monograph_items(code, all);
    home_items.push_back({ls.lang.label("instructions"), home + "instructions/", std::nullopt, "instructions"});
    out[code + "/index.xml"] = feed(site, ls, "", home, home_items);
    out[code + "/index.json"] = json_index(ls);
    map.push_back({home, newest(all), true});

    for (std::size_t si = 0; si < site.sections.size(); ++si) {
      const auto& sec = site.sections[si];
      const auto url = section_url(code, sec);
      std::vector<const Monograph*> direct;
      for (const auto& m : ls.monographs)
        if (m.section == static_cast<int>(si)) direct.push_back(&m);
      // Drops the leading slash, as output keys are relative: "/en/x/" gives "en/x/index.xml".
      out[url.substr(1) + "index.xml"] = feed(site, ls, sec.title.at(code), url, monograph_items(code, direct));
      // The feed lists only monographs placed directly in the section, but the date here comes
      // from monographs_below.
      map.push_back({url, newest(monographs_below(site, ls, static_cast<int>(si))), true});
    }
    for (const auto& m : ls.monographs) map.push_back({monograph_url(code, m), m.date, m.translated});

    for (const auto& tax : ls.taxonomies) {
      const auto turl = taxonomy_url(code, tax.key);
      const auto& label = ls.lang.label(tax.key);
      // Terms newest first; equal dates in collation order.
      std::vector<const Term*> terms;
      for (const auto& t : tax.terms) terms.push_back(&t);
      // Compares dates alone, so the stable sort is what keeps the collation order of tax.terms
      // for equal ones. An empty date would sort last, as an empty optional is less than any
      // value.
      std::stable_sort(terms.begin(), terms.end(), [](const Term* a, const Term* b) {
        return newest(a->pages) > newest(b->pages);
      });
      std::vector<Item> items;
      std::vector<const Monograph*> in_tax;
      for (const auto* t : terms) {
        items.push_back({t->name, term_url(code, tax.key, t->name), newest(t->pages), ""});
        // A monograph with several tags is added several times, which does no harm as only the
        // newest date is read.
        in_tax.insert(in_tax.end(), t->pages.begin(), t->pages.end());
      }
      out[turl.substr(1) + "index.xml"] = feed(site, ls, label, turl, items);
      map.push_back({turl, newest(in_tax), true});
      for (const auto& t : tax.terms) {
        const auto url = term_url(code, tax.key, t.name);
        out[url.substr(1) + "index.xml"] = feed(site, ls, t.name, url, monograph_items(code, t.pages));
        map.push_back({url, newest(t.pages), term_in_other_language(site, ls, tax.key, t.name)});
      }
    }
    for (const char* special : {"archives/", "instructions/", "search/"})
      map.push_back({home + special, std::nullopt, true});

    std::string sm = kXmlDecl;
    sm += "<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\" xmlns:xhtml=\"http://www.w3.org/1999/xhtml\">\n";
    for (const auto& e : map) {
      sm += "<url>\n<loc>" + escape(encode_link(e.url)) + "</loc>\n";
      if (e.lastmod) sm += "<lastmod>" + iso8601(e.lastmod) + "</lastmod>\n";
      if (e.paired) {
        // Cuts off "/" and the language code to swap in another: with code "en", "/en/tags/"
        // leaves "/tags/", which becomes "/de/tags/" for "de". Every paired url must therefore
        // start with "/" and the code.
        const auto rest = e.url.substr(code.size() + 1);
        for (const auto& c : langs)
          sm += "<xhtml:link rel=\"alternate\" hreflang=\"" + escape(c) + "\" href=\"" + escape(encode_link("/" + c + rest)) +
                "\"/>\n";
      }
      sm += "</url>\n";
    }
    sm += "</urlset>\n";
    out[code + "/sitemap.xml"] = sm;
    index += "<sitemap>\n<loc>/" + escape(code) + "/sitemap.xml</loc>\n";
    // A language without monographs has no newest date and so gets no lastmod.
    if (const auto n = newest(all)) index += "<lastmod>" + iso8601(n) + "</lastmod>\n";
    index += "</sitemap>\n";
  }
  index += "</sitemapindex>\n";
  out["sitemap.xml"] = index;
  out["robots.txt"] = "User-agent: *\nDisallow:\nSitemap: /sitemap.xml\n";
}

}  // namespace lumaroc::site
