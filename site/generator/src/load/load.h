// Loads every source below site/ into one site model and validates it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/model.h"

namespace lumaroc::site {

struct LoadOptions {
  std::filesystem::path site_dir;                 // <repo>/site
  std::optional<std::filesystem::path> toc_script;  // overrides site/assets/js/toc-shortcut.js
};

struct LoadResult {
  Site site;
  std::vector<std::string> errors;  // "file:line: message"; empty when valid
};

LoadResult load_site(const LoadOptions& options);

}  // namespace lumaroc::site
