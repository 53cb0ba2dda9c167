// Every HTML page of the site: the frame (head, header, menu, scripts) and
// the body of each page kind, plus the alias pages and the root redirect.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>

#include "html.h"
#include "pager.h"
#include "render.h"
#include "text.h"

namespace lumaroc::site {

using json = nlohmann::ordered_json;

// Turns the complete site model into finished HTML documents, stored in the output tree by path.
// For each language the renderer calls one method per page kind; it fills a page record with
// addresses, metas, inner HTML and JSON-LD, and emit wraps that record in the common frame.
// Section and term lists pass through list_pages, which splits them into numbered pages. Addresses
// travel raw through all of this and are encoded where a link is written. The renderer keeps
// references to the site and the tree, so both must outlive the run, and the derived monograph
// fields and taxonomies must be filled before it.
std::string home_url(const std::string& code) { return "/" + code + "/"; }
// An empty path leaves out its slash too, so the top section gets /zh/cloudhub/ and not a double
// slash at the end.
std::string section_url(const std::string& code, const Section& s) {
  return "/" + code + "/cloudhub/" + (s.path.empty() ? "" : s.path + "/");
}
// Section membership plays no part here, so a monograph that changes its stroke group keeps its
// address as long as the slug stays.
std::string monograph_url(const std::string& code, const Monograph& m) {
  return "/" + code + "/cloudhub/" + m.slug + "/";
}
std::string taxonomy_url(const std::string& code, const std::string& key) { return "/" + code + "/" + key + "/"; }
// The term's name goes in as it is, whatever its script; callers pass the result through
// encode_link before they write it into a page.
std::string term_url(const std::string& code, const std::string& key, const std::string& term) {
  return "/" + code + "/" + key + "/" + term + "/";
}

// instructions_page uses the result twice, as the page's content and as the source of the plain
// text in its JSON-LD.
std::string instructions_html(const Language& L) {
  Html content;
  content.element("h2", {{"id", heading_id(L.instructions_heading)}}, L.instructions_heading).nl();
  for (std::size_t i = 0; i < L.instructions_lines.size(); ++i) {
    // The break goes before every line but the first, so none is left over at the end.
    if (i > 0) content.raw("<br><br>\n");
    content.text(L.instructions_lines[i]);
  }
  content.nl();
  return content.take();
}

// Compares the exact name under the same taxonomy key. The answer decides whether a term page
// names alternates in the other languages or just itself.
bool term_in_other_language(const Site& site, const LanguageSite& ls, const std::string& key, const std::string& name) {
  for (const auto& other : site.languages) {
    // An address comparison: ls has to be the element of site.languages itself, since a copy would
    // match its own terms.
    if (&other == &ls) continue;
    for (const auto& t : other.taxonomies)
      if (t.key == key)
        for (const auto& term : t.terms)
          if (term.name == name) return true;
  }
  return false;
}

// Takes in the whole subtree of a section, unlike the section pages below, which list their direct
// monographs.
std::vector<const Monograph*> monographs_below(const Site& site, const LanguageSite& ls, int section) {
  std::vector<const Monograph*> out;
  for (const auto& m : ls.monographs) {
    // Follows parent links up to -1. A monograph with section -1 never enters the loop; a cycle
    // among the parents would never leave it.
    for (int s = m.section; s >= 0; s = site.sections[static_cast<std::size_t>(s)].parent) {
      if (s == section) {
        out.push_back(&m);
        // One match is enough; going on to the top could not add anything.
        break;
      }
    }
  }
  return out;
}

namespace {

// The frame branches on these values: they choose the generator meta, the extra scripts, the Open
// Graph type and whether the body counts as a reading page.
enum class Kind { home, section, monograph, taxonomy, term, archives, search, instructions, not_found };

// Everything the frame needs to know about one page.
struct Page {
  Kind kind = Kind::home;
  // The key in the output tree. On the further pages of a list it is the one address field that
  // changes.
  std::string path;       // output file below the root
  // Also compared with the menu's addresses to mark the active item, so it has to be in the same
  // raw form.
  std::string url;        // the page's own address (raw)
  // Equal to url on every page made here, also on page 2 and later of a list, which thus name the
  // first page.
  std::string canonical;  // raw
  std::string title;      // page title; empty on the home page
  std::string description;
  // Differs from description on section pages, where this one is the language's general
  // description.
  std::string og_description;
  // An empty string is not the same as absent: it still writes the meta, with empty content.
  std::optional<std::string> keywords;  // absent on the home page
  // Set on home, section, taxonomy and term pages.
  std::optional<std::string> feed;      // raw address of the list's feed
  // Includes the page's own language; a page without a twin has that single entry.
  std::vector<std::pair<std::string, std::string>> alternates;  // hreflang, raw address
  std::string main;    // inner HTML of the main element
  // Several elements may follow one another here, as on monograph pages; empty on taxonomy, term
  // and not-found pages.
  std::string jsonld;  // the JSON-LD script elements
  // Set on monograph pages alone. Null keeps the article metas and the search filters out of the
  // head. Points into the site.
  const Monograph* monograph = nullptr;
};

// A JSON-LD script element.
std::string json_ld(const json& data) {
  Html h;
  // A browser ends a script element at the first closing script tag, even inside a JSON string, so
  // the data goes through markup_safe_json and not a plain dump.
  h.open("script", {{"type", "application/ld+json"}}).raw(markup_safe_json(data)).close("script").nl();
  return h.take();
}

// A page at its own address URL ("/zh/.../"), written to URL/index.html.
Page page_at(Kind kind, const std::string& url) {
  // Expects a leading and a trailing slash: /zh/tags/ is stored as zh/tags/index.html. Keys of the
  // output tree have no leading slash.
  Page p;
  p.kind = kind;
  p.url = p.canonical = url;
  p.path = url.substr(1) + "index.html";
  return p;
}

// The icons draw in currentColor, so they take the text colour of the element around them.
const char* kMoon =
    "<svg class=\"moon\" xmlns=\"http://www.w3.org/2000/svg\" width=\"17\" height=\"17\" viewBox=\"0 0 24 24\" "
    "fill=\"none\" stroke=\"currentColor\" stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\">"
    "<path d=\"M21 12.79A9 9 0 1 1 11.21 3 7 7 0 0 0 21 12.79z\"></path></svg>";
const char* kSun =
    "<svg class=\"sun\" xmlns=\"http://www.w3.org/2000/svg\" width=\"17\" height=\"17\" viewBox=\"0 0 24 24\" "
    "fill=\"none\" stroke=\"currentColor\" stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\">"
    "<circle cx=\"12\" cy=\"12\" r=\"5\"></circle><line x1=\"12\" y1=\"1\" x2=\"12\" y2=\"3\"></line>"
    "<line x1=\"12\" y1=\"21\" x2=\"12\" y2=\"23\"></line><line x1=\"4.22\" y1=\"4.22\" x2=\"5.64\" y2=\"5.64\"></line>"
    "<line x1=\"18.36\" y1=\"18.36\" x2=\"19.78\" y2=\"19.78\"></line><line x1=\"1\" y1=\"12\" x2=\"3\" y2=\"12\"></line>"
    "<line x1=\"21\" y1=\"12\" x2=\"23\" y2=\"12\"></line><line x1=\"4.22\" y1=\"19.78\" x2=\"5.64\" y2=\"18.36\"></line>"
    "<line x1=\"18.36\" y1=\"5.64\" x2=\"19.78\" y2=\"4.22\"></line></svg>";
// Follows each breadcrumb link, the last one included, since the page's own heading continues the
// trail.
const char* kChevron =
    "<svg class=\"feather feather-chevron-right\" xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" "
    "viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" stroke-width=\"2\" stroke-linecap=\"round\" "
    "stroke-linejoin=\"round\"><polyline points=\"9 18 15 12 9 6\"></polyline></svg>";
const char* kChevronsUp =
    "<svg class=\"feather feather-chevrons-up\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\" "
    "fill=\"none\" stroke=\"currentColor\" stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\">"
    "<polyline points=\"17 11 12 6 7 11\"></polyline><polyline points=\"17 18 12 13 7 18\"></polyline></svg>";
const char* kMagnifier =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"28\" height=\"28\" viewBox=\"0 0 24 24\" fill=\"none\" "
    "stroke=\"currentColor\" stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\">"
    "<circle cx=\"11\" cy=\"11\" r=\"8\"></circle><line x1=\"21\" y1=\"21\" x2=\"16.65\" y2=\"16.65\"></line></svg>";

// Control runs from run to language to a page method to emit. The methods that write parts of a
// page are const and append to the Html they are given; emit and alias are the two that store into
// out_.
class Renderer {
 public:
  Renderer(const Site& site, OutputTree& out) : site_(site), out_(out) {}

