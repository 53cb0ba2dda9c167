// The body of each page kind (home, section lists, monographs, taxonomies
// and terms, archives, search, instructions, not found) and the root
// redirect; the frame around them is frame.cpp's, the archive's list
// archive.cpp's.
#include <optional>

#include "render/pages.h"

#include "model/page_list.h"
#include "model/urls.h"
#include "render/archive.h"
#include "render/frame.h"
#include "render/lists.h"
#include "render/page.h"
#include "render/shared_parts.h"
#include "render/structured_data.h"
#include "text/html.h"
#include "text/links.h"
#include "text/plain_text.h"
#include "utf8/utf8.h"
#include "utf8/utf8_encode.h"

namespace lumaroc::site {

namespace {

// The motto in columns, one character of each phrase a row.
void motto(Html& h, const Language& L) {
  // Row r takes the character at position r of each phrase, so the loop counts on four characters
  // a phrase. Phrases ABCD and EFGH give the rows A E, B F, C G and D H, with U+3000 between the
  // columns.
  h.open("h1");
  for (int row = 0; row < 4; ++row) {
    if (row > 0) h.raw("<br>");
    for (std::size_t col = 0; col < L.motto_columns.size(); ++col) {
      const auto& phrase = L.motto_columns[col];
      std::size_t i = 0;
      char32_t cp = 0;
      // UTF-8 characters differ in byte length, so there is no direct index to the one wanted.
      // Each cell decodes from the start of the phrase and keeps the last result: row 2 decodes
      // three code points and writes the third.
      for (int k = 0; k <= row; ++k) cp = text::next_code_point(phrase, i);
      std::string ch;
      text::append_utf8(ch, cp);
      if (col > 0) h.text("\u3000");
      h.text(ch);
    }
  }
  h.close("h1");
}

// Writes one flat list with no nesting by heading level. A monograph without headings still gets
// the details element, with an empty list inside.
void table_of_contents(Html& h, const Language& L, const Monograph& m) {
  h.open("details", {{"class", "toc"}}).nl();
  h.open("summary", {{"accesskey", "c"}, {"title", "(Alt + C)"}});
  h.element("span", {{"class", "title"}}, L.label("toc")).close("summary").nl();
  h.open("div", {{"class", "inner"}}).open("ul").nl();
  // The "#" is added after encoding so that it stays the fragment separator, and only the id
  // itself is encoded.
  for (const auto& hd : m.headings)
    h.open("li").element("a", {{"href", "#" + encode_fragment(hd.id)}, {"aria-label", hd.text}}, hd.text).close("li").nl();
  h.close("ul").close("div").nl().close("details").nl();
}

// Walks each language's page list and writes every entry by its kind. A kind's method starts from
// page_of, fills in its own fields and body, then hands the page to emit or, for paginated lists,
// to list_pages. It keeps references only, so the site and the output tree must outlive it.
class PageKinds {
 public:
  PageKinds(const Site& site, OutputTree& out) : site_(site), out_(out) {}

  // The root redirect goes to the first configured language, so the settings must name at least
  // one. With zh first, index.html leads to /zh/.
  void run() {
    for (const auto& ls : site_.languages) language(ls);
    emit_alias(out_, "index.html", "/" + site_.settings.languages.front() + "/", "zh");
  }

 private:
  const Site& site_;
  OutputTree& out_;

  // A page of the list where the list puts it, with its twins' addresses
  // when it has them.
  Page page_of(const LanguageSite& ls, const SitePage& sp) const {
    // Fields not set here keep the defaults of Page: no keywords, no feed, and empty title and
    // JSON-LD. Each kind has to set those it needs.
    Page p;
    p.kind = sp.kind;
    p.url = p.canonical = sp.url;
    p.path = sp.path;
    p.monograph = sp.monograph;
    // A page without a twin names itself as its only alternate, so no address is given that the
    // other language does not have.
    if (!sp.twin) {
      p.alternates = {{ls.lang.code, sp.url}};
      return p;
    }
    // The loop covers all configured languages, the page's own included, so a page with a twin
    // lists itself as well.
    for (const auto& c : site_.settings.languages) p.alternates.emplace_back(c, twin_url(sp, ls.lang.code, c));
    return p;
  }

