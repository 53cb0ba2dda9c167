// Rules of a monograph body that look across its blocks: the one comment
// marker a source may hold, and that a method saying 按下表 ("as the table
// below gives") is followed by its table, or by the note that the table is
// printed in the book and not reproduced.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "markdown/markdown.h"

namespace lumaroc::site {

// A line of its own (between blank lines) right after the paragraph that
// says 按下表, where the book prints a table that no text copy has.
inline constexpr std::string_view kTableInPrint = "<!-- table-in-print -->";

struct BodyProblem {
  int line = 0;  // of the Markdown, from 1; 0 when unknown
  std::string message;
};

// What breaks the rules, in document order.
std::vector<BodyProblem> check_body_blocks(const std::vector<BodyBlock>& blocks);

// The reader's note that stands in the page for a table-in-print marker.
std::string table_in_print_html(std::string_view note);

}  // namespace lumaroc::site