  // Needs at least one configured language, because front() on an empty vector is undefined. The
  // root page then sends the browser to the first language's home.
  void run() {
    for (const auto& ls : site_.languages) language(ls);
    alias("index.html", "/" + site_.settings.languages.front() + "/", "zh");
  }

 private:
  const Site& site_;
  OutputTree& out_;

  // The first configured code that differs from this tree's. With a single language it falls back
  // to the tree's own code, so the switch links stay valid. The reference points into the site.
  const std::string& other_code(const LanguageSite& ls) const {
    for (const auto& c : site_.settings.languages)
      if (c != ls.lang.code) return c;
    return ls.lang.code;
  }

  // The home page has no title of its own and shows the bare site title, without the separator.
  std::string full_title(const Page& p) const {
    return p.title.empty() ? site_.settings.title : p.title + " | " + site_.settings.title;
  }

  // Alternates of a page present in every language (same path below the root).
  std::vector<std::pair<std::string, std::string>> paired(const std::string& rest) const {
    // The rest comes without a leading slash: tags/ gives /zh/tags/ for zh and /en/tags/ for en.
    // An empty rest gives the home pages.
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& c : site_.settings.languages) out.emplace_back(c, "/" + c + "/" + rest);
    return out;
  }
  // For a page that other trees lack: naming an address there would send readers to a missing
  // page.
  std::vector<std::pair<std::string, std::string>> alone(const LanguageSite& ls, const std::string& url) const {
    return {{ls.lang.code, url}};
  }

  // ---- frame ----

  void head(Html& h, const LanguageSite& ls, const Page& p) const {
    // The parts write straight into h, so the order of these calls is the order in the document.
    h.raw("<head>\n");
    head_basics(h, p);
    head_links(h, p);
    head_scripts(h, p);
    open_graph(h, ls, p);
    // Already finished script elements, so they go in without further treatment.
    h.raw(p.jsonld);
    search_filters(h, p);
    h.raw("</head>\n");
  }

  // Character set, title, description and the other plain metas.
  void head_basics(Html& h, const Page& p) const {
    const auto& s = site_.settings;
    // Before the character set on the home page, but short enough for the limit on the next line.
    if (p.kind == Kind::home) h.empty("meta", {{"name", "generator"}, {"content", s.generator + " " + s.generator_version}}).nl();
    // HTML wants the encoding declared within the first 1024 bytes, so it stands ahead of the
    // title and description, whose length varies.
    h.empty("meta", {{"charset", "utf-8"}}).nl();
    h.empty("meta", {{"http-equiv", "X-UA-Compatible"}, {"content", "IE=edge"}}).nl();
    h.empty("meta", {{"name", "viewport"}, {"content", "width=device-width, initial-scale=1, shrink-to-fit=no"}}).nl();
    h.empty("meta", {{"name", "robots"}, {"content", "index, follow"}}).nl();
    h.element("title", {}, full_title(p)).nl();
    // Tests for presence, not for content: a monograph without tags still writes an empty keywords
    // meta.
    if (p.keywords) h.empty("meta", {{"name", "keywords"}, {"content", *p.keywords}}).nl();
    h.empty("meta", {{"name", "description"}, {"content", p.description}}).nl();
    h.empty("meta", {{"name", "author"}, {"content", s.author}}).nl();
  }

