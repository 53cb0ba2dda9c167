// Loading the site sources into one site model; see load.h.
#include "load/load.h"

#include <algorithm>
#include <map>

#include "load/data_files.h"
#include "load/instructions.h"
#include "load/monograph.h"
#include "load/provenance.h"
#include "load/source_file.h"
#include "load/taxonomies.h"
#include "model/page_list.h"
#include "text/plain_text.h"

namespace fs = std::filesystem;

namespace lumaroc::site {

namespace {

// Assembles the site model in stages, driven by load_site. Settings and sections come first,
// because every language tree is read against them; provenance, translation marks, taxonomies,
// assets and page lists are then added to the finished trees. The steps that validate share one
// error list, and load_site returns early if it holds anything after the data files or after the
// language trees. Directory listings are sorted, since the file system gives them in no fixed
// order and the result must not depend on it.
std::vector<fs::path> sorted_files(const fs::path& dir, const std::string& ext) {
  std::vector<fs::path> out;
  std::error_code ec;
  // A directory that does not exist counts as empty, not as an error. The extension is compared
  // with its dot, as in ".md".
  if (!fs::is_directory(dir, ec)) return out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file() && (ext.empty() || e.path().extension() == ext)) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

std::string read_inline(const fs::path& p) {
  auto text = read_file(p).value_or(std::string{});
  // Removes one line ending, "\n" or "\r\n", and no more: "x\r\n" gives "x", but "x\n\n" gives
  // "x\n".
  if (!text.empty() && text.back() == '\n') text.pop_back();
  if (!text.empty() && text.back() == '\r') text.pop_back();
  return text;
}

Asset make_asset(std::string bytes) {
  Asset a;
  // The fingerprint has to be taken before the bytes are moved away.
  a.fp = fingerprint(bytes);
  a.bytes = std::move(bytes);
  return a;
}

Assets load_assets(const LoadOptions& o) {
  Assets a;
  const auto assets = o.site_dir / "assets";
  std::string css;
  // File names decide the order of the rules, and in CSS the later of two equally specific rules
  // wins, so renaming a file can change the look.
  for (const auto& p : sorted_files(assets / "css", ".css")) css += read_file(p).value_or(std::string{});
  a.stylesheet = make_asset(std::move(css));
  const auto toc = o.toc_script ? *o.toc_script : assets / "js" / "toc-shortcut.js";
  a.toc_script = make_asset(read_file(toc).value_or(std::string{}));
  a.search_script = make_asset(read_file(assets / "js" / "search.js").value_or(std::string{}));
  for (const char* name : {"theme-early.js", "menu-anchor.js", "top-link.js", "theme-switch.js", "code-copy.js"})
    a.inline_scripts[name] = read_inline(assets / "inline" / name);
  // The search start-up script: its parts (strings, localiser, query,
  // start) in file-name order.
  for (const auto& p : sorted_files(assets / "search", ".js")) {
    // read_inline has cut the final newline of each part. Without this one, a part ending in a
    // "//" comment would swallow the first line of the next.
    if (!a.search_start.empty()) a.search_start += "\n";
    a.search_start += read_inline(p);
  }
  a.math_render = read_inline(assets / "inline" / "math-render.js");
  for (const char* name : {"moon.svg", "sun.svg", "chevrons-up.svg", "chevron-right.svg", "magnifier.svg"})
    a.icons[name] = read_inline(assets / "icons" / name);
  const auto stat = o.site_dir / "static";
  std::error_code ec;
  if (fs::is_directory(stat, ec)) {
    // Each pair holds the path relative to the static directory, with forward slashes on every
    // platform, and the path to read the file from.
    for (const auto& e : fs::recursive_directory_iterator(stat))
      if (e.is_regular_file())
        a.static_files.emplace_back(fs::relative(e.path(), stat).generic_string(), e.path().string());
    std::sort(a.static_files.begin(), a.static_files.end());
  }
  return a;
}

// One language's tree: its data file and its monographs, order-number
// order; slugs and order numbers must be unique within it.
LanguageSite load_language_tree(const LoadOptions& o, const std::string& code, const Settings& settings,
                                const std::vector<Section>& sections, std::vector<std::string>& errors) {
  const auto data = o.site_dir / "data";
  LanguageSite ls;
  ls.lang = load_language(data / (code + ".toml"), errors);
  ls.instructions_html = instructions_html(ls.lang);
  ls.instructions_plain = plain_text(ls.instructions_html);
  // An empty code is left out here because load_language already requires the field.
  if (ls.lang.code != code && !ls.lang.code.empty())
    errors.push_back((data / (code + ".toml")).string() + ": code must be '" + code + "'");
  std::map<std::string, std::string> slugs;
  std::map<int, std::string> orders;
  for (const auto& p : sorted_files(o.site_dir / "content" / code, ".md")) {
    const auto text = read_file(p);
    if (!text) {
      errors.push_back(p.string() + ": cannot read file");
      continue;
    }
    auto m = parse_monograph(p.string(), *text, settings, ls.lang, sections, errors);
    // The file's errors are in the list by now; going on lets one run report the faults of several
    // files.
    if (!m) continue;
    // On a duplicate, emplace keeps the first entry, so it->second names the earlier file while
    // the message points at the later one.
    if (auto [it, fresh] = slugs.emplace(m->slug, p.string()); !fresh)
      errors.push_back(where(p.string(), m->slug_line) + "duplicate slug '" + m->slug + "' (also in " + it->second + ")");
    if (auto [it, fresh] = orders.emplace(m->order, p.string()); !fresh)
      errors.push_back(where(p.string(), m->order_line) + "duplicate order " + std::to_string(m->order) +
                       " (also in " + it->second + ")");
    ls.monographs.push_back(std::move(*m));
  }
  // Equal orders have been reported above and make load_site stop, so the order of ties does not
  // matter.
  std::sort(ls.monographs.begin(), ls.monographs.end(),
            [](const Monograph& a, const Monograph& b) { return a.order < b.order; });
  return ls;
}

// Translations: the same slug in another language tree.
void mark_translations(std::vector<LanguageSite>& languages) {
  // Compares every monograph with those of all other trees; the address test keeps a tree from
  // matching itself. A slug found in two trees gets marked in both, as each takes its turn as the
  // outer one.
  for (auto& ls : languages)
    for (auto& m : ls.monographs)
      for (const auto& other : languages)
        if (&other != &ls)
          for (const auto& om : other.monographs)
            if (om.slug == m.slug) m.translated = true;
}

}  // namespace

LoadResult load_site(const LoadOptions& o) {
  LoadResult r;
  auto& errors = r.errors;
  const auto data = o.site_dir / "data";
  r.site.settings = load_settings(data / "site.toml", errors);
  const auto& settings = r.site.settings;
  r.site.sections = load_sections(data / "sections.toml", settings.languages, errors);
  // The trees are parsed against the settings and sections, so faults there would cause misleading
  // follow-up messages.
  if (!errors.empty()) return r;
  for (const auto& code : settings.languages)
    r.site.languages.push_back(load_language_tree(o, code, settings, r.site.sections, errors));
  if (!errors.empty()) return r;
  // Errors from here on no longer stop the load, so a caller must look at the list before using
  // the site.
  load_provenance(o.site_dir / "content" / "provenance.toml", r.site.languages, errors);
  mark_translations(r.site.languages);
  for (auto& ls : r.site.languages) build_taxonomies(ls, errors);
  r.site.assets = load_assets(o);
  build_page_lists(r.site);
  return r;
}

}  // namespace lumaroc::site
