// The frame of every page: the head (metas, links, scripts, structured
// data), the header with the menu, the footer and the closing scripts.
#include "render/frame.h"

#include "model/urls.h"
#include "render/assets.h"
#include "render/shared_parts.h"
#include "text/html.h"
#include "text/links.h"

namespace lumaroc::site {

namespace {

// Wraps a page's finished main markup in a complete HTML document. html() writes from top to
// bottom into one Html buffer, which it hands to the helpers for the head and header, so the order
// of calls is the order of the markup. The page's kind and its optional parts decide which metas,
// scripts and body attributes appear. A Frame only holds references, so site, language and page
// must outlive it; emit builds one, uses it and drops it within a single statement. emit_alias
// does without the frame and writes a minimal redirect document.
class Frame {
 public:
  Frame(const Site& site, const LanguageSite& ls, const Page& p) : site_(site), ls_(ls), p_(p) {}

  std::string html() const {
    Html h;
    h.raw("<!DOCTYPE html>\n");
    h.open("html", {{"lang", ls_.lang.code}, {"dir", "auto"}, {"data-theme", "light"}}).nl();
    head(h);
    // Reading pages are those with running text. They alone get the code-copy script, and they
    // stay visible to the search index.
    const bool reading = p_.kind == PageKind::monograph || p_.kind == PageKind::instructions;
    // Pagefind skips content marked data-pagefind-ignore, so lists, the archive and the search
    // page do not turn up as search results.
    if (reading)
      h.open("body", {{"id", "top"}, {"data-pagefind-sort", "date:desc"}}).nl();
    else
      h.open("body", {{"class", "list"}, {"id", "top"}, flag("data-pagefind-ignore")}).nl();
    header(h);
    // The main markup goes in unescaped, so whoever fills p_.main must have escaped its text
    // already.
    h.open("main", {{"class", "main"}}).nl().raw(p_.main).close("main").nl();
    h.raw("<footer class=\"footer\"></footer>\n");
    h.open("a", {{"href", "#top"}, {"aria-label", "go to top"}, {"title", "Go to Top (Alt + G)"}, {"class", "top-link hidden"},
                 {"id", "top-link"}, {"accesskey", "g"}}).raw(site_.assets.icons.at("chevrons-up.svg")).close("a").nl();
    h.open("script", {{"src", "/js/shell-fullscreen.js"}, flag("defer")}).close("script").nl();
    // These scripts stand at the end of the body, so the menu, the theme button and the top link
    // are already parsed when they run.
    const auto& scripts = site_.assets.inline_scripts;
    inline_script(h, scripts.at("menu-anchor.js"));
    inline_script(h, scripts.at("top-link.js"));
    inline_script(h, scripts.at("theme-switch.js"));
    if (reading) inline_script(h, scripts.at("code-copy.js"));
    h.close("body").nl().close("html").nl();
    return h.take();
  }

 private:
  const Site& site_;
  const LanguageSite& ls_;
  const Page& p_;

  // A page without a title shows the site's title alone; one titled "Tags" shows "Tags | " and
  // then the site's title.
  std::string full_title() const {
    return p_.title.empty() ? site_.settings.title : p_.title + " | " + site_.settings.title;
  }

  void head(Html& h) const {
    h.raw("<head>\n");
    head_basics(h);
    head_links(h);
    head_scripts(h);
    open_graph(h);
    // Inserted unescaped, so p_.jsonld must be complete markup, or empty for a page without
    // structured data.
    h.raw(p_.jsonld);
    search_filters(h);
    h.raw("</head>\n");
  }

  // Character set, title, description and the other plain metas.
  void head_basics(Html& h) const {
    const auto& s = site_.settings;
    // The generator's name and version appear on home pages only, so a new version leaves the
    // heads of the other pages unchanged.
    if (p_.kind == PageKind::home)
      h.empty("meta", {{"name", "generator"}, {"content", s.generator + " " + s.generator_version}}).nl();
    h.empty("meta", {{"charset", "utf-8"}}).nl();
    h.empty("meta", {{"http-equiv", "X-UA-Compatible"}, {"content", "IE=edge"}}).nl();
    h.empty("meta", {{"name", "viewport"}, {"content", "width=device-width, initial-scale=1, shrink-to-fit=no"}}).nl();
    h.empty("meta", {{"name", "robots"}, {"content", "index, follow"}}).nl();
    h.element("title", {}, full_title()).nl();
    // Unset keywords leave the tag out, whereas the description below is written even when empty.
    if (p_.keywords) h.empty("meta", {{"name", "keywords"}, {"content", *p_.keywords}}).nl();
    h.empty("meta", {{"name", "description"}, {"content", p_.description}}).nl();
    h.empty("meta", {{"name", "author"}, {"content", s.author}}).nl();
  }

