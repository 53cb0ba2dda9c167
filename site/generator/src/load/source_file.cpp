// Reading source files; see source_file.h.
#include "load/source_file.h"

#include <fstream>
#include <sstream>

namespace lumaroc::site {

// Turns files and TOML nodes into plain values for the loaders, with problems appended to the
// caller's `errors` instead of thrown. parse_toml chains read_file and parse_toml_text, while
// where and line_of build the position that messages start with. An empty file reads as an empty
// string; nullopt means it could not be opened.
std::optional<std::string> read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string where(const std::string& file, int line) { return file + ":" + std::to_string(line) + ": "; }

int line_of(const toml::node* n, int fallback, int line_offset) {
  if (!n || !n->source().begin) return fallback;
  return static_cast<int>(n->source().begin.line) + line_offset;
}

std::optional<toml::table> parse_toml_text(const std::string& text, const std::string& file,
                                           std::vector<std::string>& errors) {
  try {
    // With TOML_EXCEPTIONS set to 1 the parser throws on bad syntax; the catch below turns that
    // into a message and nullopt.
    return toml::parse(text, file);
  } catch (const toml::parse_error& e) {
    errors.push_back(where(file, static_cast<int>(e.source().begin.line)) + std::string(e.description()));
    return std::nullopt;
  }
}

std::optional<toml::table> parse_toml(const std::filesystem::path& p, std::vector<std::string>& errors) {
  const auto text = read_file(p);
  if (!text) {
    errors.push_back(p.string() + ": cannot read file");
    return std::nullopt;
  }
  return parse_toml_text(*text, p.string(), errors);
}

std::string need_string(const toml::table& t, std::string_view key, const std::string& file, int table_line,
                        int line_offset, std::vector<std::string>& errors) {
  const auto* n = t.get(key);
  if (!n) {
    // A missing field has no position of its own, so the table's line stands in.
    errors.push_back(where(file, table_line) + "missing field '" + std::string(key) + "'");
    return {};
  }
  if (!n->is_string()) {
    errors.push_back(where(file, line_of(n, table_line, line_offset)) + "field '" + std::string(key) +
                     "' must be a string");
    return {};
  }
  return n->as_string()->get();
}

std::vector<std::string> string_array(const toml::node* n) {
  std::vector<std::string> out;
  if (const auto* a = n ? n->as_array() : nullptr)
    for (const auto& e : *a)
      if (const auto* s = e.as_string()) out.push_back(s->get());
  return out;
}

}  // namespace lumaroc::site
