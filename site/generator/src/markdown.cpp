// Monograph bodies through md4c; see markdown.h.
#include "markdown.h"

#include <md4c-html.h>

#include "html.h"
#include "text.h"

namespace lumaroc::site {

namespace {

// Renders the body once with md4c and derives the rest by searching the finished HTML for tags.
// md_html hands its output over in pieces, which append joins into one string; paragraph and
// add_heading_anchors then scan that string.
void append(const MD_CHAR* text, MD_SIZE size, void* out) { static_cast<std::string*>(out)->append(text, size); }

// The n-th (0-based) paragraph's inner HTML, or empty.
std::string paragraph(std::string_view html, int n) {
  std::size_t pos = 0;
  for (int i = 0;; ++i) {
    const auto open = html.find("<p>", pos);
    if (open == std::string_view::npos) return {};
    const auto close = html.find("</p>", open);
    if (close == std::string_view::npos) return {};
    // Counts only exact "<p>" tags; the 3 skips the tag itself.
    if (i == n) return std::string(html.substr(open + 3, close - open - 3));
    pos = close;
  }
}

}  // namespace

std::string add_heading_anchors(std::string_view html, std::vector<Heading>& headings) {
  std::string out;
  out.reserve(html.size() + 256);
  std::size_t pos = 0;
  for (;;) {
    const auto open = html.find("<h3>", pos);
    if (open == std::string_view::npos) break;
    const auto close = html.find("</h3>", open);
    // An unclosed heading ends the loop, and the rest is copied unchanged after it.
    if (close == std::string_view::npos) break;
    const auto inner = html.substr(open + 4, close - open - 4);
    Heading h{strip_tags(inner), {}};
    h.id = heading_id(h.text);
    // Copies what stands between the last heading and this one, so the text around headings is
    // kept byte for byte.
    out.append(html.substr(pos, open - pos));
    out += "<h3 id=\"" + escape(h.id) + "\">";
    out.append(inner);
    out += "<a hidden class=\"anchor\" aria-hidden=\"true\" href=\"#" + escape(h.id) + "\">#</a></h3>";
    headings.push_back(std::move(h));
    pos = close + 5;
  }
  out.append(html.substr(pos));
  return out;
}

RenderedBody render_body(std::string_view markdown) {
  std::string html;
  md_html(markdown.data(), static_cast<MD_SIZE>(markdown.size()), append, &html, MD_DIALECT_COMMONMARK,
          MD_HTML_FLAG_SKIP_UTF8_BOM);
  RenderedBody body;
  // Taken from the HTML before the anchors go in, so their "#" marks stay out of the plain text.
  body.plain = plain_text(html);
  // Blocks: pinyin line, Latin line, then the origin paragraph.
  body.summary = trim(reduce_math(strip_tags(paragraph(html, 2))));
  body.html = add_heading_anchors(html, body.headings);
  return body;
}

}  // namespace lumaroc::site