  // The qualified name is needed: inside the class a plain emit would find this method and not the
  // free function of the namespace.
  void emit(const LanguageSite& ls, const Page& p) { site::emit(site_, out_, ls, p); }

  // The switch has no default, so a new PageKind writes nothing until it gets a case here.
  void language(const LanguageSite& ls) {
    for (const auto& sp : ls.pages) {
      switch (sp.kind) {
        case PageKind::home: home_page(ls, sp); break;
        case PageKind::section: section_pages(ls, sp); break;
        case PageKind::monograph: monograph_page(ls, sp); break;
        case PageKind::taxonomy: taxonomy_page(ls, sp); break;
        case PageKind::term: term_pages(ls, sp); break;
        case PageKind::archives: archives_page(ls, sp); break;
        case PageKind::search: search_page(ls, sp); break;
        case PageKind::instructions: instructions_page(ls, sp); break;
        case PageKind::not_found: not_found_page(ls, sp); break;
      }
    }
  }

  // The home page is the one kind that leaves both title and keywords unset. The other kinds set
  // keywords, if only to an empty string.
  void home_page(const LanguageSite& ls, const SitePage& sp) {
    const auto& L = ls.lang;
    const auto& home = sp.url;
    Page p = page_of(ls, sp);
    p.description = p.og_description = L.description;
    // The feed name is appended without a slash, so the page address must already end with one.
    // The section, taxonomy and term pages rely on the same.
    p.feed = home + "index.xml";
    Html h;
    h.open("div", {{"class", "profile"}}).nl().open("div", {{"class", "profile_inner"}}).nl();
    motto(h, L);
    h.nl().raw("<span></span>\n<div class=\"social-icons\"></div>\n").close("div").nl().close("div").nl();
    p.main = h.take();
    p.jsonld = organization(site_, home, L.description);
    emit(ls, p);
  }

  // A section's list: its child sections, then its own monographs.
  void section_pages(const LanguageSite& ls, const SitePage& sp) {
    const auto& L = ls.lang;
    const auto& code = L.code;
    const int si = sp.section;
    // The page's section number is an index into the site's sections. It must not be negative,
    // since the cast would turn it into a huge index.
    const auto& sec = site_.sections[static_cast<std::size_t>(si)];
    const auto& url = sp.url;
    // at() throws when the section has no title in this language, so each section needs one for
    // every language it is rendered in.
    const auto& stitle = sec.title.at(code);
    Page p = page_of(ls, sp);
    p.title = stitle;
    p.description = stitle + " - " + site_.settings.title;
    p.og_description = L.description;
    p.keywords = "";
    p.feed = url + "index.xml";
    std::vector<Entry> entries;
    // Child sections come first and carry no summary, hence the empty second field.
    for (int c : sec.children) {
      const auto& child = site_.sections[static_cast<std::size_t>(c)];
      entries.push_back({child.title.at(code), "", section_url(code, child)});
    }
    // Only monographs placed directly in this section match. Those of a child section appear on
    // the child's own list.
    for (const auto& m : ls.monographs)
      if (m.section == si) entries.push_back({m.title, m.summary, monograph_url(code, m)});
    Html h;
    h.open("header", {{"class", "page-header"}}).nl();
    // The visible trail stops at the parent section, because the heading below already names this
    // one. For section B inside A it reads Home, A, while the JSON-LD trail reads A, B.
    auto trail = section_trail(site_, ls, si, false);
    trail.insert(trail.begin(), {L.label("breadcrumb_home"), home_url(code)});
    breadcrumbs(h, site_, trail);
    h.element("h1", {}, stitle).nl().close("header").nl();
    p.jsonld = breadcrumb_list(section_trail(site_, ls, si, true));
    // The header built so far is passed on as markup and p.main stays unset here. The page's other
    // fields, JSON-LD included, must be complete before this call, as nothing is set after it.
    list_pages(site_, out_, ls, p, h.take(), entries, false);
  }