  // Canonical address, style sheet, icons, feeds and language alternates.
  void head_links(Html& h, const Page& p) const {
    const auto& s = site_.settings;
    const auto& a = site_.assets;
    h.empty("link", {{"rel", "canonical"}, {"href", encode_link(p.canonical)}}).nl();
    // The hash in the name changes with the content, so a cached older style sheet cannot be taken
    // for the new one. The browser also refuses bytes that do not match integrity; both values
    // must come from the same fingerprint as the published file.
    h.empty("link", {{"crossorigin", "anonymous"},
                     {"href", "/assets/css/stylesheet." + a.stylesheet.fp.hex + ".css"},
                     {"integrity", a.stylesheet.fp.integrity},
                     {"rel", "preload stylesheet"},
                     {"as", "style"}}).nl();
    if (p.kind == Kind::search) {
      // Relative to the search page's own address: from /zh/search/ it resolves to /zh/index.json,
      // the index of the same language.
      h.empty("link", {{"crossorigin", "anonymous"}, {"rel", "preload"}, {"as", "fetch"}, {"href", "../index.json"}}).nl();
      // Named and checked by its hash like the style sheet. With defer it runs after the document
      // is parsed.
      h.open("script", {flag("defer"), {"crossorigin", "anonymous"},
                        {"src", "/assets/js/search." + a.search_script.fp.hex + ".js"},
                        {"integrity", a.search_script.fp.integrity}}).close("script").nl();
    }
    h.empty("link", {{"rel", "icon"}, {"href", "/favicon.ico"}}).nl();
    h.empty("link", {{"rel", "icon"}, {"type", "image/png"}, {"sizes", "16x16"}, {"href", "/favicon-16x16.png"}}).nl();
    h.empty("link", {{"rel", "icon"}, {"type", "image/png"}, {"sizes", "32x32"}, {"href", "/favicon-32x32.png"}}).nl();
    h.empty("link", {{"rel", "apple-touch-icon"}, {"href", "/apple-touch-icon.png"}}).nl();
    h.empty("link", {{"rel", "mask-icon"}, {"href", "/safari-pinned-tab.svg"}}).nl();
    h.empty("meta", {{"name", "theme-color"}, {"content", s.theme_color}}).nl();
    h.empty("meta", {{"name", "msapplication-TileColor"}, {"content", s.theme_color}}).nl();
    if (p.feed)
      h.empty("link", {{"rel", "alternate"}, {"type", "application/rss+xml"}, {"href", encode_link(*p.feed)}, {"title", "rss"}}).nl();
    // The address is the home address plus the file name, for example /zh/index.json.
    if (p.kind == Kind::home)
      h.empty("link", {{"rel", "alternate"}, {"type", "application/json"}, {"href", encode_link(p.url + "index.json")}, {"title", "json"}}).nl();
    // The page's own language is among these as well, which search engines expect of hreflang
    // sets.
    for (const auto& [lang, url] : p.alternates)
      h.empty("link", {{"rel", "alternate"}, {"hreflang", lang}, {"href", encode_link(url)}}).nl();
  }

  // The early theme script, the math and search files where the page needs
  // them, and the table-of-contents shortcut.
  void head_scripts(Html& h, const Page& p) const {
    const auto& a = site_.assets;
    // The theme button and the link to the top depend on scripts, so they are hidden where scripts
    // do not run.
    h.raw("<noscript><style>#theme-toggle, .top-link { display: none; }</style></noscript>\n");
    // Inline in the head, so it runs before the body is parsed. at() throws if the file is missing
    // from the assets, which stops the build instead of writing a page without it.
    inline_script(h, a.inline_scripts.at("theme-early.js"));
    // The kind is tested first, since monograph is null on the other kinds.
    if (p.kind == Kind::monograph && p.monograph->has_math) {
      h.empty("link", {{"rel", "stylesheet"}, {"href", "/katex/katex.min.css"}}).nl();
      // Deferred scripts run in document order, so katex.min.js has to stay first: the others
      // extend or call it.
      for (const char* js : {"/js/katex.min.js", "/js/katex-mhchem.min.js", "/js/katex-copy-tex.min.js",
                             "/js/katex-auto-render.min.js"})
        h.open("script", {flag("defer"), {"src", js}}).close("script").nl();
      // An inline script runs while the page is parsed, ahead of the deferred files above,
      // although it stands after them.
      inline_script(h, a.math_render);
    }
    if (p.kind == Kind::search) {
      h.empty("link", {{"rel", "stylesheet"}, {"href", "/pagefind/pagefind-ui.css"}}).nl();
      h.open("script", {{"src", "/pagefind/pagefind-ui.js"}, flag("defer")}).close("script").nl();
    }
    // Goes on every page, with no test of the kind, and without defer, so it runs before the
    // parser goes on.
    h.open("script", {{"crossorigin", "anonymous"}, {"src", "/js/toc-shortcut.min." + a.toc_script.fp.hex + ".js"},
                      {"integrity", a.toc_script.fp.integrity}}).close("script").nl();
  }

  // Open Graph, article and Twitter card metas.
  void open_graph(Html& h, const LanguageSite& ls, const Page& p) const {
    const auto& s = site_.settings;
    // Leaves the site name out, unlike the title element, because og:site_name carries it.
    const std::string og_title = p.title.empty() ? s.title : p.title;
    // Pages with content of their own are articles; home, lists, taxonomy indexes and the
    // not-found page are websites.
    const bool article = p.kind == Kind::monograph || p.kind == Kind::search || p.kind == Kind::archives ||
                         p.kind == Kind::instructions;
    h.empty("meta", {{"property", "og:url"}, {"content", encode_link(p.canonical)}}).nl();
    h.empty("meta", {{"property", "og:site_name"}, {"content", s.title}}).nl();
    h.empty("meta", {{"property", "og:title"}, {"content", og_title}}).nl();
    h.empty("meta", {{"property", "og:description"}, {"content", p.og_description}}).nl();
    h.empty("meta", {{"property", "og:locale"}, {"content", ls.lang.og_locale}}).nl();
    h.empty("meta", {{"property", "og:type"}, {"content", article ? "article" : "website"}}).nl();
    // Open Graph has article properties for the article type, and monograph pages are of that
    // type.
    if (p.monograph) article_metas(h, ls, *p.monograph);
    h.empty("meta", {{"name", "twitter:card"}, {"content", "summary"}}).nl();
    h.empty("meta", {{"name", "twitter:title"}, {"content", og_title}}).nl();
    h.empty("meta", {{"name", "twitter:description"}, {"content", p.og_description}}).nl();
  }

  // A monograph's dates and tags, and up to six others of its series.
  void article_metas(Html& h, const LanguageSite& ls, const Monograph& m) const {
    // The model holds one date per monograph, which stands for both publication and change.
    const auto date = iso8601(m.date);
    h.empty("meta", {{"property", "article:section"}, {"content", "cloudhub"}}).nl();
    h.empty("meta", {{"property", "article:published_time"}, {"content", date}}).nl();
    h.empty("meta", {{"property", "article:modified_time"}, {"content", date}}).nl();
    for (const auto& t : m.tags) h.empty("meta", {{"property", "article:tag"}, {"content", t}}).nl();
    int shown = 0;
    for (const auto& other : ls.monographs) {
      // Stops the scan early; what is shown are the first of the series in order-number order, not
      // the nearest neighbours.
      if (shown == 7) break;
      if (other.series != m.series) continue;
      // Counted before the test for the page's own monograph: one among the first seven of its
      // series takes a place itself and leaves six links.
      ++shown;
      if (&other == &m) continue;
      h.empty("meta", {{"property", "og:see_also"}, {"content", encode_link(monograph_url(ls.lang.code, other))}}).nl();
    }
  }

