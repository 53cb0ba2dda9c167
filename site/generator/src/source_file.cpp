// Reading source files; see source_file.h.
#include "source_file.h"

#include <fstream>
#include <sstream>

namespace lumaroc::site {

// Binary mode keeps the bytes as they are, without newline translation. An empty file gives an
// empty string; only a file that cannot be opened gives nullopt.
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
  // The parser reports syntax errors by throwing; here they become a message in errors and an
  // empty result.
  try {
    return toml::parse(text, file);
  } catch (const toml::parse_error& e) {
    errors.push_back(where(file, static_cast<int>(e.source().begin.line)) + std::string(e.description()));
    return std::nullopt;
  }
}

// A failure adds one message and returns nullopt, so callers can go on and collect errors from
// further files.
std::optional<toml::table> parse_toml(const std::filesystem::path& p, std::vector<std::string>& errors) {
  const auto text = read_file(p);
  if (!text) {
    errors.push_back(p.string() + ": cannot read file");
    return std::nullopt;
  }
  return parse_toml_text(*text, p.string(), errors);
}

}  // namespace lumaroc::site
