// Publishes the fingerprinted assets and the static files.
#include <fstream>
#include <sstream>

#include "render.h"

namespace lumaroc::site {

// Output keys are relative paths. Static files go in first, so a fingerprinted asset wins over one
// with the same path; the fingerprint in its name was taken from the bytes written here.
void render_assets(const Site& site, OutputTree& out) {
  const auto& a = site.assets;
  for (const auto& [rel, src] : a.static_files) {
    std::ifstream in(src, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    out[rel] = s.str();
  }
  out["assets/css/stylesheet." + a.stylesheet.fp.hex + ".css"] = a.stylesheet.bytes;
  out["js/toc-shortcut.min." + a.toc_script.fp.hex + ".js"] = a.toc_script.bytes;
  out["assets/js/search." + a.search_script.fp.hex + ".js"] = a.search_script.bytes;
}

}  // namespace lumaroc::site