  // The search index's filters of a monograph.
  static void search_filters(Html& h, const Page& p) {
    // Null on every page but a monograph's, which then gets no filters.
    const auto* m = p.monograph;
    if (!m) return;
    // In Pagefind's notation the filter's name comes first and the brackets name the attribute
    // that holds its value.
    h.empty("meta", {{"data-pagefind-filter", "category[content]"}, {"content", m->category}}).nl();
    h.empty("meta", {{"data-pagefind-filter", "series[content]"}, {"content", m->series}}).nl();
    // One element for each tag, so the page can be found under each of them.
    for (const auto& t : m->tags) h.empty("meta", {{"data-pagefind-filter", "tag[content]"}, {"content", t}}).nl();
  }

  static void inline_script(Html& h, const std::string& text) {
    // An empty script leaves no element behind.
    if (text.empty()) return;
    // The text goes between the tags unchanged, so it must not contain a closing script tag.
    h.raw("<script>").raw(text).raw("</script>\n");
  }

  void header(Html& h, const LanguageSite& ls, const Page& p) const {
    const auto& L = ls.lang;
    const auto home = home_url(L.code);
    const auto& other = other_code(ls);
    // Null when the settings name a language that the site has no tree for; the bare code then
    // serves as its name.
    const auto* other_ls = site_.language(other);
    // Both branches are existing strings, so the reference binds to one of them and no temporary
    // is made.
    const std::string& other_name = other_ls ? other_ls->lang.switch_name : other;
    h.open("header", {{"class", "header"}}).nl();
    h.open("nav", {{"class", "header-nav"}}).nl();
    h.open("div", {{"class", "logo"}}).nl();
    h.element("a", {{"href", encode_link(home)}, {"accesskey", "h"}, {"title", site_.settings.title + " (Alt + H)"}},
              site_.settings.title).nl();
    h.open("div", {{"class", "logo-switches"}}).nl();
    h.open("button", {{"id", "theme-toggle"}, {"class", "theme-toggle"}, {"accesskey", "t"}, {"title", "(Alt + T)"},
                      {"aria-label", "Toggle theme"}});
    h.raw(kMoon).raw(kSun).close("button").nl();
    h.element("span", {{"class", "nav-sep"}}, "|").nl();
    h.open("ul", {{"class", "lang-menu"}}).open("li");
    // Leads to the other tree's home, whatever page this is, so it works for pages without a twin
    // too.
    h.element("a", {{"href", encode_link(home_url(other))}, {"title", other_name}, {"aria-label", other_name}}, other_name);
    h.close("li").close("ul").nl();
    h.close("div").nl().close("div").nl();
    // One menu entry. The flag picks out the item that gets the access key and its hint.
    struct Item {
      std::string label, url;
      bool search;
    };
    // The order here is the order in the menu. A missing label gives an empty entry, while a
    // missing title of the top section throws, and sections must not be empty.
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
      // An exact match, so a monograph does not light up the section above it. Further pages of a
      // list keep the first page's url and stay marked.
      if (it.url == p.url)
        h.element("span", {{"class", "active"}}, it.label);
      else
        h.element("span", {}, it.label);
      h.close("a").close("li").nl();
    }
    h.close("ul").nl().close("nav").nl().close("header").nl();
  }

  // Returns the whole document and stores nothing; emit does that. The page's main and jsonld must
  // be complete by now.
  std::string frame(const LanguageSite& ls, const Page& p) const {
    Html h;
    h.raw("<!DOCTYPE html>\n");
    h.open("html", {{"lang", ls.lang.code}, {"dir", "auto"}, {"data-theme", "light"}}).nl();
    head(h, ls, p);
    // These two kinds carry text of their own. The body of the others gets data-pagefind-ignore,
    // which keeps lists that repeat titles and summaries out of the search index.
    const bool reading = p.kind == Kind::monograph || p.kind == Kind::instructions;
    if (reading)
      h.open("body", {{"id", "top"}, {"data-pagefind-sort", "date:desc"}}).nl();
    else
      h.open("body", {{"class", "list"}, {"id", "top"}, flag("data-pagefind-ignore")}).nl();
    header(h, ls, p);
    h.open("main", {{"class", "main"}}).nl().raw(p.main).close("main").nl();
    h.raw("<footer class=\"footer\"></footer>\n");
    h.open("a", {{"href", "#top"}, {"aria-label", "go to top"}, {"title", "Go to Top (Alt + G)"}, {"class", "top-link hidden"},
                 {"id", "top-link"}, {"accesskey", "g"}}).raw(kChevronsUp).close("a").nl();
    h.open("script", {{"src", "/js/shell-fullscreen.js"}, flag("defer")}).close("script").nl();
    // These stand at the end of the body so that the elements they may look for have been parsed.
    // A missing name throws from at().
    const auto& scripts = site_.assets.inline_scripts;
    inline_script(h, scripts.at("menu-anchor.js"));
    inline_script(h, scripts.at("top-link.js"));
    inline_script(h, scripts.at("theme-switch.js"));
    // Left out of list pages by the same test that chose the body's attributes.
    if (reading) inline_script(h, scripts.at("code-copy.js"));
    h.close("body").nl().close("html").nl();
    return h.take();
  }

  // Assigns, so a second page with the same path would replace the first without notice. Paths
  // have to be unique over the whole run.
  void emit(const LanguageSite& ls, const Page& p) { out_[p.path] = frame(ls, p); }

  // A body-less page that sends the browser to `target`.
  void alias(const std::string& path, const std::string& target, const std::string& lang) {
    Html h;
    // Encoded once and used for the title, the canonical address and the refresh, so the three
    // agree.
    const auto t = encode_link(target);
    h.raw("<!DOCTYPE html>\n");
    h.open("html", {{"lang", lang}}).open("head");
    h.element("title", {}, t);
    h.empty("link", {{"rel", "canonical"}, {"href", t}});
    h.empty("meta", {{"charset", "utf-8"}});
    // Zero seconds: the browser moves on at once. The canonical link tells search engines that the
    // target is the real page.
    h.empty("meta", {{"http-equiv", "refresh"}, {"content", "0; url=" + t}});
    h.close("head").close("html").nl();
    out_[path] = h.take();
  }

