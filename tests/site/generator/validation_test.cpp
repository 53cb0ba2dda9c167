// Validation of monograph sources and of the provenance record: every error
// names the file and line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "load/load.h"
#include "load/monograph.h"
#include "load/provenance.h"

namespace fs = std::filesystem;

namespace lumaroc::site {
namespace {

// Builds a valid monograph and applies at most one change to its TOML head. "-date" removes the
// date line, "order = 4" puts that line in place of the old one, and an empty tweak leaves the
// head as it is. The valid text spells its slug and pinyin with the letter ɑ (U+0251), so the
// cases with "sanqi" or "Sanqi" differ from it only in having the ASCII letter.
std::string monograph(const std::string& head_tweak, const std::string& pinyin = "Sɑnqi",
                      const std::string& tags = R"(["中国药典2025-一部-药材和饮片-三画", "五加科植物"])") {
  std::string head = "title = \"三七\"\n"
                     "slug = \"2025-sɑnqi\"\n"
                     "description = \"五加科植物三七的干燥根和根茎\"\n"
                     "date = 2002-06-18T08:00:00+08:00\n"
                     "order = 12\n"
                     "stroke_group = \"03-03\"\n"
                     "tags = " + tags + "\n"
                     "category = \"中国药典2025-一部-药材和饮片\"\n"
                     "series = \"中国药典2025\"\n";
  // An empty tweak must skip this block: its key would be empty too, and the search for " = "
  // would then hit the middle of the title line.
  if (!head_tweak.empty()) {
    // "-key" drops a line; "key = value" replaces it.
    const bool drop = head_tweak[0] == '-';
    const std::string key = drop ? head_tweak.substr(1) : head_tweak.substr(0, head_tweak.find(' '));
    // The key has to be in the head: without a match `at` is npos and replace() throws
    // std::out_of_range.
    const auto at = head.find(key + " = ");
    const auto end = head.find('\n', at);
    // The count includes the newline. A dropped line therefore leaves no blank line behind and the
    // lines after it move up by one, while a replaced line gets its newline back and keeps the
    // numbering.
    head.replace(at, end - at + 1, drop ? "" : head_tweak + "\n");
  }
  return "+++\n" + head + "+++\n\n**" + pinyin + "**\n\n**NOTOGINSENG RADIX ET RHIZOMA**\n\n本品为五加科植物三七。\n";
}

// The record for the monograph above.
const std::string kProvenance = "[zh.\"2025-sɑnqi\"]\n\"性状\" = \"2010 T2010\"\n";

std::string provenance_entry(const std::string& line) { return "[zh.\"2025-sɑnqi\"]\n" + line + "\n"; }

class Validation : public ::testing::Test {
 protected:
  // These values mirror the valid head: category and series are equal to its fields, its
  // stroke_group names `group`, and the group's zh tag is its first tag. A change here needs the
  // same change in monograph().
  Validation() {
    settings.slug_prefix = "2025-";
    settings.languages = {"zh"};
    lang.code = "zh";
    lang.category = "中国药典2025-一部-药材和饮片";
    lang.series = "中国药典2025";
    lang.kind_tags = {"炮制加工品", "加工品"};
    Section root;
    Section group;
    group.path = "03-03";
    group.stroke_group = "03-03";
    group.stroke_tag["zh"] = "中国药典2025-一部-药材和饮片-三画";
    // The position counts: root is 0 and the group is 1, the value ValidMonographPasses expects in
    // `section`.
    sections = {root, group};
  }

  // The monograph, then, as loading the site does once the monographs are
  // valid, the provenance record.
  std::vector<std::string> check(const std::string& text, const std::string& provenance = kProvenance) {
    std::vector<std::string> errors;
    auto m = parse_monograph("m.md", text, settings, lang, sections, errors);
    // A monograph that does not parse ends the check here, so its errors are not mixed with errors
    // about the record.
    if (!m) return errors;
    std::vector<LanguageSite> languages(1);
    languages[0].lang = lang;
    languages[0].monographs.push_back(std::move(*m));
    check_provenance("p.toml", provenance, languages, errors);
    return errors;
  }

