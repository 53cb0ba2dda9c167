// Rules of a monograph body across its blocks; see body_rules.h.
#include "markdown/body_rules.h"

#include <optional>

#include "text/html.h"
#include "text/words.h"

namespace lumaroc::site {

namespace {

constexpr std::string_view kPerTableBelow = "按下表";
constexpr std::string_view kGradientTable = "<div class=\"centered-table\">";

bool is_marker(const BodyBlock& b) { return b.kind == BodyBlock::Kind::html && trim(b.text) == kTableInPrint; }

// The line breaks that the gradient table form puts around its table.
bool is_line_break(const BodyBlock& b) { return b.kind == BodyBlock::Kind::html && trim(b.text) == "<br>"; }

bool is_gradient_table(const BodyBlock& b) {
  return b.kind == BodyBlock::Kind::html && b.text.find(kGradientTable) != std::string::npos &&
         b.text.find("<table") != std::string::npos;
}

// The first comment of a piece of markup, as written; nullopt when none.
std::optional<std::string> first_comment(std::string_view markup) {
  const auto open = markup.find("<!--");
  if (open == std::string_view::npos) return std::nullopt;
  const auto close = markup.find("-->", open + 4);
  return std::string(markup.substr(open, close == std::string_view::npos ? 40 : close + 3 - open));
}

// A comment anywhere but on a line of its own.
std::string misplaced(const std::string& comment) {
  if (comment == kTableInPrint) return comment + " must stand on a line of its own, between blank lines";
  return "unknown comment marker '" + comment + "' (the only marker is " + std::string(kTableInPrint) + ")";
}

}  // namespace

std::vector<BodyProblem> check_body_blocks(const std::vector<BodyBlock>& blocks) {
  std::vector<BodyProblem> problems;
  const auto no_table = [&](int line) {
    problems.push_back({line, "the paragraph says " + std::string(kPerTableBelow) +
                                  " but no gradient table (" + std::string(kGradientTable) + " holding a table) and no " +
                                  std::string(kTableInPrint) + " line follows it"});
  };
  std::optional<int> awaiting;  // line of a 按下表 paragraph whose table is still to come
  for (const auto& b : blocks) {
    for (const auto& markup : b.inline_html)
      if (const auto c = first_comment(markup)) problems.push_back({b.line, misplaced(*c)});
    const bool marker = is_marker(b);
    if (!marker && b.kind == BodyBlock::Kind::html)
      if (const auto c = first_comment(b.text)) problems.push_back({b.line, misplaced(*c)});
    if (awaiting && is_line_break(b)) continue;
    if (marker && !awaiting)
      problems.push_back({b.line, std::string(kTableInPrint) + " stands only right after a paragraph that says " +
                                      std::string(kPerTableBelow)});
    if (awaiting && !marker && !is_gradient_table(b)) no_table(*awaiting);
    awaiting.reset();
    if (b.kind == BodyBlock::Kind::paragraph && b.text.find(kPerTableBelow) != std::string::npos) awaiting = b.line;
  }
  if (awaiting) no_table(*awaiting);
  return problems;
}

std::string table_in_print_html(std::string_view note) {
  return Html().open("div", {{"class", "table-in-print"}, {"role", "note"}}).text(note).close("div").take();
}

}  // namespace lumaroc::site
