// Reading source files: their bytes, their TOML and its fields, and
// "file:line: " prefixes for messages about them.
#pragma once

#define TOML_EXCEPTIONS 1
#include <toml++/toml.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumaroc::site {

std::optional<std::string> read_file(const std::filesystem::path& p);

// "file:line: ", the prefix of every validation message.
std::string where(const std::string& file, int line);

// A node's source line, shifted by `line_offset` when the TOML was cut out
// of a larger file; `fallback` when the node is missing or has no position.
int line_of(const toml::node* n, int fallback, int line_offset = 0);

// Parses TOML text; a syntax error is reported at its line.
std::optional<toml::table> parse_toml_text(const std::string& text, const std::string& file,
                                           std::vector<std::string>& errors);

// Reads and parses a TOML file; an unreadable file or a syntax error is reported.
std::optional<toml::table> parse_toml(const std::filesystem::path& p, std::vector<std::string>& errors);

// Reads a required string field of table `t`, which starts at `table_line`;
// reports a missing or mistyped field and gives "" then.
std::string need_string(const toml::table& t, std::string_view key, const std::string& file, int table_line,
                        int line_offset, std::vector<std::string>& errors);

// The strings of an array node; other elements and a missing node give none.
std::vector<std::string> string_array(const toml::node* n);

}  // namespace lumaroc::site
