// The instructions page's content; see instructions.h.
#include "load/instructions.h"

#include "text/html.h"
#include "text/words.h"

namespace lumaroc::site {

// Builds an HTML fragment from a Language: a heading whose id comes from its own text, then the
// lines with a double break between neighbours.
std::string instructions_html(const Language& L) {
  Html content;
  content.element("h2", {{"id", heading_id(L.instructions_heading)}}, L.instructions_heading).nl();
  for (std::size_t i = 0; i < L.instructions_lines.size(); ++i) {
    if (i > 0) content.raw("<br><br>\n");
    content.text(L.instructions_lines[i]);
  }
  content.nl();
  return content.take();
}

}  // namespace lumaroc::site