  // Canonical address, style sheet, icons, feeds and language alternates.
  void head_links(Html& h) const {
    const auto& s = site_.settings;
    const auto& a = site_.assets;
    h.empty("link", {{"rel", "canonical"}, {"href", encode_link(p_.canonical)}}).nl();
    // asset_path gives no leading "/", so one is added to make the address work at any page depth.
    // The browser rejects the file if its bytes do not match the integrity value, so the digest
    // must be taken from the very bytes that render_assets publishes.
    h.empty("link", {{"crossorigin", "anonymous"},
                     {"href", "/" + asset_path(a, Fingerprinted::stylesheet)},
                     {"integrity", a.stylesheet.fp.integrity},
                     {"rel", "preload stylesheet"},
                     {"as", "style"}}).nl();
    // The search page starts loading the language's JSON index early. The relative address climbs
    // one level, from "/en/search/" to "/en/index.json", so it holds only while the search page
    // sits directly below the language's home.
    if (p_.kind == PageKind::search) {
      h.empty("link", {{"crossorigin", "anonymous"}, {"rel", "preload"}, {"as", "fetch"}, {"href", "../index.json"}}).nl();
      h.open("script", {flag("defer"), {"crossorigin", "anonymous"},
                        {"src", "/" + asset_path(a, Fingerprinted::search_script)},
                        {"integrity", a.search_script.fp.integrity}}).close("script").nl();
    }
    h.empty("link", {{"rel", "icon"}, {"href", "/favicon.ico"}}).nl();
    h.empty("link", {{"rel", "icon"}, {"type", "image/png"}, {"sizes", "16x16"}, {"href", "/favicon-16x16.png"}}).nl();
    h.empty("link", {{"rel", "icon"}, {"type", "image/png"}, {"sizes", "32x32"}, {"href", "/favicon-32x32.png"}}).nl();
    h.empty("link", {{"rel", "apple-touch-icon"}, {"href", "/apple-touch-icon.png"}}).nl();
    h.empty("link", {{"rel", "mask-icon"}, {"href", "/safari-pinned-tab.svg"}}).nl();
    h.empty("meta", {{"name", "theme-color"}, {"content", s.theme_color}}).nl();
    h.empty("meta", {{"name", "msapplication-TileColor"}, {"content", s.theme_color}}).nl();
    // Only pages with a feed set announce one; the address is stored raw and encoded here.
    if (p_.feed)
      h.empty("link", {{"rel", "alternate"}, {"type", "application/rss+xml"}, {"href", encode_link(*p_.feed)}, {"title", "rss"}}).nl();
    // Matches the index.json that render_feeds writes for each language's home.
    if (p_.kind == PageKind::home)
      h.empty("link", {{"rel", "alternate"}, {"type", "application/json"}, {"href", encode_link(p_.url + "index.json")}, {"title", "json"}}).nl();
    for (const auto& [lang, url] : p_.alternates)
      h.empty("link", {{"rel", "alternate"}, {"hreflang", lang}, {"href", encode_link(url)}}).nl();
  }

  // The early theme script, the math and search files where the page needs
  // them, and the table-of-contents shortcut.
  void head_scripts(Html& h) const {
    const auto& a = site_.assets;
    h.raw("<noscript><style>#theme-toggle, .top-link { display: none; }</style></noscript>\n");
    // Placed inline in the head so that it runs before the body is parsed, without waiting for
    // another file.
    inline_script(h, a.inline_scripts.at("theme-early.js"));
    // The kind is tested first, so the monograph pointer is followed only on monograph pages.
    // Pages without math skip the KaTeX files altogether.
    if (p_.kind == PageKind::monograph && p_.monograph->has_math) {
      h.empty("link", {{"rel", "stylesheet"}, {"href", "/katex/katex.min.css"}}).nl();
      // Deferred scripts run in document order, so katex.min.js must stay first: the extensions
      // after it build on it.
      for (const char* js : {"/js/katex.min.js", "/js/katex-mhchem.min.js", "/js/katex-copy-tex.min.js",
                             "/js/katex-auto-render.min.js"})
        h.open("script", {flag("defer"), {"src", js}}).close("script").nl();
      inline_script(h, a.math_render);
    }
    if (p_.kind == PageKind::search) {
      h.empty("link", {{"rel", "stylesheet"}, {"href", "/pagefind/pagefind-ui.css"}}).nl();
      h.open("script", {{"src", "/pagefind/pagefind-ui.js"}, flag("defer")}).close("script").nl();
    }
    h.open("script", {{"crossorigin", "anonymous"}, {"src", "/" + asset_path(a, Fingerprinted::toc_script)},
                      {"integrity", a.toc_script.fp.integrity}}).close("script").nl();
  }

