// Renders a monograph body from Markdown and derives what the pages need
// from it in the same walk: heading identifiers, table of contents, plain
// text, summary.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/model.h"

namespace lumaroc::site {

// A block of the body as the parser met it, in document order, for the
// rules that look at what follows what (body_rules.h).
struct BodyBlock {
  enum class Kind { paragraph, html, other };
  Kind kind = Kind::other;
  int line = 0;      // its first line in the Markdown, from 1; 0 when unknown
  std::string text;  // a paragraph's text as the parser gives it, or an HTML block's markup
  std::vector<std::string> inline_html;  // raw HTML inside the block's text
};

struct RenderedBody {
  std::string html;  // h3 headings carry identifiers and anchor marks
  std::vector<Heading> headings;
  std::string plain;    // plain text of the body
  std::string summary;  // the origin paragraph as plain text, math reduced
  std::vector<BodyBlock> blocks;
};

// Texts of the page's language that the body may show besides the
// monograph's own.
struct BodyNotes {
  std::string table_in_print;  // stands for each table-in-print marker
};

RenderedBody render_body(std::string_view markdown, const BodyNotes& notes = {});

}  // namespace lumaroc::site
