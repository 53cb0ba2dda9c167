// Sitemaps and the robots file; see sitemap.h.
#include "render/sitemap.h"

#include "model/page_list.h"
#include "model/urls.h"
#include "text/html.h"
#include "text/links.h"

namespace lumaroc::site {

namespace {

// A language's sitemap: every page but the not-found page, with its date
// and, for pages with a twin, the address in each language.
std::string sitemap(const Site& site, const LanguageSite& ls) {
  Xml x;
  x.raw(Xml::kDeclaration);
  x.open("urlset", {{"xmlns", "http://www.sitemaps.org/schemas/sitemap/0.9"}, {"xmlns:xhtml", "http://www.w3.org/1999/xhtml"}}).nl();
  for (const auto& p : ls.pages) {
    if (p.kind == PageKind::not_found) continue;
    x.open("url").nl().element("loc", {}, encode_link(p.url)).nl();
    if (p.lastmod) x.element("lastmod", {}, iso8601(p.lastmod)).nl();
    if (p.twin)
      for (const auto& c : site.settings.languages)
        x.empty("xhtml:link", {{"rel", "alternate"}, {"hreflang", c}, {"href", encode_link(twin_url(p, ls.lang.code, c))}}).nl();
    x.close("url").nl();
  }
  x.close("urlset").nl();
  return x.take();
}

}  // namespace

void render_sitemaps(const Site& site, OutputTree& out) {
  Xml index;
  index.raw(Xml::kDeclaration);
  index.open("sitemapindex", {{"xmlns", "http://www.sitemaps.org/schemas/sitemap/0.9"}}).nl();
  for (const auto& ls : site.languages) {
    const auto& code = ls.lang.code;
    out[code + "/sitemap.xml"] = sitemap(site, ls);

    index.open("sitemap").nl().element("loc", {}, "/" + code + "/sitemap.xml").nl();
    // The home page comes first; its date is the newest monograph's.
    if (const auto n = ls.pages.front().lastmod) index.element("lastmod", {}, iso8601(n)).nl();
    index.close("sitemap").nl();
  }
  index.close("sitemapindex").nl();
  out["sitemap.xml"] = index.take();
  out["robots.txt"] = "User-agent: *\nDisallow:\nSitemap: /sitemap.xml\n";
}

}  // namespace lumaroc::site
