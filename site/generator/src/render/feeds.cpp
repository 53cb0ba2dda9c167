// RSS feeds and the JSON page indexes; see feeds.h.
#include "render/feeds.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>

#include "model/page_list.h"
#include "model/urls.h"
#include "text/html.h"
#include "text/links.h"

namespace lumaroc::site {

namespace {

using json = nlohmann::ordered_json;

// Builds the RSS feeds and each language's JSON index. render_feeds walks the pages of a language
// and picks a builder by page kind; the builder turns monographs, terms or the instructions page
// into Items, and feed writes them as one channel. Items carry raw addresses, which feed encodes
// on writing, so a builder must not encode them itself. feed also keeps the order it is given, so
// any sorting belongs in the builders.
struct Item {
  std::string title;
  std::string url;  // raw
  std::optional<Date> date;
  std::string description;
};

std::string feed(const Site& site, const LanguageSite& ls, const std::string& list_title, const std::string& url,
                 const std::vector<Item>& items) {
  const auto& s = site.settings;
  // An empty list title selects the site-wide wording; otherwise the channel is titled in the form
  // "list on site".
  const bool home = list_title.empty();
  Xml x;
  x.raw(Xml::kDeclaration);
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
  // The build date is the latest item date, not the time of the run, so unchanged content gives
  // the same feed. Undated items are passed over: 5 January, none and 2 March of one year give 2
  // March.
  std::optional<Date> last;
  for (const auto& it : items)
    if (it.date && (!last || *it.date > *last)) last = it.date;
  if (!items.empty()) x.element("lastBuildDate", {}, rfc1123(last)).nl();
  // The address is joined without a separator, so url must end in "/". The file name must match
  // the one render_feeds writes to.
  x.empty("atom:link", {{"href", encode_link(url + "index.xml")}, {"rel", "self"}, {"type", "application/rss+xml"}}).nl();
  for (const auto& it : items) {
    // The encoded address serves as both link and guid, so a moved page appears to feed readers as
    // a new item.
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

Item monograph_item(const Monograph& m, const std::string& url) { return {m.title, url, m.date, m.description}; }

std::vector<Item> monograph_items(const std::string& code, const std::vector<const Monograph*>& ms) {
  std::vector<Item> out;
  for (const auto* m : ms) out.push_back(monograph_item(*m, monograph_url(code, *m)));
  return out;
}

// The search index of the pages with text to find: monographs and the
// instructions page.
std::string json_index(const LanguageSite& ls) {
  // ordered_json keeps the keys in the order written below, where the library's default type would
  // sort them.
  json arr = json::array();
  for (const auto& p : ls.pages) {
    if (p.kind == PageKind::monograph) {
      const auto& m = *p.monograph;
      arr.push_back({{"content", m.plain}, {"permalink", encode_link(p.url)}, {"summary", m.summary}, {"title", m.title}});
    } else if (p.kind == PageKind::instructions) {
      arr.push_back({{"content", ls.instructions_plain}, {"permalink", encode_link(p.url)},
                     {"summary", "instructions"}, {"title", ls.lang.label("instructions")}});
    }
  }
  return markup_safe_json(arr);
}

// The home feed: the monographs, then the undated instructions page.
std::string home_feed(const Site& site, const LanguageSite& ls, const SitePage& home) {
  std::vector<Item> items;
  // Nothing is sorted here: the feed's order is that of ls.pages.
  for (const auto& p : ls.pages) {
    if (p.kind == PageKind::monograph) items.push_back(monograph_item(*p.monograph, p.url));
    else if (p.kind == PageKind::instructions) items.push_back({ls.lang.label("instructions"), p.url, std::nullopt, "instructions"});
  }
  return feed(site, ls, "", home.url, items);
}

// A section's feed of its own monographs.
std::string section_feed(const Site& site, const LanguageSite& ls, const SitePage& page) {
  const auto& code = ls.lang.code;
  std::vector<const Monograph*> direct;
  // Only an exact section match counts, so monographs filed under another section, even a nested
  // one, stay out.
  for (const auto& m : ls.monographs)
    if (m.section == page.section) direct.push_back(&m);
  // page.section is used as an index, so a section page must carry a valid, non-negative one.
  const auto& sec = site.sections[static_cast<std::size_t>(page.section)];
  return feed(site, ls, sec.title.at(code), page.url, monograph_items(code, direct));
}

// A taxonomy's feed of its terms, newest first (equal dates in collation
// order).
std::string taxonomy_feed(const Site& site, const LanguageSite& ls, const SitePage& page) {
  const auto& tax = *page.taxonomy;
  std::vector<const Term*> terms;
  for (const auto& t : tax.terms) terms.push_back(&t);
  // A term is as new as its newest monograph. The stable sort leaves terms with equal dates in the
  // order of tax.terms, which supplies the collation order.
  std::stable_sort(terms.begin(), terms.end(), [](const Term* a, const Term* b) {
    return newest(a->pages) > newest(b->pages);
  });
  std::vector<Item> items;
  for (const auto* t : terms) items.push_back({t->name, term_url(ls.lang.code, tax.key, t->name), newest(t->pages), ""});
  return feed(site, ls, ls.lang.label(tax.key), page.url, items);
}

}  // namespace

void render_feeds(const Site& site, OutputTree& out) {
  for (const auto& ls : site.languages) {
    const auto& code = ls.lang.code;
    for (const auto& p : ls.pages) {
      // Output paths have no leading "/", so "/en/tags/" becomes "en/tags/index.xml". The address
      // must not be empty, or substr throws.
      const auto at = p.url.substr(1) + "index.xml";
      switch (p.kind) {
        case PageKind::home:
          out[at] = home_feed(site, ls, p);
          // This path is built from the language code, while the page head links to the home
          // address plus "index.json"; the two must name the same place.
          out[code + "/index.json"] = json_index(ls);
          break;
        case PageKind::section: out[at] = section_feed(site, ls, p); break;
        case PageKind::taxonomy: out[at] = taxonomy_feed(site, ls, p); break;
        case PageKind::term: out[at] = feed(site, ls, p.term->name, p.url, monograph_items(code, p.term->pages)); break;
        // The remaining page kinds have no feed of their own.
        default: break;
      }
    }
  }
}

}  // namespace lumaroc::site
