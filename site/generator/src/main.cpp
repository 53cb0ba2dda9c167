// lumaroc-site: generates the whole public/ tree from the sources below site/.
//   lumaroc-site --site <repo>/site --out <repo>/public [--toc-script FILE]
//   lumaroc-site --provenance --site <repo>/site
// The second form validates the sources and prints what each monograph's
// text was checked against, writing nothing.
// Validation errors are printed as "file:line: message"; exit status 1.
#include <cstdio>
#include <string>

#include "load/load.h"
#include "output/output.h"
#include "render/site.h"
#include "report/provenance_table.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: lumaroc-site --site DIR --out DIR [--toc-script FILE]\n"
               "       lumaroc-site --provenance --site DIR\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  lumaroc::site::LoadOptions options;
  std::string out;
  bool provenance = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--provenance") {
      provenance = true;
      continue;
    }
    if (i + 1 >= argc) return usage();
    if (arg == "--site") options.site_dir = argv[++i];
    else if (arg == "--out") out = argv[++i];
    else if (arg == "--toc-script") options.toc_script = argv[++i];
    else return usage();
  }
  if (options.site_dir.empty() || (out.empty() && !provenance)) return usage();

  auto loaded = lumaroc::site::load_site(options);
  if (!loaded.errors.empty()) {
    for (const auto& e : loaded.errors) std::fprintf(stderr, "%s\n", e.c_str());
    std::fprintf(stderr, "lumaroc-site: %zu error(s); nothing written\n", loaded.errors.size());
    return 1;
  }
  if (provenance) {
    std::fputs(lumaroc::site::provenance_table(loaded.site).c_str(), stdout);
    return 0;
  }
  lumaroc::site::OutputTree tree;
  lumaroc::site::render_site(loaded.site, tree);
  if (const auto err = lumaroc::site::write_tree(tree, out); !err.empty()) {
    std::fprintf(stderr, "lumaroc-site: %s\n", err.c_str());
    return 1;
  }
  return 0;
}