  Settings settings;
  Language lang;
  std::vector<Section> sections;
};

TEST_F(Validation, ValidMonographPasses) {
  std::vector<std::string> errors;
  // Calls the parser directly because check() hands back only the errors, and this test looks at
  // the parsed fields.
  const auto m = parse_monograph("m.md", monograph(""), settings, lang, sections, errors);
  ASSERT_TRUE(m) << (errors.empty() ? "" : errors[0]);
  EXPECT_EQ(m->summary, "本品为五加科植物三七。");
  EXPECT_EQ(m->section, 1);
}

TEST_F(Validation, EachErrorNamesFileAndLine) {
  struct Case {
    std::string text;
    std::string want;  // "file:line: " prefix plus a distinctive part
    // Cases with two initialisers get this valid record; the one with an explicit "" tests an
    // empty record instead.
    std::string provenance = kProvenance;
  } cases[] = {
      {monograph("-description"), "m.md:1: missing field 'description'"},
      {monograph("-date"), "m.md:1: missing field 'date'"},
      {monograph("date = 2002-06-18"), "m.md:5: field 'date' must be an offset date-time"},
      {monograph("order = \"12\""), "m.md:6: field 'order' must be a positive integer"},
      {monograph("order = 4294967308"), "m.md:6: field 'order' must be at most 2147483647"},
      {monograph("", "Sɑnqi", R"(["五加科植物", "中国药典2025-一部-药材和饮片-三画"])"), "m.md:8: unknown tag order"},
      {monograph("", "Sɑnqi", R"(["中国药典2025-一部-药材和饮片-三画", "五加科植物", "姜科植物"])"),
       "m.md:8: unknown tag order"},
      {monograph("", "Sɑnqi", R"(["中国药典2025-一部-药材和饮片-三画"])"), "m.md:8: unknown tag order"},
      {monograph("stroke_group = \"03-09\""), "m.md:7: unknown stroke group '03-09'"},
      {monograph("stroke_group = \"\""), "m.md:7: unknown stroke group ''"},
      {monograph("slug = \"2025-sanqi\""), "m.md:3: slug '2025-sanqi' does not follow the pinyin line"},
      {monograph("slug = \"2025-sɑnqi\"", "Sanqi"), "m.md:13: pinyin line 'Sanqi' has an ASCII \"a\""},
      {monograph("", "Rengong Niuhuɑng"), "expected '2025-rengong-niuhuɑng'"},
      {monograph("title = \"三七"), "m.md:2: "},
      {"title = \"x\"\n", "m.md:1: missing TOML head"},
      {"+++\ntitle = \"x\"\n", "m.md:1: TOML head is not closed"},
      {monograph("category = \"别的\""), "m.md:9: category must be"},
      // The provenance record.
      {monograph(""), "m.md:3: no provenance entry [zh.\"2025-sɑnqi\"] in p.toml", ""},
      {monograph(""), "p.toml:1: no monograph '2025-sɑnqi-x' in the zh tree",
       "[zh.\"2025-sɑnqi-x\"]\n\"性状\" = \"unchecked\"\n"},
      {monograph(""), "p.toml:1: unknown language 'en'", "[en.\"2025-sɑnqi\"]\n\"性状\" = \"unchecked\"\n"},
      {monograph(""), "p.toml:1: entry for '2025-sɑnqi' names no section", provenance_entry("")},
      {monograph(""), "p.toml:2: unknown section '产地'", provenance_entry("\"产地\" = \"2010 T2010\"")},
      {monograph(""), "p.toml:2: section '性状' must be", provenance_entry("\"性状\" = \"2012 T2010\"")},
      {monograph(""), "p.toml:2: section '性状' must be", provenance_entry("\"性状\" = \"2010\"")},
      {monograph(""), "p.toml:2: section '性状' must be", provenance_entry("\"性状\" = \"2010 T 2010\"")},
      {monograph(""), "p.toml:2: section '性状' must be", provenance_entry("\"性状\" = \"checked\"")},
      // Only the gradient tables can be left out of the text.
      {monograph(""), "p.toml:2: section '性状' must be \"unchecked\" or", provenance_entry("\"性状\" = \"omitted\"")},
      {monograph(""), "p.toml:2: section '梯度表' must be \"unchecked\", \"omitted\" or",
       provenance_entry("\"梯度表\" = \"none\"")},
      {monograph(""), "p.toml:2: section '性状' must be", provenance_entry("\"性状\" = 2010")},
      {monograph(""), "p.toml:2: section '性状': K25-whole is the whole 2025 text, so its edition is 2025",
       provenance_entry("\"性状\" = \"2020 K25-whole\"")},
      {monograph(""), "p.toml:2: ", provenance_entry("\"性状\" = ")},
  };
  for (const auto& c : cases) {
    const auto errors = check(c.text, c.provenance);
    // Stops the test on an empty list, because the message below reads errors[0].
    ASSERT_FALSE(errors.empty()) << c.want;
    bool found = false;
    // One change may lead to several errors, so the wanted text may be in any of them, not just
    // the first.
    for (const auto& e : errors) found = found || e.find(c.want) != std::string::npos;
    EXPECT_TRUE(found) << "want " << c.want << "\n got " << errors[0];
  }
}

// The monograph above with an assay after its origin paragraph (file line
// 17); the assay's paragraphs start at line 21.
std::string with_assay(const std::string& blocks) { return monograph("") + "\n### 【含量测定】\n\n" + blocks; }

const std::string kPerTable = "色谱条件与系统适用性试验　以乙腈为流动相A，按下表中的规定进行梯度洗脱。\n\n";
const std::string kTable =
    "<br>\n<div class=\"centered-table\">\n<table>\n<tr><th>时间(分钟)</th></tr>\n</table>\n</div>\n<br>\n\n";
const std::string kNote = "<!-- table-in-print -->\n\n";
// Does not contain 按下表 and ends with a single newline, so a case that puts another block after it
// adds an extra "\n" to separate the two.
const std::string kNext = "对照品溶液的制备　取对照品适量，即得。\n";

TEST_F(Validation, PerTableBelowNeedsTheTableOrTheNoteRightAfterIt) {
  // Accepted are the table, the marker in its place, the marker after a lone line break, and two
  // such paragraphs that are each followed by their own table or marker.
  for (const auto& ok : {kPerTable + kTable + kNext, kPerTable + kNote + kNext, kPerTable + "<br>\n\n" + kNote,
                         kPerTable + kTable + kPerTable + kNote}) {
    const auto errors = check(with_assay(ok));
    // The streamed message is evaluated only when the expectation fails, which is when errors[0]
    // exists.
    EXPECT_TRUE(errors.empty()) << ok << "\n got " << errors[0];
  }
  const std::string no_table = "m.md:21: the paragraph says 按下表 but no gradient table";
  // Line numbers follow from the blocks: with kPerTable, kNext, "\n" and kNote the paragraphs
  // start at 21 and 23 and the marker at 25. An unknown comment inside a table is expected at the
  // first line of the HTML block, 23, although the comment itself is two lines further down.
  struct Case {
    std::string blocks;
    std::string want;
  } cases[] = {
      {kPerTable, no_table},
      {kPerTable + kNext, no_table},
      {kPerTable + "<br>\n\n" + kNext, no_table},
      {kPerTable + "<div>\n<table></table>\n</div>\n\n" + kNext, no_table},
      {kPerTable + "### 【检查】\n\n" + kNote, no_table},
      {kPerTable + kNext + "\n" + kNote, "m.md:25: <!-- table-in-print --> stands only right after a paragraph"},
      {kNote + kNext, "m.md:21: <!-- table-in-print --> stands only right after"},
      // Comments: the one marker, on a line of its own.
      {"按下表 <!-- table-in-print -->\n", "m.md:21: <!-- table-in-print --> must stand on a line of its own"},
      {kNext + "\n<!-- todo -->\n", "m.md:23: unknown comment marker '<!-- todo -->'"},
      {kNext + "说明<!--x-->见下。\n", "m.md:21: unknown comment marker '<!--x-->'"},
      {kPerTable + "<br>\n<div class=\"centered-table\">\n<table><!-- rows --></table>\n</div>\n",
       "m.md:23: unknown comment marker '<!-- rows -->'"},
  };
  for (const auto& c : cases) {
    const auto errors = check(with_assay(c.blocks));
    bool found = false;
    for (const auto& e : errors) found = found || e.find(c.want) != std::string::npos;
    EXPECT_TRUE(found) << c.blocks << "want " << c.want << "\n got " << (errors.empty() ? "no error" : errors[0]);
  }
}

TEST_F(Validation, KindTagIsAcceptedThird) {
  // The third tag is one of `lang.kind_tags`. A second plant family in that place is refused in
  // the cases above.
  EXPECT_TRUE(check(monograph("", "Sɑnqi", R"(["中国药典2025-一部-药材和饮片-三画", "姜科植物", "炮制加工品"])")).empty());
}

// A whole site below a temporary directory: the real data files, two
// monographs with the same slug and order number.
TEST(SiteValidation, DuplicateSlugAndOrderNameBothFilesAndTheLine) {
  // The process id keeps test processes that run at the same time out of each other's directory.
  const fs::path dir = fs::temp_directory_path() / ("lumaroc-site-dup-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "content" / "zh");
  fs::create_directories(dir / "content" / "zh-tw");
  fs::copy(fs::path(LUMAROC_SITE_DIR) / "data", dir / "data", fs::copy_options::recursive);
  const auto src = fs::path(LUMAROC_SITE_DIR) / "content" / "zh" / "2025-sɑnqi.md";
  fs::copy_file(src, dir / "content" / "zh" / "a.md");
  fs::copy_file(src, dir / "content" / "zh" / "b.md");
  const auto r = load_site({dir, std::nullopt});
  for (const char* want : {"b.md:3: duplicate slug '2025-sɑnqi'", "b.md:6: duplicate order 12"}) {
    bool found = false;
    // Other errors are tolerated; one single message has to hold the wanted text and the name of
    // the first file.
    for (const auto& e : r.errors)
      found = found || (e.find(want) != std::string::npos && e.find("a.md") != std::string::npos);
    EXPECT_TRUE(found) << want << "\n got " << (r.errors.empty() ? "no errors" : r.errors[0]);
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace lumaroc::site
