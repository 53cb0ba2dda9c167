// The provenance table that `lumaroc-site --provenance` prints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "provenance.h"

namespace lumaroc::site {
namespace {

// Sets just the fields this test needs; the file name is the slug with ".md" added.
Monograph monograph(const std::string& title, const std::string& slug, int order) {
  Monograph m;
  m.file = slug + ".md";
  m.title = title;
  m.slug = slug;
  m.order = order;
  return m;
}

TEST(ProvenanceTable, RowsInTextOrderThenCounts) {
  Site site;
  site.languages.resize(2);
  site.languages[0].lang.code = "zh";
  // The slugs must equal those in the record's headings letter for letter, including the ɑ
  // (U+0251) that is not an ASCII a.
  site.languages[0].monographs = {monograph("三七", "2025-sɑnqi", 12), monograph("大皂角", "2025-dɑzɑojiɑo", 27)};
  site.languages[1].lang.code = "zh-tw";
  site.languages[1].monographs = {monograph("三七", "2025-sɑnqi", 12)};
  // Sections out of text order on purpose.
  const std::string record = R"([zh."2025-sɑnqi"]
"贮藏" = "2010 T2010"
"来源" = "2020 shennongalpha.westlake.edu.cn"
"鉴别" = "unchecked"

[zh."2025-dɑzɑojiɑo"]
"性状" = "unchecked"

[zh-tw."2025-sɑnqi"]
"来源" = "2015+ x.cn"
)";
  std::vector<std::string> errors;
  // This has to run before the table is made, because it takes the record's sections into the
  // languages that provenance_table then reads.
  check_provenance("p.toml", record, site.languages, errors);
  ASSERT_TRUE(errors.empty()) << errors[0];
  // Of the 3 + 1 + 1 sections, three name an edition and two are unchecked. 三七 has one unchecked
  // section among three and so is not listed as entirely unchecked, while 大皂角 has no other
  // section.
  EXPECT_EQ(provenance_table(site),
            "language  #   monograph  section  edition    source\n"
            "zh        12  三七       来源     2020       shennongalpha.westlake.edu.cn\n"
            "zh        12  三七       鉴别     unchecked\n"
            "zh        12  三七       贮藏     2010       T2010\n"
            "zh        27  大皂角     性状     unchecked\n"
            "zh-tw     12  三七       来源     2015+      x.cn\n"
            "\n"
            "3 monographs, 5 sections: 3 checked, 2 unchecked\n"
            "checked against: 2020 1, 2015+ 1, 2010 1\n"
            "entirely unchecked: zh 大皂角\n");
}

}  // namespace
}  // namespace lumaroc::site
