// The provenance table that `lumaroc-site --provenance` prints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "provenance.h"

namespace lumaroc::site {
namespace {

// Feeds a small provenance record through check_provenance and compares the whole text of
// provenance_table with a literal. The table receives only the site, so the record has to reach it
// through the languages that check_provenance is given first. This helper builds the monographs
// those languages hold, with no body text.
Monograph monograph(const std::string& title, const std::string& slug, int order) {
  Monograph m;
  m.file = slug + ".md";
  m.title = title;
  m.slug = slug;
  m.order = order;
  return m;
}

// Sections out of text order on purpose; the gradient tables come last.
TEST(ProvenanceTable, RowsInTextOrderThenCountsThenWhatIsNot2025) {
  Site site;
  site.languages.resize(2);
  site.languages[0].lang.code = "zh";
  // 三七 stands in both languages under one slug and order number; the record tells them apart by
  // language, and the totals count them separately, hence 3 monographs.
  site.languages[0].monographs = {monograph("三七", "2025-sɑnqi", 12), monograph("大皂角", "2025-dɑzɑojiɑo", 27)};
  site.languages[1].lang.code = "zh-tw";
  site.languages[1].monographs = {monograph("三七", "2025-sɑnqi", 12)};
  const std::string record = R"([zh."2025-sɑnqi"]
"贮藏" = "2010 T2010"
"梯度表" = "omitted"
"来源" = "2020 shennongalpha.westlake.edu.cn"
"鉴别" = "unchecked"
"性状" = "2025 K25"

[zh."2025-dɑzɑojiɑo"]
"性状" = "unchecked"

[zh-tw."2025-sɑnqi"]
"来源" = "2025 K25"
"梯度表" = "2020 x.cn"
)";
  std::vector<std::string> errors;
  check_provenance("p.toml", record, site.languages, errors);
  // Stops the test here on failure; the message is evaluated only then, so errors[0] is not read
  // from an empty vector.
  ASSERT_TRUE(errors.empty()) << errors[0];
  // An omitted gradient table counts as checked: 2 + 2 + 1 + 1 = 6 of 8 sections. It is also left
  // out of the closing list, which names just 来源, 鉴别 and 贮藏 for zh 三七.
  EXPECT_EQ(provenance_table(site),
            "language  #   monograph  section  edition    source\n"
            "zh        12  三七       来源     2020       shennongalpha.westlake.edu.cn\n"
            "zh        12  三七       性状     2025       K25\n"
            "zh        12  三七       鉴别     unchecked\n"
            "zh        12  三七       贮藏     2010       T2010\n"
            "zh        12  三七       梯度表   omitted\n"
            "zh        27  大皂角     性状     unchecked\n"
            "zh-tw     12  三七       来源     2025       K25\n"
            "zh-tw     12  三七       梯度表   2020       x.cn\n"
            "\n"
            "3 monographs, 8 sections: 6 checked, 2 unchecked\n"
            "checked against: 2025 2, 2020 2, 2010 1, gradient tables omitted 1\n"
            "entirely unchecked: zh 大皂角\n"
            "not checked against 2025:\n"
            "  zh 三七: 来源, 鉴别, 贮藏\n"
            "  zh 大皂角: 性状\n"
            "  zh-tw 三七: 梯度表\n");
}

}  // namespace
}  // namespace lumaroc::site
