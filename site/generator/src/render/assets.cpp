// Publishes the fingerprinted assets and the static files.
#include "render/assets.h"

#include <fstream>
#include <sstream>

namespace lumaroc::site {

// Names and publishes the site's assets. render_assets copies the static files byte for byte to
// their relative paths, then stores the three fingerprinted ones under the names asset_path
// builds. The page head links through asset_path too, so a name changed here changes in both
// places.
std::string asset_path(const Assets& a, Fingerprinted which) {
  switch (which) {
    case Fingerprinted::stylesheet:
      return "assets/css/stylesheet." + a.stylesheet.fp.hex + ".css";
    case Fingerprinted::toc_script:
      return "js/toc-shortcut.min." + a.toc_script.fp.hex + ".js";
    case Fingerprinted::search_script:
      return "assets/js/search." + a.search_script.fp.hex + ".js";
  }
  return {};
}

void render_assets(const Site& site, OutputTree& out) {
  const auto& a = site.assets;
  for (const auto& [rel, src] : a.static_files) {
    // Binary mode keeps images and fonts free of newline translation.
    std::ifstream in(src, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    out[rel] = s.str();
  }
  out[asset_path(a, Fingerprinted::stylesheet)] = a.stylesheet.bytes;
  out[asset_path(a, Fingerprinted::toc_script)] = a.toc_script.bytes;
  out[asset_path(a, Fingerprinted::search_script)] = a.search_script.bytes;
}

}  // namespace lumaroc::site
