// The page lists; see page_list.h.
#include "model/page_list.h"

#include "model/urls.h"

namespace lumaroc::site {

namespace {

// Whether another language's taxonomy `key` has a term of the same name.
bool term_elsewhere(const Site& site, const LanguageSite& ls, const std::string& key, const std::string& name) {
  // Languages are told apart by address, so ls must be an element of site.languages; a copy would
  // find its own terms.
  for (const auto& other : site.languages) {
    if (&other == &ls) continue;
    for (const auto& t : other.taxonomies)
      if (t.key == key)
        for (const auto& term : t.terms)
          if (term.name == name) return true;
  }
  return false;
}

// Monographs in or below a section, order-number order.
std::vector<const Monograph*> monographs_below(const Site& site, const LanguageSite& ls, int section) {
  std::vector<const Monograph*> out;
  for (const auto& m : ls.monographs) {
    // Climbs from the monograph's section through the parents; section -1 skips the loop, so such
    // a monograph belongs nowhere.
    for (int s = m.section; s >= 0; s = site.sections[static_cast<std::size_t>(s)].parent) {
      if (s == section) {
        out.push_back(&m);
        break;
      }
    }
  }
  return out;
}

// Runs once monographs and taxonomies are complete: the pages keep pointers into those vectors,
// which growth or reordering would break.
std::vector<SitePage> pages_of(const Site& site, const LanguageSite& ls) {
  const auto& code = ls.lang.code;
  std::vector<SitePage> pages;
  // A page at its own address URL ("/zh/.../"), written to URL/index.html.
  auto add = [&](PageKind kind, std::string url, bool twin, std::optional<Date> lastmod) -> SitePage& {
    SitePage p;
    p.kind = kind;
    // Taken before url is moved from; /zh/tags/ gives zh/tags/index.html.
    p.path = url.substr(1) + "index.html";
    p.url = std::move(url);
    p.twin = twin;
    p.lastmod = lastmod;
    // The reference holds until the next add, which may reallocate pages, so callers set their
    // fields at once.
    return pages.emplace_back(std::move(p));
  };
  std::vector<const Monograph*> all;
  for (const auto& m : ls.monographs) all.push_back(&m);
  add(PageKind::home, home_url(code), true, newest(all));
  for (std::size_t si = 0; si < site.sections.size(); ++si) {
    const int s = static_cast<int>(si);
    add(PageKind::section, section_url(code, site.sections[si]), true, newest(monographs_below(site, ls, s))).section = s;
  }
  for (const auto& m : ls.monographs) add(PageKind::monograph, monograph_url(code, m), m.translated, m.date).monograph = &m;
  for (const auto& tax : ls.taxonomies) {
    std::vector<const Monograph*> in_tax;
    // A monograph under two terms comes twice, which does not change the newest date.
    for (const auto& t : tax.terms) in_tax.insert(in_tax.end(), t.pages.begin(), t.pages.end());
    add(PageKind::taxonomy, taxonomy_url(code, tax.key), true, newest(in_tax)).taxonomy = &tax;
    for (const auto& t : tax.terms) {
      auto& p = add(PageKind::term, term_url(code, tax.key, t.name), term_elsewhere(site, ls, tax.key, t.name),
                    newest(t.pages));
      p.taxonomy = &tax;
      p.term = &t;
    }
  }
  add(PageKind::archives, home_url(code) + "archives/", true, std::nullopt);
  add(PageKind::instructions, home_url(code) + "instructions/", true, std::nullopt);
  add(PageKind::search, home_url(code) + "search/", true, std::nullopt);
  // Built by hand, as its file is 404.html itself and not an index.html below the address.
  SitePage not_found;
  not_found.kind = PageKind::not_found;
  not_found.path = code + "/404.html";
  not_found.url = "/" + not_found.path;
  not_found.twin = true;
  pages.push_back(std::move(not_found));
  return pages;
}

}  // namespace

void build_page_lists(Site& site) {
  for (auto& ls : site.languages) ls.pages = pages_of(site, ls);
}

// Cuts off the slash and the code and keeps the rest: from zh to en, /zh/tags/ loses 3 characters
// and becomes /en/tags/. The address must begin with the code in from.
std::string twin_url(const SitePage& page, const std::string& from, const std::string& to) {
  return "/" + to + page.url.substr(from.size() + 1);
}

}  // namespace lumaroc::site
