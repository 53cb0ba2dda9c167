// A site directory loaded and rendered in memory with the same calls and
// table-of-contents script as the build's site stage.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "load/load.h"
#include "render/site.h"

namespace lumaroc::site {

struct Generated {
  Site site;
  OutputTree tree;
  std::vector<std::string> errors;  // of loading; nothing is rendered when there are any

  // The file at `path` of the tree, or "" when there is none.
  const std::string& file(const std::string& path) const {
    static const std::string none;
    const auto it = tree.find(path);
    return it == tree.end() ? none : it->second;
  }
};

inline Generated generate(const std::filesystem::path& site_dir) {
  Generated out;
  std::optional<std::filesystem::path> toc;
  if (*LUMAROC_TOC_SCRIPT) toc = LUMAROC_TOC_SCRIPT;
  auto loaded = load_site({site_dir, toc});
  out.errors = std::move(loaded.errors);
  out.site = std::move(loaded.site);
  if (out.errors.empty()) render_site(out.site, out.tree);
  return out;
}

inline bool is_html(const std::string& path) { return path.ends_with(".html"); }

// A link's percent-escapes decoded: the raw path it stands for.
inline std::string decode_percent(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace lumaroc::site
