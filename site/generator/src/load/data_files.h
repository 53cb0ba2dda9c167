// The site's data files below site/data: settings, one file per language,
// and the section tree.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "model/model.h"

namespace lumaroc::site {

// site.toml; missing or invalid fields are reported and left empty.
Settings load_settings(const std::filesystem::path& file, std::vector<std::string>& errors);

// <code>.toml: a language's labels, months, instructions page and motto.
Language load_language(const std::filesystem::path& file, std::vector<std::string>& errors);

// sections.toml: the section tree, the root first, each section linked to
// its parent and children; titles in each of `langs`.
std::vector<Section> load_sections(const std::filesystem::path& file, const std::vector<std::string>& langs,
                                   std::vector<std::string>& errors);

}  // namespace lumaroc::site