  void monograph_page(const LanguageSite& ls, const SitePage& sp) {
    const auto& L = ls.lang;
    const auto& code = L.code;
    // The pointer is used without a check, so an entry of this kind must carry its monograph.
    const auto& m = *sp.monograph;
    const auto& url = sp.url;
    Page p = page_of(ls, sp);
    p.title = m.title;
    p.description = p.og_description = m.description;
    std::string kw;
    // The separator goes before each tag but the first: the tags a, b and c give "a, b, c".
    for (const auto& t : m.tags) kw += (kw.empty() ? "" : ", ") + t;
    p.keywords = kw;
    // This trail serves twice. A copy gets the home link in front for the visible breadcrumbs, and
    // the original later gets the monograph at its end for the JSON-LD.
    auto crumbs = section_trail(site_, ls, m.section, true);
    Html h;
    h.open("article", {{"class", "post-single"}}).nl();
    h.open("header", {{"class", "post-header"}}).nl();
    auto trail = crumbs;
    trail.insert(trail.begin(), {L.label("breadcrumb_home"), home_url(code)});
    breadcrumbs(h, site_, trail);
    h.element("h1", {{"class", "post-title entry-hint-parent"}}, m.title).nl();
    h.element("div", {{"class", "post-description"}}, m.description).nl();
    h.close("header").nl();
    table_of_contents(h, L, m);
    // The body is already HTML, so it goes in raw; element() would show its tags as text. Title
    // and description above are plain text and are escaped.
    h.open("div", {{"class", "post-content md-content"}}).nl().raw(m.body_html).close("div").nl();
    h.open("footer", {{"class", "post-footer"}}).nl().open("ul", {{"class", "post-tags"}}).nl();
    // The links lead to the term pages of the "tags" taxonomy, built by the same term_url that the
    // taxonomy index uses.
    for (const auto& t : m.tags)
      h.open("li").element("a", {{"href", encode_link(term_url(code, "tags", t))}}, t).close("li").nl();
    h.close("ul").nl().close("footer").nl().close("article").nl();
    p.main = h.take();
    // This has to follow the copy into trail, or the visible breadcrumbs would end with the page
    // itself.
    crumbs.emplace_back(m.title, url);
    p.jsonld = breadcrumb_list(crumbs) + blog_posting(site_, ls, m.title, m.description, m.tags, m.plain, m.date, url);
    emit(ls, p);
  }

