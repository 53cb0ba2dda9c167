// The provenance record as a text table; see provenance.h.
#include <array>
#include <map>

#include "provenance.h"
#include "text.h"

namespace lumaroc::site {

namespace {

using Row = std::array<std::string, 6>;

// Terminal columns of a UTF-8 text: East Asian characters take two.
std::size_t display_width(const std::string& s) {
  std::size_t width = 0;
  // The loop has no step of its own because next_code_point moves i. Code points from U+1100 up
  // count as two columns, so "K草" has a width of three.
  for (std::size_t i = 0; i < s.size();) width += next_code_point(s, i) >= 0x1100 ? 2 : 1;
  return width;
}

// A monograph without checks yields no row. The heading is an ordinary first row, so it counts
// towards the column widths too.
std::vector<Row> table_rows(const Site& site) {
  std::vector<Row> rows = {Row{"language", "#", "monograph", "section", "edition", "source"}};
  for (const auto& ls : site.languages)
    for (const auto& m : ls.monographs)
      for (const auto& c : m.provenance)
        rows.push_back(Row{ls.lang.code, std::to_string(m.order), m.title, c.section,
                           c.edition.empty() ? "unchecked" : c.edition, c.source});
  return rows;
}

std::string aligned(const std::vector<Row>& rows) {
  std::array<std::size_t, 6> widths{};
  for (const auto& r : rows)
    for (std::size_t i = 0; i < r.size(); ++i) widths[i] = std::max(widths[i], display_width(r[i]));
  std::string out;
  for (const auto& r : rows) {
    std::string line;
    for (std::size_t i = 0; i < r.size(); ++i) {
      line += r[i];
      // Padding is counted in columns and not in bytes: "草" in a column six wide gets 6 - 2 + 2 =
      // 6 spaces. The last cell gets none, and the trimming below removes what an empty source
      // leaves behind.
      if (i + 1 < r.size()) line.append(widths[i] - display_width(r[i]) + 2, ' ');
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
  }
  return out;
}

std::string summary(const Site& site) {
  std::size_t monographs = 0, sections = 0, unchecked = 0;
  std::map<std::string, std::size_t> by_edition;
  std::vector<std::string> untouched;
  for (const auto& ls : site.languages)
    for (const auto& m : ls.monographs) {
      ++monographs;
      std::size_t open = 0;
      for (const auto& c : m.provenance) {
        ++sections;
        // An omitted gradient table has "omitted" as its edition, so it counts among the checked
        // sections here.
        if (c.edition.empty()) ++open;
        else ++by_edition[c.edition];
      }
      unchecked += open;
      // Without the test for empty, a monograph with no checks would match as well, since zero
      // equals zero.
      if (!m.provenance.empty() && open == m.provenance.size()) untouched.push_back(ls.lang.code + " " + m.title);
    }
  std::string out = std::to_string(monographs) + " monographs, " + std::to_string(sections) + " sections: " +
                    std::to_string(sections - unchecked) + " checked, " + std::to_string(unchecked) + " unchecked\n";
  out += "checked against:";
  for (const auto& edition : provenance_editions())
    if (const auto n = by_edition[edition]) out += " " + edition + " " + std::to_string(n) + ",";
  // "omitted" is not in the list of editions, so the loop above passes it by and it is added here.
  if (by_edition[kOmitted]) out += " gradient tables " + std::string(kOmitted) + " " + std::to_string(by_edition[kOmitted]) + ",";
  // Each item ends in a comma, and the last one is dropped. With no items the text ends in a colon
  // and stays as it is.
  if (out.back() == ',') out.pop_back();
  out += "\nentirely unchecked:";
  // The last item is recognised by its address, so the loop variable must remain a reference; a
  // copy would never match.
  for (const auto& u : untouched) out += " " + u + (&u == &untouched.back() ? "" : ",");
  if (untouched.empty()) out += " none";
  return out + "\n";
}

// Per monograph, the sections whose text is checked only against an older
// edition or not at all; an omitted gradient table leaves nothing to check.
std::string not_yet_2025(const Site& site) {
  std::string out = "not checked against 2025:";
  bool any = false;
  for (const auto& ls : site.languages)
    for (const auto& m : ls.monographs) {
      // Collects sections that are unchecked or checked against a different edition, such as
      // "2020"; a monograph with none of them gets no line.
      std::string open;
      for (const auto& c : m.provenance)
        if (c.edition != "2025" && c.edition != kOmitted) open += (open.empty() ? "" : ", ") + c.section;
      if (open.empty()) continue;
      out += "\n  " + ls.lang.code + " " + m.title + ": " + open;
      any = true;
    }
  return out + (any ? "\n" : " none\n");
}

}  // namespace

std::string provenance_table(const Site& site) {
  return aligned(table_rows(site)) + "\n" + summary(site) + not_yet_2025(site);
}

}  // namespace lumaroc::site