  // ---- shared body parts ----

  void breadcrumbs(Html& h, const std::vector<std::pair<std::string, std::string>>& links) const {
    h.open("nav", {{"class", "breadcrumbs"}, {"role", "navigation"}, {"aria-label", "Breadcrumb"}}).nl();
    // Takes raw addresses and encodes them here; callers must not encode beforehand.
    for (const auto& [name, url] : links) h.element("a", {{"href", encode_link(url)}}, name).raw(kChevron).nl();
    h.close("nav").nl();
  }

  // Runs from the top section down to the given one, or to its parent without include_self. It
  // serves both the visible breadcrumbs and the JSON-LD, which differ in the ends they add.
  std::vector<std::pair<std::string, std::string>> section_trail(const LanguageSite& ls, int section,
                                                                 bool include_self) const {
    std::vector<std::pair<std::string, std::string>> chain;
    // Without include_self the section is looked up, so it must be a valid index. With it, -1
    // simply gives an empty trail.
    int s = include_self ? section : site_.sections[static_cast<std::size_t>(section)].parent;
    for (; s >= 0; s = site_.sections[static_cast<std::size_t>(s)].parent) {
      const auto& sec = site_.sections[static_cast<std::size_t>(s)];
      // at() throws when a section has no title in this language.
      chain.emplace_back(sec.title.at(ls.lang.code), section_url(ls.lang.code, sec));
    }
    // Collected from the bottom up; for a child of the top section, (child, top) becomes (top,
    // child).
    std::reverse(chain.begin(), chain.end());
    return chain;
  }

  std::string breadcrumb_list(const std::vector<std::pair<std::string, std::string>>& items) const {
    // Made an array explicitly, so a list without items is written as [] and not as null.
    json list = json::array();
    // schema.org positions begin at 1.
    int pos = 1;
    for (const auto& [name, url] : items)
      list.push_back({{"@type", "ListItem"}, {"position", pos++}, {"name", name}, {"item", encode_link(url)}});
    json j = {{"@context", "https://schema.org"}, {"@type", "BreadcrumbList"}, {"itemListElement", list}};
    return json_ld(j);
  }

  // Serves monographs and also the archives, search and instructions pages, which pass no date and
  // no tags.
  std::string blog_posting(const LanguageSite& ls, const std::string& title, const std::string& description,
                           const std::vector<std::string>& tags, const std::string& plain,
                           const std::optional<Date>& date, const std::string& url) const {
    // The ordered json type keeps the keys as they stand here. Without a date both date fields get
    // the zero date of iso8601, and wordCount is written as a string.
    json j = {{"@context", "https://schema.org"},
              {"@type", "BlogPosting"},
              {"headline", title},
              {"name", title},
              {"description", description},
              {"keywords", tags},
              {"articleBody", plain},
              {"wordCount", std::to_string(word_count(plain))},
              {"inLanguage", ls.lang.code},
              {"datePublished", iso8601(date)},
              {"dateModified", iso8601(date)},
              {"mainEntityOfPage", {{"@type", "WebPage"}, {"@id", encode_link(url)}}},
              {"publisher",
               {{"@type", "Organization"},
                {"name", site_.settings.title},
                {"logo", {{"@type", "ImageObject"}, {"url", site_.settings.publisher_logo}}}}}};
    return json_ld(j);
  }

  void entry(Html& h, const std::string& title, const std::string& summary, const std::string& url, bool tag) const {
    h.open("article", {{"class", tag ? "post-entry tag-entry" : "post-entry"}}).nl();
    h.open("header", {{"class", "entry-header"}}).element("h2", {{"class", "entry-hint-parent"}}, title).close("header").nl();
    // A child section comes with an empty summary and still gets its paragraph, so all entries
    // have the same structure.
    h.open("div", {{"class", "entry-content"}}).element("p", {}, summary).close("div").nl();
    // The link has no text; the aria-label gives it a name for screen readers.
    h.open("a", {{"class", "entry-link"}, {"aria-label", "post link to " + title}, {"href", encode_link(url)}}).close("a").nl();
    h.close("article").nl();
  }

  void pagination(Html& h, const LanguageSite& ls, const std::string& base, int pages, int current) const {
    const auto window = page_window(pages, current);
    // An empty window means there is nothing to page through, so no footer is written at all.
    if (window.empty()) return;
    h.open("footer", {{"class", "page-footer"}}).nl();
    h.open("nav", {{"class", "pagination"}, {"aria-label", ls.lang.label("pagination")}}).nl();
    for (int n : window) {
      const auto num = std::to_string(n);
      // A 0 in the window marks a gap between page numbers and is shown as an ellipsis, hidden
      // from screen readers.
      if (n == 0)
        h.element("span", {{"class", "page-number"}, {"aria-hidden", "true"}}, "\u2026");
      else if (n == current)
        h.element("span", {{"class", "page-number current"}, {"aria-current", "page"}}, num);
      else
        h.element("a", {{"class", "page-number"}, {"aria-label", "Page " + num},
                        {"href", encode_link(n == 1 ? base : base + "page/" + num + "/")}}, num);
      h.nl();
    }
    h.close("nav").nl().close("footer").nl();
  }

  // What a list shows of one item, so that child sections and monographs can share a list. The
  // address is raw.
  struct Entry {
    std::string title, summary, url;
  };

  // A section list or term page with all its pages and its alias page.
  void list_pages(const LanguageSite& ls, Page page, const std::string& header_html, const std::vector<Entry>& entries,
                  bool tag) {
    // Refers into the parameter page, which stays unchanged in the loop: every numbered page works
    // on its own copy.
    const auto& base = page.url;
    // Must be above zero, because the next line divides by it.
    const auto size = static_cast<std::size_t>(site_.settings.page_size);
    // Rounds up: 11 entries at 5 a page give (11 + 4) / 5 = 3 pages. An empty list still gets one
    // page, so its address exists.
    const int pages = std::max<int>(1, static_cast<int>((entries.size() + size - 1) / size));
    for (int n = 1; n <= pages; ++n) {
      Html h;
      h.raw(header_html);
      // Page 3 of 11 entries at size 5 covers i = 10 up to min(11, 15) = 11, one entry.
      for (std::size_t i = (n - 1) * size; i < std::min(entries.size(), n * size); ++i)
        entry(h, entries[i].title, entries[i].summary, entries[i].url, tag);
      pagination(h, ls, base, pages, n);
      Page p = page;
      p.main = h.take();
      // Changes the file alone. url and canonical keep the base address, so the menu mark and the
      // canonical link stay with the first page.
      if (n > 1) p.path = base.substr(1) + "page/" + std::to_string(n) + "/index.html";
      emit(ls, p);
    }
    // Written for one-page lists as well, so page/1/ works below every list.
    alias(base.substr(1) + "page/1/index.html", base, ls.lang.code);
  }

