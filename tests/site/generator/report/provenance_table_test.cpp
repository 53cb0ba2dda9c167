// The provenance table that `lumaroc-site --provenance` prints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "load/provenance.h"
#include "report/provenance_table.h"

namespace lumaroc::site {
namespace {

// Checks the report from record text to printed table, where a section checked against part of the
// 2025 text is kept apart from one checked against the whole. check_provenance must run before
// provenance_table, which is passed nothing but the site. The monographs made here carry just the
// identifying fields.
Monograph monograph(const std::string& title, const std::string& slug, int order) {
  Monograph m;
  m.file = slug + ".md";
  m.title = title;
  m.slug = slug;
  m.order = order;
  return m;
}

// Sections out of text order on purpose; the gradient tables come last.
// Only "2025 K25-whole" counts as checked against the whole 2025 text.
TEST(ProvenanceTable, RowsInTextOrderThenCountsThenWhatIsNotTheWhole2025Text) {
  Site site;
  site.languages.resize(2);
  site.languages[0].lang.code = "zh";
  site.languages[0].monographs = {monograph("三七", "2025-sɑnqi", 12), monograph("大皂角", "2025-dɑzɑojiɑo", 27)};
  site.languages[1].lang.code = "zh-tw";
  site.languages[1].monographs = {monograph("三七", "2025-sɑnqi", 12)};
  // 性状 and 检查 share the edition 2025 and differ in the source alone, so the pair shows that the
  // split depends on the "-whole" ending of K25.
  const std::string record = R"([zh."2025-sɑnqi"]
"贮藏" = "2010 T2010"
"梯度表" = "omitted"
"来源" = "2020 shennongalpha.westlake.edu.cn"
"鉴别" = "unchecked"
"性状" = "2025 K25"
"检查" = "2025 K25-whole"

[zh."2025-dɑzɑojiɑo"]
"性状" = "unchecked"

[zh-tw."2025-sɑnqi"]
"来源" = "2025 K25-whole"
"梯度表" = "2020 Q2020"
)";
  std::vector<std::string> errors;
  check_provenance("p.toml", record, site.languages, errors);
  ASSERT_TRUE(errors.empty()) << errors[0];
  // Chinese characters take two columns in the padding: 三七 is followed by seven spaces and 大皂角 by
  // five, both filling 11. The checked sections add up as 2 whole + 1 in part + 2 + 1 + 1 omitted
  // = 7 of 9. The closing list gives each section's record in brackets and includes 性状 (K25) and
  // the omitted table, as neither was checked against the whole text.
  EXPECT_EQ(provenance_table(site),
            "language  #   monograph  section  edition    source\n"
            "zh        12  三七       来源     2020       shennongalpha.westlake.edu.cn\n"
            "zh        12  三七       性状     2025       K25\n"
            "zh        12  三七       鉴别     unchecked\n"
            "zh        12  三七       检查     2025       K25-whole\n"
            "zh        12  三七       贮藏     2010       T2010\n"
            "zh        12  三七       梯度表   omitted\n"
            "zh        27  大皂角     性状     unchecked\n"
            "zh-tw     12  三七       来源     2025       K25-whole\n"
            "zh-tw     12  三七       梯度表   2020       Q2020\n"
            "\n"
            "3 monographs, 9 sections: 7 checked, 2 unchecked\n"
            "checked against: 2025 whole text 2, 2025 in part 1, 2020 2, 2010 1, gradient tables omitted 1\n"
            "entirely unchecked: zh 大皂角\n"
            "not checked against the whole 2025 text:\n"
            "  zh 三七: 来源 (2020 shennongalpha.westlake.edu.cn), 性状 (2025 K25), 鉴别 (unchecked), "
            "贮藏 (2010 T2010), 梯度表 (omitted)\n"
            "  zh 大皂角: 性状 (unchecked)\n"
            "  zh-tw 三七: 梯度表 (2020 Q2020)\n");
}

}  // namespace
}  // namespace lumaroc::site
