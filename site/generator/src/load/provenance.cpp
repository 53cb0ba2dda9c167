// Loading and validating the provenance record; see provenance.h.
#include "load/provenance.h"

#include <algorithm>
#include <set>

#include "load/source_file.h"

namespace lumaroc::site {

// Checks the provenance record against monographs that are already loaded, and stores what it says
// on them. Control runs from load_provenance through check_provenance down the TOML's levels:
// language code, slug, section. A bad entry is reported and skipped while the walk goes on, so one
// run can report several mistakes; only an unreadable file or a syntax error ends it early. The
// section and edition lists serve both the checks and the wording of the messages, and the section
// list also sets the stored order.
const std::vector<std::string>& provenance_sections() {
  static const std::vector<std::string> sections = {
      "来源", "炮制", "性状", "鉴别", "检查", "浸出物", "含量测定", "饮片",
      "性味与归经", "功能与主治", "用法与用量", "注意", "贮藏", "制剂", "附", kGradientTables};
  return sections;
}

const std::vector<std::string>& provenance_editions() {
  static const std::vector<std::string> editions = {"2025", "2020", "2015+", "2015", "2010+", "2010", "2005",
                                                    "2000", "older", "undated"};
  return editions;
}

bool checked_whole(const SectionCheck& c) { return c.edition == kWholeTextEdition && c.copy == kWholeText; }

namespace {

// The section's index in provenance_sections(), so "来源" is 0 and the gradient tables come last at
// 15. An unknown name gives the list's size, 16, which read_entry tests for before it stores
// anything.
std::size_t section_rank(const std::string& name) {
  const auto& all = provenance_sections();
  return static_cast<std::size_t>(std::find(all.begin(), all.end(), name) - all.begin());
}

// "unchecked", or an edition, one space and a source label without spaces;
// for the gradient tables also "omitted".
std::optional<SectionCheck> parse_check(const std::string& section, const std::string& value) {
  // The section name stays empty in each result here; read_entry fills it in. An unchecked section
  // has an empty edition and copy too.
  if (value == "unchecked") return SectionCheck{};
  if (section == kGradientTables && value == kOmitted) return SectionCheck{{}, kOmitted, {}};
  const auto space = value.find(' ');
  if (space == std::string::npos) return std::nullopt;
  // Splits at the first space: "2025 K25-whole" gives edition "2025" and copy "K25-whole".
  SectionCheck c{{}, value.substr(0, space), value.substr(space + 1)};
  const auto& editions = provenance_editions();
  if (std::find(editions.begin(), editions.end(), c.edition) == editions.end()) return std::nullopt;
  // Holds the value to exactly one space: "2025 " leaves an empty copy, and a second space ends up
  // inside the copy, so both are refused.
  if (c.copy.empty() || c.copy.find_first_of(" \t") != std::string::npos) return std::nullopt;
  return c;
}

std::string joined(const std::vector<std::string>& items) {
  std::string s;
  for (const auto& i : items) s += (s.empty() ? "" : ", ") + i;
  return s;
}

// A table's line; an implicit table (only named in its children's headers)
// has none of its own and takes its first child's.
int table_line(const toml::node& node) {
  if (node.source().begin) return static_cast<int>(node.source().begin.line);
  int line = 0;
  if (const auto* t = node.as_table())
    for (const auto& [key, child] : *t) {
      const int l = table_line(child);
      if (l > 0 && (line == 0 || l < line)) line = l;
    }
  return line;
}

// The pointer goes into the vectors of `languages`, so it holds only as long as these are not
// resized. Null when the language or the slug is unknown.
Monograph* find_monograph(std::vector<LanguageSite>& languages, const std::string& code, const std::string& slug) {
  for (auto& ls : languages)
    if (ls.lang.code == code)
      for (auto& m : ls.monographs)
        if (m.slug == slug) return &m;
  return nullptr;
}

void read_entry(const toml::table& entry, const std::string& file, Monograph& m, std::vector<std::string>& errors) {
  const int line = table_line(entry);
  // An empty entry still counts as seen, so it gets this message and not the one about a missing
  // entry as well.
  if (entry.empty()) errors.push_back(where(file, line) + "entry for '" + m.slug + "' names no section");
  for (const auto& [key, node] : entry) {
    const std::string name(key.str());
    const auto at = where(file, line_of(&node, line));
    if (section_rank(name) == provenance_sections().size()) {
      errors.push_back(at + "unknown section '" + name + "' (sections: " + joined(provenance_sections()) + ")");
      continue;
    }
    const auto* value = node.as_string();
    // A value that is not a string ends in the same message as a malformed one.
    auto check = value ? parse_check(name, value->get()) : std::nullopt;
    if (!check) {
      errors.push_back(at + "section '" + name + "' must be \"unchecked\"" +
                       (name == kGradientTables ? ", \"" + std::string(kOmitted) + "\"" : "") + " or an edition (" +
                       joined(provenance_editions()) + "), one space and a source label, as in \"2025 K25-whole\"");
      continue;
    }
    // The rule works one way: "2020 K25-whole" is refused, while "2025 K25" passes as a check
    // against another copy label.
    if (check->copy == kWholeText && check->edition != kWholeTextEdition) {
      errors.push_back(at + "section '" + name + "': " + kWholeText + " is the whole " + kWholeTextEdition +
                       " text, so its edition is " + kWholeTextEdition);
      continue;
    }
    check->section = name;
    m.provenance.push_back(std::move(*check));
  }
  // The entries arrive in the table's key order; sorting by rank puts them in the order of the
  // monograph's text. Unknown names were dropped above, so each rank is a real index.
  std::stable_sort(m.provenance.begin(), m.provenance.end(), [](const SectionCheck& a, const SectionCheck& b) {
    return section_rank(a.section) < section_rank(b.section);
  });
}

void read_language(const std::string& code, const toml::table& entries, const std::string& file,
                   std::vector<LanguageSite>& languages, std::set<const Monograph*>& seen,
                   std::vector<std::string>& errors) {
  for (const auto& [key, node] : entries) {
    const std::string slug(key.str());
    const auto at = where(file, table_line(node));
    Monograph* m = find_monograph(languages, code, slug);
    // A value that is no table is not marked as seen, so an existing monograph of that slug is
    // also reported at the end as having no entry.
    if (!node.is_table()) {
      errors.push_back(at + "'" + code + "." + slug + "' must be a table of sections");
    } else if (!m) {
      errors.push_back(at + "no monograph '" + slug + "' in the " + code + " tree");
    } else {
      seen.insert(m);
      read_entry(*node.as_table(), file, *m, errors);
    }
  }
}

}  // namespace

void check_provenance(const std::string& file, const std::string& text, std::vector<LanguageSite>& languages,
                      std::vector<std::string>& errors) {
  const auto root = parse_toml_text(text, file, errors);
  // The syntax error is already in `errors`. Going on without a table would have nothing to read.
  if (!root) return;
  // Identifies monographs by address, so the same slug in two languages counts as two. The
  // monographs must stay in place until the last loop has looked them up.
  std::set<const Monograph*> seen;
  for (const auto& [key, node] : *root) {
    const std::string code(key.str());
    const bool known = std::any_of(languages.begin(), languages.end(),
                                   [&](const LanguageSite& ls) { return ls.lang.code == code; });
    if (!known || !node.is_table()) {
      errors.push_back(where(file, table_line(node)) +
                       (known ? "'" + code + "' must be a table of monograph entries" : "unknown language '" + code + "'"));
      continue;
    }
    read_language(code, *node.as_table(), file, languages, seen, errors);
  }
  // The reverse check: the walk above finds entries without a monograph, this loop monographs
  // without an entry. The message points at the monograph's own file and slug line, and names the
  // record at its end.
  for (const auto& ls : languages)
    for (const auto& m : ls.monographs)
      if (!seen.count(&m))
        errors.push_back(where(m.file, m.slug_line) + "no provenance entry [" + ls.lang.code + ".\"" + m.slug +
                         "\"] in " + file);
}

void load_provenance(const std::filesystem::path& file, std::vector<LanguageSite>& languages,
                     std::vector<std::string>& errors) {
  const auto text = read_file(file);
  if (!text) {
    errors.push_back(file.string() + ": cannot read file");
    return;
  }
  check_provenance(file.string(), *text, languages, errors);
}

}  // namespace lumaroc::site
