// List pages and their pagination; see lists.h.
#include "render/lists.h"

#include <algorithm>

#include "render/frame.h"
#include "render/pager.h"
#include "text/html.h"
#include "text/links.h"

namespace lumaroc::site {

namespace {

// Writes a list of entries as one or more numbered pages. list_pages slices the entries, renders
// each slice with entry, adds the links from pagination and hands a copy of the page to emit. The
// first page lives at the list's own address and the later ones below "page/N/", a layout that
// both the links and the output paths must follow.
void entry(Html& h, const Entry& e, bool tag) {
  h.open("article", {{"class", tag ? "post-entry tag-entry" : "post-entry"}}).nl();
  h.open("header", {{"class", "entry-header"}}).element("h2", {{"class", "entry-hint-parent"}}, e.title).close("header").nl();
  h.open("div", {{"class", "entry-content"}}).element("p", {}, e.summary).close("div").nl();
  h.open("a", {{"class", "entry-link"}, {"aria-label", "post link to " + e.title}, {"href", encode_link(e.url)}}).close("a").nl();
  h.close("article").nl();
}

void pagination(Html& h, const LanguageSite& ls, const std::string& base, int pages, int current) {
  // The window holds the page numbers to show, with 0 standing for a gap; an empty window means no
  // footer at all.
  const auto window = page_window(pages, current);
  if (window.empty()) return;
  h.open("footer", {{"class", "page-footer"}}).nl();
  h.open("nav", {{"class", "pagination"}, {"aria-label", ls.lang.label("pagination")}}).nl();
  for (int n : window) {
    const auto num = std::to_string(n);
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

}  // namespace

void list_pages(const Site& site, OutputTree& out, const LanguageSite& ls, const Page& page,
                const std::string& header_html, const std::vector<Entry>& entries, bool tag) {
  const auto& base = page.url;
  // page_size must be positive, as it is the divisor below.
  const auto size = static_cast<std::size_t>(site.settings.page_size);
  // Rounds up: 23 entries at 10 a page give (23 + 9) / 10 = 3. An empty list is raised to one
  // page, so its address still exists.
  const int pages = std::max<int>(1, static_cast<int>((entries.size() + size - 1) / size));
  for (int n = 1; n <= pages; ++n) {
    Html h;
    h.raw(header_html);
    // With those numbers page 3 covers entries 20 to 22, the end being capped at the entry count.
    for (std::size_t i = (n - 1) * size; i < std::min(entries.size(), n * size); ++i) entry(h, entries[i], tag);
    pagination(h, ls, base, pages, n);
    // A fresh copy each time, so that only the main markup and the path differ between pages.
    Page p = page;
    p.main = h.take();
    // Page 1 keeps the path it came with.
    if (n > 1) p.path = base.substr(1) + "page/" + std::to_string(n) + "/index.html";
    emit(site, out, ls, p);
  }
  // Nothing links to "page/1/", but a reader who types it is sent to the list's own address.
  emit_alias(out, base.substr(1) + "page/1/index.html", base, ls.lang.code);
}

}  // namespace lumaroc::site
