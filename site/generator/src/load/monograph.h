// One monograph source: its TOML head, its Markdown body and the checks on
// both.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/model.h"

namespace lumaroc::site {

// Parses and validates one monograph file's text against the sections and
// the language; appends errors.
std::optional<Monograph> parse_monograph(const std::string& file, const std::string& text, const Settings& settings,
                                         const Language& lang, const std::vector<Section>& sections,
                                         std::vector<std::string>& errors);

}  // namespace lumaroc::site