  // ---- page kinds ----

  void language(const LanguageSite& ls) {
    home_page(ls);
    for (std::size_t si = 0; si < site_.sections.size(); ++si) section_pages(ls, static_cast<int>(si));
    for (const auto& m : ls.monographs) monograph_page(ls, m);
    // Empty taxonomies still get their index page; the inner loop then adds nothing.
    for (const auto& tax : ls.taxonomies) {
      taxonomy_page(ls, tax);
      for (const auto& term : tax.terms) term_pages(ls, tax, term);
    }
    archives_page(ls);
    search_page(ls);
    instructions_page(ls);
    not_found_page(ls);
  }

  // The motto in columns, one character of each phrase a row.
  void home_page(const LanguageSite& ls) {
    const auto& L = ls.lang;
    const auto home = home_url(L.code);
    Page p = page_at(Kind::home, home);
    p.description = p.og_description = L.description;
    p.feed = home + "index.xml";
    // An empty rest gives the root of each language tree.
    p.alternates = paired("");
    Html h;
    h.open("div", {{"class", "profile"}}).nl().open("div", {{"class", "profile_inner"}}).nl().open("h1");
    // Four rows are written whatever the length of the phrases, so a fifth character would not
    // show.
    for (int row = 0; row < 4; ++row) {
      if (row > 0) h.raw("<br>");
      // Phrases stand side by side and are read downwards: ABCD and EFGH give the rows A E, B F, C
      // G and D H.
      for (std::size_t col = 0; col < L.motto_columns.size(); ++col) {
        const auto& phrase = L.motto_columns[col];
        std::size_t i = 0;
        char32_t cp = 0;
        // Starts again at the head of the phrase for each cell and keeps the last code point: row
        // 2 steps three times and takes the third. Counting bytes instead would split UTF-8
        // characters.
        for (int k = 0; k <= row; ++k) cp = next_code_point(phrase, i);
        std::string ch;
        append_utf8(ch, cp);
        // An ideographic space, as wide as a Chinese character, stands between columns but not
        // before the first.
        if (col > 0) h.text("\u3000");
        h.text(ch);
      }
    }
    h.close("h1").nl().raw("<span></span>\n<div class=\"social-icons\"></div>\n").close("div").nl().close("div").nl();
    p.main = h.take();
    // The home page describes the site as an organisation, where other pages describe a trail or
    // an article. sameAs is an explicit empty array.
    json org = {{"@context", "https://schema.org"}, {"@type", "Organization"}, {"name", site_.settings.title},
                {"url", encode_link(home)}, {"description", L.description}, {"logo", site_.settings.publisher_logo},
                {"sameAs", json::array()}};
    p.jsonld = json_ld(org);
    emit(ls, p);
  }

  // A section's list: its child sections, then its own monographs.
  void section_pages(const LanguageSite& ls, int si) {
    const auto& L = ls.lang;
    const auto& code = L.code;
    const auto& sec = site_.sections[static_cast<std::size_t>(si)];
    const auto url = section_url(code, sec);
    // Throws for a section without a title in this language.
    const auto& stitle = sec.title.at(code);
    Page p = page_at(Kind::section, url);
    p.title = stitle;
    p.description = stitle + " - " + site_.settings.title;
    p.og_description = L.description;
    p.keywords = "";
    p.feed = url + "index.xml";
    // Drops the slash, the code and the next slash: with zh, /zh/cloudhub/ becomes cloudhub/.
    p.alternates = paired(url.substr(code.size() + 2));
    std::vector<Entry> entries;
    // Child sections come first and count towards the page size like monographs.
    for (int c : sec.children) {
      const auto& child = site_.sections[static_cast<std::size_t>(c)];
      entries.push_back({child.title.at(code), "", section_url(code, child)});
    }
    // Direct members alone; those of a child section are reached through that child's entry.
    for (const auto& m : ls.monographs)
      if (m.section == si) entries.push_back({m.title, m.summary, monograph_url(code, m)});
    Html h;
    h.open("header", {{"class", "page-header"}}).nl();
    // The visible trail stops at the parent, since the heading below names the section itself. For
    // the top section just the home link remains.
    auto trail = section_trail(ls, si, false);
    trail.insert(trail.begin(), {L.label("breadcrumb_home"), home_url(code)});
    breadcrumbs(h, trail);
    h.element("h1", {}, stitle).nl().close("header").nl();
    // The structured trail is the other way round: it includes the section itself and leaves out
    // home.
    p.jsonld = breadcrumb_list(section_trail(ls, si, true));
    // take() hands over the header's markup, which list_pages repeats at the top of every numbered
    // page.
    list_pages(ls, p, h.take(), entries, false);
  }

  void monograph_page(const LanguageSite& ls, const Monograph& m) {
    const auto& L = ls.lang;
    const auto& code = L.code;
    const auto url = monograph_url(code, m);
    Page p = page_at(Kind::monograph, url);
    // Makes the head write the article metas, the search filters and, where needed, the math
    // files.
    p.monograph = &m;
    p.title = m.title;
    p.description = p.og_description = m.description;
    std::string kw;
    // The separator goes before every tag but the first: tags a and b give "a, b".
    for (const auto& t : m.tags) kw += (kw.empty() ? "" : ", ") + t;
    p.keywords = kw;
    // Without a translation the other tree has no page at this address, so the page names itself
    // alone.
    p.alternates = m.translated ? paired(url.substr(code.size() + 2)) : alone(ls, url);
    Html h;
    h.open("article", {{"class", "post-single"}}).nl();
    h.open("header", {{"class", "post-header"}}).nl();
    // Kept without home for the JSON-LD; the copy in trail gets the home link for display.
    auto crumbs = section_trail(ls, m.section, true);
    auto trail = crumbs;
    trail.insert(trail.begin(), {L.label("breadcrumb_home"), home_url(code)});
    breadcrumbs(h, trail);
    h.element("h1", {{"class", "post-title entry-hint-parent"}}, m.title).nl();
    h.element("div", {{"class", "post-description"}}, m.description).nl();
    h.close("header").nl();
    table_of_contents(h, L, m);
    // The body comes rendered, with the heading identifiers that the table of contents links to.
    h.open("div", {{"class", "post-content md-content"}}).nl().raw(m.body_html).close("div").nl();
    h.open("footer", {{"class", "post-footer"}}).nl().open("ul", {{"class", "post-tags"}}).nl();
    // Uses the same address function as the term pages, so each tag must have its term in the tags
    // taxonomy for the link to lead anywhere.
    for (const auto& t : m.tags)
      h.open("li").element("a", {{"href", encode_link(term_url(code, "tags", t))}}, t).close("li").nl();
    h.close("ul").nl().close("footer").nl().close("article").nl();
    p.main = h.take();
    // Added after the visible trail was written, so the monograph itself appears in the structured
    // trail alone.
    crumbs.emplace_back(m.title, url);
    p.jsonld = breadcrumb_list(crumbs) + blog_posting(ls, m.title, m.description, m.tags, m.plain, m.date, url);
    emit(ls, p);
  }

