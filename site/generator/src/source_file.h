// Reading source files: their bytes, their TOML, and "file:line: " prefixes
// for messages about them.
#pragma once

#define TOML_EXCEPTIONS 1
#include <toml++/toml.h>

#include <filesystem>
#include <optional>
#include <string>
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

}  // namespace lumaroc::site