  // A taxonomy's index: every term with its number of pages.
  void taxonomy_page(const LanguageSite& ls, const SitePage& sp) {
    const auto& L = ls.lang;
    const auto& code = L.code;
    // Taxonomy entries must carry their taxonomy. Its key serves both to look up the label and to
    // build the term addresses.
    const auto& tax = *sp.taxonomy;
    const auto& label = L.label(tax.key);
    Page p = page_of(ls, sp);
    p.title = label;
    p.description = p.og_description = L.description;
    p.keywords = "";
    p.feed = sp.url + "index.xml";
    Html h;
    h.open("header", {{"class", "page-header"}}).element("h1", {}, label).close("header").nl();
    h.open("ul", {{"class", "terms-tags"}}).nl();
    for (const auto& term : tax.terms) {
      // The name goes through text() and so is escaped, while the address is encoded first and
      // then escaped as an attribute value.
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
  void term_pages(const LanguageSite& ls, const SitePage& sp) {
    const auto& L = ls.lang;
    const auto& code = L.code;
    const auto& tax = *sp.taxonomy;
    // A term page needs both pointers: the taxonomy for the middle breadcrumb and the term for the
    // heading and the entries.
    const auto& term = *sp.term;
    Page p = page_of(ls, sp);
    p.title = term.name;
    p.description = p.og_description = L.description;
    p.keywords = "";
    p.feed = sp.url + "index.xml";
    Html h;
    h.open("header", {{"class", "page-header"}}).nl();
    breadcrumbs(h, site_, {{L.label("breadcrumb_home"), home_url(code)}, {L.label(tax.key), taxonomy_url(code, tax.key)}});
    h.element("h1", {}, term.name).nl().close("header").nl();
    std::vector<Entry> entries;
    // The entries keep the order of term.pages; nothing is sorted here.
    for (const auto* m : term.pages) entries.push_back({m->title, m->summary, monograph_url(code, *m)});
    list_pages(site_, out_, ls, p, h.take(), entries, true);
  }

  // A page of its own at HOME/NAME/; its description is the name.
  Page named_page(const LanguageSite& ls, const SitePage& sp, const std::string& name, std::string title) const {
    // Shared start of the archives, search and instructions pages. The name is used only as the
    // description; path and address come from the page list, so changing the name does not move
    // the page.
    Page p = page_of(ls, sp);
    p.title = std::move(title);
    p.description = p.og_description = name;
    p.keywords = "";
    return p;
  }

  void archives_page(const LanguageSite& ls, const SitePage& sp) {
    Page p = named_page(ls, sp, "archives", ls.lang.label("archives"));
    // The list is built once and used twice: raw as the page body, and stripped to plain text as
    // the article body whose words are counted.
    const auto archive = archive_html(ls);
    Html h;
    h.open("header", {{"class", "page-header"}}).element("h1", {}, p.title).close("header").nl();
    h.raw(archive);
    p.main = h.take();
    // The trail holds the page alone, without the home link. The empty braces give an empty
    // keyword list, and nullopt marks the page as undated.
    p.jsonld = breadcrumb_list({{p.title, p.url}}) +
               blog_posting(site_, ls, p.title, p.description, {}, plain_text(archive), std::nullopt, p.url);
    emit(ls, p);
  }

  void search_page(const LanguageSite& ls, const SitePage& sp) {
    const auto& L = ls.lang;
    Page p = named_page(ls, sp, "search", L.label("search_title"));
    // With a single configured language this is the page's own language, and the link below then
    // leads back to this page.
    const auto other = other_language(site_, ls);
    Html h;
    h.open("header", {{"class", "page-header"}}).nl();
    // The title is escaped and the icon is inserted as markup. at() throws if the assets hold no
    // icon of that name.
    h.open("h1").text(p.title).raw(site_.assets.icons.at("magnifier.svg")).close("h1").nl();
    h.open("div", {{"class", "post-meta"}}).element("span", {}, L.label("language"));
    h.open("ul", {{"class", "i18n_list"}}).open("li");
    h.element("a", {{"href", encode_link(home_url(other.code) + "search/")}}, other.name);
    h.close("li").close("ul").close("div").nl().close("header").nl();
    h.raw("<div id=\"search\" class=\"searchbox\"></div>\n");
    // An inline script runs as soon as the parser reaches it, so it stands after the search box;
    // placed earlier, it would run before that element exists.
    inline_script(h, site_.assets.search_start);
    p.main = h.take();
    // The article body is empty, since the page has no text of its own.
    p.jsonld = breadcrumb_list({{p.title, p.url}}) +
               blog_posting(site_, ls, p.title, p.description, {}, "", std::nullopt, p.url);
    emit(ls, p);
  }

  void instructions_page(const LanguageSite& ls, const SitePage& sp) {
    Page p = named_page(ls, sp, "instructions", ls.lang.label("instructions"));
    // The language holds the instructions in two forms: the HTML goes into the page raw, the plain
    // text into the JSON-LD.
    const auto& inner = ls.instructions_html;
    Html h;
    h.open("header", {{"class", "page-header"}}).element("h1", {}, p.title).close("header").nl();
    h.open("div", {{"class", "post-content"}}).nl().raw(inner).close("div").nl();
    p.main = h.take();
    p.jsonld = breadcrumb_list({{p.title, p.url}}) +
               blog_posting(site_, ls, p.title, p.description, {}, ls.instructions_plain, std::nullopt, p.url);
    emit(ls, p);
  }

  // The title is the same in every language and no JSON-LD is set. The sitemap leaves this kind
  // out.
  void not_found_page(const LanguageSite& ls, const SitePage& sp) {
    Page p = page_of(ls, sp);
    p.title = "404 Page not found";
    p.description = p.og_description = ls.lang.description;
    p.keywords = "";
    p.main = "<div class=\"not-found\">404</div>\n";
    emit(ls, p);
  }
};

}  // namespace

// The renderer is a temporary that lives until run() returns, so its references need to hold only
// for this call.
void render_pages(const Site& site, OutputTree& out) { PageKinds(site, out).run(); }

}  // namespace lumaroc::site