  // Open Graph, article and Twitter card metas.
  void open_graph(Html& h) const {
    const auto& s = site_.settings;
    // The bare title is enough here because og:site_name carries the site's name separately.
    const std::string og_title = p_.title.empty() ? s.title : p_.title;
    // Beyond monographs, the search, archive and instructions pages also count as articles; home,
    // section, taxonomy and term pages are plain websites.
    const bool article = p_.kind == PageKind::monograph || p_.kind == PageKind::search ||
                         p_.kind == PageKind::archives || p_.kind == PageKind::instructions;
    h.empty("meta", {{"property", "og:url"}, {"content", encode_link(p_.canonical)}}).nl();
    h.empty("meta", {{"property", "og:site_name"}, {"content", s.title}}).nl();
    h.empty("meta", {{"property", "og:title"}, {"content", og_title}}).nl();
    h.empty("meta", {{"property", "og:description"}, {"content", p_.og_description}}).nl();
    h.empty("meta", {{"property", "og:locale"}, {"content", ls_.lang.og_locale}}).nl();
    h.empty("meta", {{"property", "og:type"}, {"content", article ? "article" : "website"}}).nl();
    // Decided by the pointer rather than the kind, so a page gets article metas exactly when it
    // has a monograph attached.
    if (p_.monograph) article_metas(h, *p_.monograph);
    h.empty("meta", {{"name", "twitter:card"}, {"content", "summary"}}).nl();
    h.empty("meta", {{"name", "twitter:title"}, {"content", og_title}}).nl();
    h.empty("meta", {{"name", "twitter:description"}, {"content", p_.og_description}}).nl();
  }

  // A monograph's dates and tags, and up to six others of its series.
  void article_metas(Html& h, const Monograph& m) const {
    // A monograph's single date serves as both the published and the modified time.
    const auto date = iso8601(m.date);
    h.empty("meta", {{"property", "article:section"}, {"content", "cloudhub"}}).nl();
    h.empty("meta", {{"property", "article:published_time"}, {"content", date}}).nl();
    h.empty("meta", {{"property", "article:modified_time"}, {"content", date}}).nl();
    for (const auto& t : m.tags) h.empty("meta", {{"property", "article:tag"}, {"content", t}}).nl();
    int shown = 0;
    for (const auto& other : ls_.monographs) {
      if (shown == 7) break;
      if (other.series != m.series) continue;
      ++shown;
      // The page's own monograph is recognised by its address, so m must be the element of
      // ls_.monographs itself; a copy would be listed as related to itself.
      if (&other == &m) continue;
      h.empty("meta", {{"property", "og:see_also"}, {"content", encode_link(monograph_url(ls_.lang.code, other))}}).nl();
    }
  }

  // The search index's filters of a monograph.
  void search_filters(Html& h) const {
    // Pages without a monograph have nothing to filter by. In the names below, "[content]" tells
    // Pagefind to take the value from the tag's content attribute.
    const auto* m = p_.monograph;
    if (!m) return;
    h.empty("meta", {{"data-pagefind-filter", "category[content]"}, {"content", m->category}}).nl();
    h.empty("meta", {{"data-pagefind-filter", "series[content]"}, {"content", m->series}}).nl();
    // Each tag gets its own meta, so a monograph with three tags can be found under any of the
    // three.
    for (const auto& t : m->tags) h.empty("meta", {{"data-pagefind-filter", "tag[content]"}, {"content", t}}).nl();
  }