  // Written for every monograph, with an empty list when the body has no headings.
  static void table_of_contents(Html& h, const Language& L, const Monograph& m) {
    h.open("details", {{"class", "toc"}}).nl();
    h.open("summary", {{"accesskey", "c"}, {"title", "(Alt + C)"}});
    h.element("span", {{"class", "title"}}, L.label("toc")).close("summary").nl();
    h.open("div", {{"class", "inner"}}).open("ul").nl();
    // The fragment is the encoded form of the identifier in body_html; if the two came from
    // different runs, the links would miss their headings.
    for (const auto& hd : m.headings)
      h.open("li").element("a", {{"href", "#" + encode_fragment(hd.id)}, {"aria-label", hd.text}}, hd.text).close("li").nl();
    h.close("ul").close("div").nl().close("details").nl();
  }

  // A taxonomy's index: every term with its number of pages.
  void taxonomy_page(const LanguageSite& ls, const Taxonomy& tax) {
    const auto& L = ls.lang;
    const auto& code = L.code;
    // The taxonomy's key doubles as the label's key, the same ones the menu uses; an unknown key
    // leaves the title empty.
    const auto& label = L.label(tax.key);
    const auto turl = taxonomy_url(code, tax.key);
    Page p = page_at(Kind::taxonomy, turl);
    p.title = label;
    p.description = p.og_description = L.description;
    p.keywords = "";
    p.feed = turl + "index.xml";
    // Names the twin without a check, which holds as long as every language has the same
    // taxonomies.
    p.alternates = paired(tax.key + "/");
    Html h;
    h.open("header", {{"class", "page-header"}}).element("h1", {}, label).close("header").nl();
    h.open("ul", {{"class", "terms-tags"}}).nl();
    // All terms go on one page, in the order of the taxonomy, including their page counts.
    for (const auto& term : tax.terms) {
      h.open("li").open("a", {{"href", encode_link(term_url(code, tax.key, term.name))}}).text(term.name).text(" ");
      h.open("sup").open("strong").element("sup", {}, std::to_string(term.pages.size())).close("strong").close("sup");
      h.text(" ");
      h.close("a").close("li").nl();
    }
    h.close("ul").nl();
    p.main = h.take();
    emit(ls, p);
  }

  // A term's list of the monographs that carry it.
  void term_pages(const LanguageSite& ls, const Taxonomy& tax, const Term& term) {
    const auto& L = ls.lang;
    const auto& code = L.code;
    const auto url = term_url(code, tax.key, term.name);
    Page p = page_at(Kind::term, url);
    p.title = term.name;
    p.description = p.og_description = L.description;
    p.keywords = "";
    p.feed = url + "index.xml";
    // Names are compared as they are, so a term that is translated counts as absent in the other
    // language and gets no alternates there.
    p.alternates = term_in_other_language(site_, ls, tax.key, term.name) ? paired(url.substr(code.size() + 2)) : alone(ls, url);
    Html h;
    h.open("header", {{"class", "page-header"}}).nl();
    // Two steps, home and the taxonomy's index; the term itself is the heading.
    breadcrumbs(h, {{L.label("breadcrumb_home"), home_url(code)}, {L.label(tax.key), taxonomy_url(code, tax.key)}});
    h.element("h1", {}, term.name).nl().close("header").nl();
    std::vector<Entry> entries;
    // Keeps the order of term.pages. The strings are copied, so the entries do not depend on the
    // model.
    for (const auto* m : term.pages) entries.push_back({m->title, m->summary, monograph_url(code, *m)});
    list_pages(ls, p, h.take(), entries, true);
  }

  // A page of its own at HOME/NAME/ with its twin of the same name in the
  // other language; its description is the name.
  Page named_page(const LanguageSite& ls, Kind kind, const std::string& name, std::string title) const {
    // The name is both the directory and the description; the shown title comes from the
    // language's labels and may differ.
    Page p = page_at(kind, home_url(ls.lang.code) + name + "/");
    p.title = std::move(title);
    p.description = p.og_description = name;
    p.keywords = "";
    p.alternates = paired(name + "/");
    return p;
  }

  // Every monograph, newest first, by year and month.
  void archives_page(const LanguageSite& ls) {
    Page p = named_page(ls, Kind::archives, "archives", ls.lang.label("archives"));
    // Sorts pointers, so the monographs in the model keep their order for the other pages.
    std::vector<const Monograph*> newest;
    for (const auto& m : ls.monographs) newest.push_back(&m);
    std::stable_sort(newest.begin(), newest.end(), [](const Monograph* a, const Monograph* b) {
      // Compares instants, so the offsets of the dates are taken into account. At the same instant
      // the higher order number comes first.
      return a->date != b->date ? a->date > b->date : a->order > b->order;
    });
    Html body;
    // No step in the loop header: each round handles one year and jumps to its end. Years 2003,
    // 2003, 2002 give the ranges 0 to 2 and 2 to 3. The sort above must have put equal years side
    // by side.
    for (std::size_t i = 0; i < newest.size();) {
      const int year = newest[i]->date.year;
      std::size_t year_end = i;
      while (year_end < newest.size() && newest[year_end]->date.year == year) ++year_end;
      archive_year(body, ls, newest, i, year_end);
      i = year_end;
    }
    // Kept as a string because it is needed twice, as the page's list and, without markup, as the
    // article text in the JSON-LD.
    const auto archive_html = body.take();
    Html h;
    h.open("header", {{"class", "page-header"}}).element("h1", {}, p.title).close("header").nl();
    h.raw(archive_html);
    p.main = h.take();
    p.jsonld = breadcrumb_list({{p.title, p.url}}) +
               blog_posting(ls, p.title, p.description, {}, plain_text(archive_html), std::nullopt, p.url);
    emit(ls, p);
  }

