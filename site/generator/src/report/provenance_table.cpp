// The provenance record as a text table; see provenance_table.h.
#include "report/provenance_table.h"

#include <array>
#include <map>

#include "load/provenance.h"
#include "text/utf8.h"

namespace lumaroc::site {

namespace {

using Row = std::array<std::string, 6>;

// Terminal columns of a UTF-8 text: East Asian characters take two.
std::size_t display_width(const std::string& s) {
  // next_code_point moves i forward itself, so the loop has no step of its own. "a文" measures 1 +
  // 2 = 3 columns, though it takes four bytes.
  std::size_t width = 0;
  for (std::size_t i = 0; i < s.size();) width += text::next_code_point(s, i) >= 0x1100 ? 2 : 1;
  return width;
}

// The header is an ordinary first row, so its cells count towards the column widths too. A
// monograph without provenance entries adds no row.
std::vector<Row> table_rows(const Site& site) {
  std::vector<Row> rows = {Row{"language", "#", "monograph", "section", "edition", "source"}};
  for (const auto& ls : site.languages)
    for (const auto& m : ls.monographs)
      for (const auto& c : m.provenance)
        rows.push_back(Row{ls.lang.code, std::to_string(m.order), m.title, c.section,
                           c.edition.empty() ? "unchecked" : c.edition, c.copy});
  return rows;
}

// Works in two passes, as the padding of the first row already depends on the widest cell of all
// rows.
std::string aligned(const std::vector<Row>& rows) {
  std::array<std::size_t, 6> widths{};
  for (const auto& r : rows)
    for (std::size_t i = 0; i < r.size(); ++i) widths[i] = std::max(widths[i], display_width(r[i]));
  std::string out;
  for (const auto& r : rows) {
    std::string line;
    for (std::size_t i = 0; i < r.size(); ++i) {
      line += r[i];
      // Padding is counted in display columns and not bytes, plus two as a gap. In a column 9
      // wide, a cell of two Chinese characters takes 4 and gets 7 spaces. The width is the
      // column's maximum, so the subtraction cannot go below zero.
      if (i + 1 < r.size()) line.append(widths[i] - display_width(r[i]) + 2, ' ');
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
  }
  return out;
}

// Counts everything in one pass, then writes the totals, the counts by edition and the monographs
// with no checked section.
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
        // An empty edition means unchecked. The whole-text edition is split into two keys by
        // checked_whole; other editions are counted under their own name.
        if (c.edition.empty()) ++open;
        else if (c.edition == kWholeTextEdition) ++by_edition[c.edition + (checked_whole(c) ? " whole text" : " in part")];
        else ++by_edition[c.edition];
      }
      unchecked += open;
      // A monograph without any sections also has open equal to its size, 0, so the first test
      // keeps it off the list.
      if (!m.provenance.empty() && open == m.provenance.size()) untouched.push_back(ls.lang.code + " " + m.title);
    }
  std::string out = std::to_string(monographs) + " monographs, " + std::to_string(sections) + " sections: " +
                    std::to_string(sections - unchecked) + " checked, " + std::to_string(unchecked) + " unchecked\n";
  out += "checked against:";
  // Looking up a missing key adds it with 0, and a zero count prints nothing.
  const auto count = [&](const std::string& key) {
    if (const auto n = by_edition[key]) out += " " + key + " " + std::to_string(n) + ",";
  };
  count(std::string(kWholeTextEdition) + " whole text");
  count(std::string(kWholeTextEdition) + " in part");
  for (const auto& edition : provenance_editions()) count(edition);
  if (by_edition[kOmitted]) out += " gradient tables " + std::string(kOmitted) + " " + std::to_string(by_edition[kOmitted]) + ",";
  // Each count ends with a comma, so the last one is removed. With no counts the text ends in a
  // colon and stays as it is.
  if (out.back() == ',') out.pop_back();
  out += "\nentirely unchecked:";
  // Comparing addresses finds the last element itself; comparing texts would also drop the comma
  // after an earlier equal entry.
  for (const auto& u : untouched) out += " " + u + (&u == &untouched.back() ? "" : ",");
  if (untouched.empty()) out += " none";
  return out + "\n";
}

// The record's value of a section.
std::string value(const SectionCheck& c) {
  if (c.edition.empty()) return "unchecked";
  return c.copy.empty() ? c.edition : c.edition + " " + c.copy;
}

// Per monograph, the sections not checked against the whole 2025 text, with
// what they were checked against instead.
std::string not_whole_2025(const Site& site) {
  // Unchecked sections are listed here too, since checked_whole decides alone. A line reads like
  // "en Title: 3 (unchecked), 4 (edition source)".
  std::string out = "not checked against the whole 2025 text:";
  bool any = false;
  for (const auto& ls : site.languages)
    for (const auto& m : ls.monographs) {
      std::string open;
      for (const auto& c : m.provenance)
        if (!checked_whole(c)) open += (open.empty() ? "" : ", ") + c.section + " (" + value(c) + ")";
      // A monograph with nothing to list gets no line; if that holds for all, the heading ends in
      // "none".
      if (open.empty()) continue;
      out += "\n  " + ls.lang.code + " " + m.title + ": " + open;
      any = true;
    }
  return out + (any ? "\n" : " none\n");
}

}  // namespace

std::string provenance_table(const Site& site) {
  return aligned(table_rows(site)) + "\n" + summary(site) + not_whole_2025(site);
}

}  // namespace lumaroc::site