  void header(Html& h) const {
    h.open("header", {{"class", "header"}}).nl();
    h.open("nav", {{"class", "header-nav"}}).nl();
    logo(h);
    menu(h);
    h.close("nav").nl().close("header").nl();
  }

  // The site's name, the theme toggle and the switch to the other language.
  void logo(Html& h) const {
    // The switch leads to the other language's home, not to a counterpart of the current page, so
    // it works on pages that have no translation.
    const auto other = other_language(site_, ls_);
    h.open("div", {{"class", "logo"}}).nl();
    h.element("a", {{"href", encode_link(home_url(ls_.lang.code))}, {"accesskey", "h"},
                    {"title", site_.settings.title + " (Alt + H)"}},
              site_.settings.title).nl();
    h.open("div", {{"class", "logo-switches"}}).nl();
    h.open("button", {{"id", "theme-toggle"}, {"class", "theme-toggle"}, {"accesskey", "t"}, {"title", "(Alt + T)"},
                      {"aria-label", "Toggle theme"}});
    // Both icons are always in the button, as raw SVG markup; the page is written the same way for
    // either theme.
    h.raw(site_.assets.icons.at("moon.svg")).raw(site_.assets.icons.at("sun.svg")).close("button").nl();
    h.element("span", {{"class", "nav-sep"}}, "|").nl();
    h.open("ul", {{"class", "lang-menu"}}).open("li");
    h.element("a", {{"href", encode_link(home_url(other.code))}, {"title", other.name}, {"aria-label", other.name}},
              other.name);
    h.close("li").close("ul").nl();
    // Closes logo-switches first, then logo.
    h.close("div").nl().close("div").nl();
  }

  // The menu; the entry of the page itself is marked active.
  void menu(Html& h) const {
    const auto& L = ls_.lang;
    const auto home = home_url(L.code);
    struct Item {
      std::string label, url;
      bool search;
    };
    // Addresses are built raw from the home address, which must end in "/". The section entry
    // takes its label from the first section but its address from the literal "cloudhub/", so
    // sections must not be empty and its first element must be the one published there.
    const std::vector<Item> items = {
        {L.label("home"), home, false},
        {L.label("archives"), home + "archives/", false},
        {L.label("series"), home + "series/", false},
        {L.label("categories"), home + "categories/", false},
        {L.label("tags"), home + "tags/", false},
        {site_.sections[0].title.at(L.code), home + "cloudhub/", false},
        {L.label("search_menu"), home + "search/", true},
        {L.label("instructions"), home + "instructions/", false},
    };
    h.open("ul", {{"id", "menu"}, {"class", "menu"}}).nl();
    for (const auto& it : items) {
      h.open("li");
      if (it.search)
        h.open("a", {{"href", encode_link(it.url)}, {"title", it.label + " (Alt + /)"}, {"accesskey", "/"}});
      else
        h.open("a", {{"href", encode_link(it.url)}, {"title", it.label}});
      // Compares raw addresses for an exact match, so encoding either side beforehand would break
      // it. Later pages of a list keep the list's url and therefore still mark its entry, while a
      // single monograph marks none.
      if (it.url == p_.url)
        h.element("span", {{"class", "active"}}, it.label);
      else
        h.element("span", {}, it.label);
      h.close("a").close("li").nl();
    }
    h.close("ul").nl();
  }
};

}  // namespace

// Stores the document under p.path, relative to the output root; writing the same path again
// replaces the earlier page.
void emit(const Site& site, OutputTree& out, const LanguageSite& ls, const Page& p) {
  out[p.path] = Frame(site, ls, p).html();
}

void emit_alias(OutputTree& out, const std::string& path, const std::string& target, const std::string& lang) {
  Html h;
  // The target is passed raw and encoded once, then reused for the title, the canonical link and
  // the refresh.
  const auto t = encode_link(target);
  h.raw("<!DOCTYPE html>\n");
  h.open("html", {{"lang", lang}}).open("head");
  h.element("title", {}, t);
  h.empty("link", {{"rel", "canonical"}, {"href", t}});
  h.empty("meta", {{"charset", "utf-8"}});
  // A delay of 0 sends the browser on at once, with no script needed.
  h.empty("meta", {{"http-equiv", "refresh"}, {"content", "0; url=" + t}});
  h.close("head").close("html").nl();
  out[path] = h.take();
}

}  // namespace lumaroc::site