  // One year of the archive: newest[from, to) share its year.
  static void archive_year(Html& body, const LanguageSite& ls, const std::vector<const Monograph*>& newest,
                           std::size_t from, std::size_t to) {
    // Reads the first entry, so the range must not be empty; the caller's loop sees to that.
    const auto y = std::to_string(newest[from]->date.year);
    body.open("div", {{"class", "archive-year"}}).nl();
    body.open("h2", {{"class", "archive-year-header"}, {"id", y}});
    body.element("a", {{"class", "archive-header-link"}, {"href", "#" + y}}, y);
    // The no-break space keeps the count on the same line as the year.
    body.element("sup", {{"class", "archive-count"}}, "\u00A0" + std::to_string(to - from)).close("h2").nl();
    // Groups by month in the same way as the caller does by year, but stops at the end of this
    // year, so a December is not joined to one of another year.
    for (std::size_t j = from; j < to;) {
      const int month = newest[j]->date.month;
      std::size_t month_end = j;
      while (month_end < to && newest[month_end]->date.month == month) ++month_end;
      archive_month(body, ls, y, newest, j, month_end);
      j = month_end;
    }
    body.close("div").nl();
  }

  // One month of a year: newest[from, to) share it.
  static void archive_month(Html& body, const LanguageSite& ls, const std::string& y,
                            const std::vector<const Monograph*>& newest, std::size_t from, std::size_t to) {
    // Months run from 1 and the names from 0, so June is months[5]. The access is unchecked: the
    // language must supply twelve names.
    const auto& mname = ls.lang.months[static_cast<std::size_t>(newest[from]->date.month - 1)];
    // The year in front keeps the identifier unique on a page where a month's name comes back
    // every year.
    const auto id = y + "-" + mname;
    body.open("div", {{"class", "archive-month"}}).nl();
    body.open("h3", {{"class", "archive-month-header"}, {"id", id}});
    // The id attribute holds the plain identifier; the link to it has to be encoded, as the
    // month's name may hold characters outside ASCII.
    body.element("a", {{"class", "archive-header-link"}, {"href", "#" + encode_fragment(id)}}, mname);
    body.element("sup", {{"class", "archive-count"}}, "\u00A0" + std::to_string(to - from)).close("h3").nl();
    body.open("div", {{"class", "archive-posts"}}).nl();
    for (std::size_t k = from; k < to; ++k) {
      const auto* m = newest[k];
      body.open("div", {{"class", "archive-entry"}}).nl();
      body.element("h3", {{"class", "archive-entry-title entry-hint-parent"}}, m->title).nl();
      // Shows the date alone and keeps the full time and zone in the tooltip.
      body.open("div", {{"class", "archive-meta"}})
          .element("span", {{"title", long_form(m->date)}}, chinese_form(m->date))
          .close("div")
          .nl();
      // An empty link with a spoken label, as in the lists.
      body.open("a", {{"class", "entry-link"}, {"aria-label", "post link to " + m->title},
                      {"href", encode_link(monograph_url(ls.lang.code, *m))}}).close("a").nl();
      body.close("div").nl();
    }
    // Closes the posts and then the month; the year's element stays open for its next month.
    body.close("div").nl().close("div").nl();
  }

  void search_page(const LanguageSite& ls) {
    const auto& L = ls.lang;
    Page p = named_page(ls, Kind::search, "search", L.label("search_title"));
    const auto& other = other_code(ls);
    const auto* other_ls = site_.language(other);
    const std::string& other_name = other_ls ? other_ls->lang.switch_name : other;
    Html h;
    h.open("header", {{"class", "page-header"}}).nl();
    h.open("h1").text(p.title).raw(kMagnifier).close("h1").nl();
    h.open("div", {{"class", "post-meta"}}).element("span", {}, L.label("language"));
    h.open("ul", {{"class", "i18n_list"}}).open("li");
    // Leads to the other tree's search page, unlike the switch in the header, which goes to its
    // home.
    h.element("a", {{"href", encode_link(home_url(other) + "search/")}}, other_name);
    h.close("li").close("ul").close("div").nl().close("header").nl();
    h.raw("<div id=\"search\" class=\"searchbox\"></div>\n");
    // Has to follow the element above, which is then already in the document when the script runs.
    inline_script(h, site_.assets.search_start);
    p.main = h.take();
    // The page has no text of its own, so the article body is empty and the date fields get the
    // zero date.
    p.jsonld = breadcrumb_list({{p.title, p.url}}) +
               blog_posting(ls, p.title, p.description, {}, "", std::nullopt, p.url);
    emit(ls, p);
  }

  void instructions_page(const LanguageSite& ls) {
    const auto& L = ls.lang;
    Page p = named_page(ls, Kind::instructions, "instructions", L.label("instructions"));
    // Rendered once and used for both the page and the plain text, so the two cannot differ.
    const auto inner = instructions_html(L);
    Html h;
    h.open("header", {{"class", "page-header"}}).element("h1", {}, p.title).close("header").nl();
    h.open("div", {{"class", "post-content"}}).nl().raw(inner).close("div").nl();
    p.main = h.take();
    p.jsonld = breadcrumb_list({{p.title, p.url}}) +
               blog_posting(ls, p.title, p.description, {}, plain_text(inner), std::nullopt, p.url);
    emit(ls, p);
  }

  void not_found_page(const LanguageSite& ls) {
    // Not made by page_at, which would put an index.html into a directory; this file is 404.html
    // at the root of the language tree.
    Page p;
    p.kind = Kind::not_found;
    p.path = ls.lang.code + "/404.html";
    p.url = p.canonical = "/" + p.path;
    // The same English title in every language, where other titles come from the labels or the
    // model.
    p.title = "404 Page not found";
    p.description = p.og_description = ls.lang.description;
    p.keywords = "";
    // A file name in place of a directory: it gives /zh/404.html and its like.
    p.alternates = paired("404.html");
    p.main = "<div class=\"not-found\">404</div>\n";
    emit(ls, p);
  }
};

}  // namespace

// The renderer lives for this one call. Entries already in the tree stay unless a page has the
// same path.
void render_pages(const Site& site, OutputTree& out) { Renderer(site, out).run(); }

}  // namespace lumaroc::site
