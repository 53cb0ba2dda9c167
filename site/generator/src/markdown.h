// Renders a monograph body from Markdown and derives what the pages need
// from it: heading identifiers, table of contents, plain text, summary.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model.h"

namespace lumaroc::site {

struct RenderedBody {
  std::string html;  // h3 headings carry identifiers and anchor marks
  std::vector<Heading> headings;
  std::string plain;    // plain text of the body
  std::string summary;  // the origin paragraph as plain text, math reduced
};

RenderedBody render_body(std::string_view markdown);

// Gives the h3 headings of rendered HTML, in order, the identifiers of
// `headings` and hidden anchor marks.
std::string add_heading_anchors(std::string_view html, const std::vector<Heading>& headings);

}  // namespace lumaroc::site
