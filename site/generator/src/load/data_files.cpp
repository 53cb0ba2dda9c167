// Loading and checking the data files below site/data; see data_files.h.
#include "load/data_files.h"

#include "load/source_file.h"
#include "text/utf8.h"

namespace fs = std::filesystem;

namespace lumaroc::site {

namespace {

// Reads the TOML data files into Settings, Language and Section values and checks them on the way.
// Each loader parses its file, returns a default or empty result if that fails, and otherwise goes
// on past bad fields, adding a message for each to the caller's error list. A returned value is
// therefore complete only if that list did not grow. Sections need one more pass: once all are
// read and the first is known to be the root, link_parents joins them into a tree by index.
std::size_t code_points(std::string_view s) {
  std::size_t n = 0;
  // next_code_point moves i forward past one code point, so the loop header advances only the
  // count.
  for (std::size_t i = 0; i < s.size(); ++n) text::next_code_point(s, i);
  return n;
}

// The motto shows one character of each phrase a row.
bool motto_fits(const std::vector<std::string>& columns) {
  // Lengths are counted in code points, because size() gives bytes: four common Chinese characters
  // take 12 bytes in UTF-8.
  bool ok = columns.size() == 6;
  for (const auto& c : columns) ok = ok && code_points(c) == 4;
  return ok;
}

// Links each section after the root to the one listed before it whose path
// is its own minus the last step.
void link_parents(std::vector<Section>& sections, const std::string& f, std::vector<std::string>& errors) {
  // Starts at 1 because entry 0 is the root and has no parent. Links are indexes into the vector,
  // so they stay right when it is moved or copied, but not if it is reordered.
  for (std::size_t i = 1; i < sections.size(); ++i) {
    const auto slash = sections[i].path.rfind('/');
    // "a/b/c" looks for "a/b", while "a" has no slash and looks for "", the root.
    const std::string parent = slash == std::string::npos ? "" : sections[i].path.substr(0, slash);
    // Only earlier entries are searched, so a parent's index is below its child's and the links
    // can't form a cycle. Children end up in file order.
    for (std::size_t j = 0; j < i; ++j) {
      if (sections[j].path == parent) {
        sections[i].parent = static_cast<int>(j);
        sections[j].children.push_back(static_cast<int>(i));
        break;
      }
    }
    if (sections[i].parent < 0) errors.push_back(f + ": section '" + sections[i].path + "' has no parent listed before it");
  }
}

}  // namespace

Settings load_settings(const fs::path& file, std::vector<std::string>& errors) {
  Settings s;
  const auto t = parse_toml(file, errors);
  // Without a parsed table there is nothing to check, so no messages about missing fields are
  // added.
  if (!t) return s;
  const auto f = file.string();
  s.title = need_string(*t, "title", f, 1, 0, errors);
  s.theme_color = need_string(*t, "theme_color", f, 1, 0, errors);
  s.author = (*t)["author"].value_or(std::string{});
  s.publisher_logo = need_string(*t, "publisher_logo", f, 1, 0, errors);
  s.generator = need_string(*t, "generator", f, 1, 0, errors);
  s.generator_version = need_string(*t, "generator_version", f, 1, 0, errors);
  s.rights = need_string(*t, "rights", f, 1, 0, errors);
  s.slug_prefix = need_string(*t, "slug_prefix", f, 1, 0, errors);
  // An absent page_size becomes 5; a given 0 or negative number is kept here and reported by the
  // next check.
  s.page_size = static_cast<int>((*t)["page_size"].value_or(5));
  if (s.page_size < 1) errors.push_back(where(f, line_of(t->get("page_size"), 1)) + "page_size must be positive");
  // The order of this list is kept: load_site builds the language trees in it.
  s.languages = string_array(t->get("languages"));
  if (s.languages.empty()) errors.push_back(where(f, 1) + "missing field 'languages'");
  return s;
}

Language load_language(const fs::path& file, std::vector<std::string>& errors) {
  Language l;
  const auto t = parse_toml(file, errors);
  if (!t) return l;
  const auto f = file.string();
  l.code = need_string(*t, "code", f, 1, 0, errors);
  l.og_locale = need_string(*t, "og_locale", f, 1, 0, errors);
  l.collation = need_string(*t, "collation", f, 1, 0, errors);
  l.switch_name = need_string(*t, "switch_name", f, 1, 0, errors);
  l.description = need_string(*t, "description", f, 1, 0, errors);
  l.category = need_string(*t, "category", f, 1, 0, errors);
  l.series = need_string(*t, "series", f, 1, 0, errors);
  l.kind_tags = string_array(t->get("kind_tags"));
  if (const auto* labels = t->get_as<toml::table>("labels")) {
    // Only string values become labels. The months array in the same table is skipped here and
    // read separately below.
    for (const auto& [k, v] : *labels)
      if (const auto* s = v.as_string()) l.labels[std::string(k.str())] = s->get();
    l.months = string_array(labels->get("months"));
  }
  // These keys must be present in every language file; other labels are stored without a check.
  for (const char* key : {"home", "archives", "series", "categories", "tags", "search_menu", "search_title",
                          "instructions", "breadcrumb_home", "language", "toc", "pagination", "table_in_print"})
    if (!l.labels.count(key)) errors.push_back(where(f, 1) + "missing label '" + key + "'");
  if (l.months.size() != 12) errors.push_back(where(f, 1) + "labels.months must name twelve months");
  if (const auto* ins = t->get_as<toml::table>("instructions_page")) {
    l.instructions_heading = (*ins)["heading"].value_or(std::string{});
    l.instructions_lines = string_array(ins->get("lines"));
  }
  if (l.instructions_heading.empty()) errors.push_back(where(f, 1) + "missing field 'instructions_page.heading'");
  if (const auto* m = t->get_as<toml::table>("motto")) l.motto_columns = string_array(m->get("columns"));
  // A missing motto table leaves the columns empty, which fails the count of six and is reported
  // here too.
  if (!motto_fits(l.motto_columns))
    errors.push_back(where(f, line_of(t->get("motto"), 1)) + "motto.columns must be six phrases of four characters");
  return l;
}

std::vector<Section> load_sections(const fs::path& file, const std::vector<std::string>& langs,
                                   std::vector<std::string>& errors) {
  std::vector<Section> out;
  const auto t = parse_toml(file, errors);
  if (!t) return out;
  const auto f = file.string();
  const auto* arr = t->get_as<toml::array>("section");
  if (!arr) {
    errors.push_back(where(f, 1) + "missing [[section]] entries");
    return out;
  }
  for (const auto& node : *arr) {
    const auto* st = node.as_table();
    if (!st) continue;
    const int line = line_of(st, 1);
    Section s;
    s.path = need_string(*st, "path", f, line, 0, errors);
    // Titles are keyed by language code, and each section must have one for every code in langs.
    for (const auto& code : langs) s.title[code] = need_string(*st, code, f, line, 0, errors);
    s.stroke_group = (*st)["stroke_group"].value_or(std::string{});
    if (!s.stroke_group.empty()) {
      for (const auto& code : langs) {
        // A missing stroke_tag table or key reads as an empty string, so both cases give the same
        // message.
        const auto tag = (*st)["stroke_tag"][code].value_or(std::string{});
        if (tag.empty()) errors.push_back(where(f, line) + "stroke group without stroke_tag." + code);
        s.stroke_tag[code] = tag;
      }
    }
    // The new section is compared with those already accepted, before it is added itself, so the
    // message points at the later of two equal paths.
    for (const auto& other : out)
      if (other.path == s.path) errors.push_back(where(f, line) + "duplicate section path '" + s.path + "'");
    out.push_back(std::move(s));
  }
  // Must come before link_parents, which skips entry 0 and takes it for the root.
  if (out.empty() || !out[0].path.empty()) {
    errors.push_back(where(f, 1) + "the first section must be the root (path \"\")");
    return out;
  }
  link_parents(out, f, errors);
  return out;
}

}  // namespace lumaroc::site
