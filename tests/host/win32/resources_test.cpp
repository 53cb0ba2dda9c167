// The executable's resources, compiled with the toolchain's resource
// compiler and read back: icon group, version record and manifest.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>

#include "res_reader.h"

namespace lumaroc::winres {
namespace {

// Checks the compiled resource file against the exact set of resources expected in it. Each
// fixture test starts from SetUp, which reads and parses the file afresh into all_; of_type then
// hands out pointers into that vector, which must stay unchanged while they are in use. The icon,
// version and manifest tests first pin the count of their type, then decode the data. The last
// test does without the fixture and feeds read_res shortened input.
constexpr std::uint16_t kIcon = 3, kGroupIcon = 14, kVersion = 16, kManifest = 24;

// A file that cannot be opened gives an empty vector. read_res accepts that as zero resources, so
// a missing file shows up in the tests' counts, not in SetUp.
std::vector<std::uint8_t> read_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A text id never matches, even one that spells the number. The type is tested first because
// std::get throws on the wrong alternative.
bool is(const Id& id, std::uint16_t number) {
  return std::holds_alternative<std::uint16_t>(id) && std::get<std::uint16_t>(id) == number;
}

class Resources : public ::testing::Test {
 protected:
  void SetUp() override {
    bytes_ = read_file(LUMAROC_RES_FILE);
    auto all = read_res(bytes_);
    ASSERT_TRUE(all) << LUMAROC_RES_FILE << " is not a well-formed .res file";
    all_ = std::move(*all);
  }
  std::vector<const Resource*> of_type(std::uint16_t type) const {
    std::vector<const Resource*> out;
    for (const Resource& r : all_) {
      if (is(r.type, type)) out.push_back(&r);
    }
    return out;
  }
  std::vector<std::uint8_t> bytes_;
  std::vector<Resource> all_;
};

TEST_F(Resources, HoldOnlyIconsVersionAndManifest) {
  EXPECT_EQ(of_type(kIcon).size(), 6u);
  EXPECT_EQ(of_type(kGroupIcon).size(), 1u);
  EXPECT_EQ(of_type(kVersion).size(), 1u);
  EXPECT_EQ(of_type(kManifest).size(), 1u);
  // 6 + 1 + 1 + 1 = 9, so a resource of another type fails here even though the counts above still
  // match.
  EXPECT_EQ(all_.size(), 9u);
}

TEST_F(Resources, IconGroupListsSixPngImagesInOrder) {
  const auto groups = of_type(kGroupIcon);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_TRUE(is(groups[0]->name, 32512));
  const auto entries = read_icon_group(groups[0]->data);
  ASSERT_TRUE(entries);
  // This is the order of the directory, not of size. The 256 is stored as the byte 0 and turned
  // back by read_icon_group.
  const unsigned sizes[] = {32, 16, 24, 48, 64, 256};
  ASSERT_EQ(entries->size(), std::size(sizes));

  const auto icons = of_type(kIcon);
  ASSERT_EQ(icons.size(), std::size(sizes));
  for (std::size_t i = 0; i < std::size(sizes); ++i) {
    SCOPED_TRACE("image " + std::to_string(i + 1));
    const IconGroupEntry& e = (*entries)[i];
    EXPECT_EQ(e.width, sizes[i]);
    EXPECT_EQ(e.height, sizes[i]);
    EXPECT_EQ(e.id, i + 1);
    EXPECT_EQ(e.planes, 1);
    EXPECT_EQ(e.bit_count, 32);
    // The image resource of that id, in the same place of the file.
    EXPECT_TRUE(is(icons[i]->name, static_cast<std::uint16_t>(i + 1)));
    EXPECT_EQ(icons[i]->data.size(), e.bytes);
    const auto png = read_png_header(icons[i]->data);
    ASSERT_TRUE(png) << "not a PNG image";
    EXPECT_EQ(png->width, sizes[i]);
    EXPECT_EQ(png->height, sizes[i]);
    EXPECT_EQ(png->bit_depth, 8);
    EXPECT_EQ(png->color_type, 6) << "not RGBA";
  }
}

TEST_F(Resources, VersionRecord) {
  const auto versions = of_type(kVersion);
  ASSERT_EQ(versions.size(), 1u);
  EXPECT_TRUE(is(versions[0]->name, 1));
  const auto info = read_version_info(versions[0]->data);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->signature, 0xFEEF04BDu);
  EXPECT_EQ(info->file_version_ms, 0x00000009u);  // 0.9
  EXPECT_EQ(info->file_version_ls, 0x00020000u);  // .2.0
  EXPECT_EQ(info->product_version_ms, 0x00000009u);
  EXPECT_EQ(info->product_version_ls, 0x00020000u);
  EXPECT_EQ(info->file_flags, 0u);
  EXPECT_EQ(info->file_os, 0x40004u);
  EXPECT_EQ(info->file_type, 1u);  // application
  EXPECT_EQ(info->file_subtype, 0u);

  using Strings = std::vector<std::pair<std::string, std::string>>;
  ASSERT_EQ(info->string_tables.size(), 1u);
  EXPECT_EQ(info->string_tables[0].first, "000004b0");
  // Comparing whole vectors makes the order of the strings matter as well as their text.
  EXPECT_EQ(info->string_tables[0].second, (Strings{{"CompanyName", "lumaroc"},
                                                     {"FileDescription", "Lumaroc"},
                                                     {"FileVersion", "0.9.0"},
                                                     {"ProductName", "Lumaroc"},
                                                     {"ProductVersion", "0.9.0"}}));
  using Translations = std::vector<std::pair<std::uint16_t, std::uint16_t>>;
  EXPECT_EQ(info->translations, (Translations{{0x0000, 0x04b0}}));
}

TEST_F(Resources, ManifestDeclaresOnlyTheCommonControlsDependency) {
  const auto manifests = of_type(kManifest);
  ASSERT_EQ(manifests.size(), 1u);
  EXPECT_TRUE(is(manifests[0]->name, 1));
  const std::string text(manifests[0]->data.begin(), manifests[0]->data.end());

  // [^>]* also runs across line breaks but cannot leave the tag, so group 1 holds the attributes
  // of one element.
  const std::regex identity(R"re(<assemblyIdentity\s([^>]*)/>)re");
  std::vector<std::string> identities;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), identity); it != std::sregex_iterator(); ++it) {
    identities.push_back((*it)[1]);
  }
  // An identity for the application itself would be a second match and fail here.
  ASSERT_EQ(identities.size(), 1u) << text;
  for (const char* attribute :
       {R"(type="win32")", R"(name="Microsoft.Windows.Common-Controls")", R"(version="6.0.0.0")",
        R"(processorArchitecture="*")", R"(publicKeyToken="6595b64144ccf1df")", R"(language="*")"}) {
    EXPECT_NE(identities[0].find(attribute), std::string::npos) << attribute;
  }
  // These are substring searches over the whole manifest, so a mention inside an XML comment would
  // fail too.
  for (const char* absent : {"dpiAware", "dpiAwareness", "requestedExecutionLevel", "trustInfo"}) {
    EXPECT_EQ(text.find(absent), std::string::npos) << absent;
  }
}

TEST(ResReader, RefusesTruncatedFiles) {
  const auto bytes = read_file(LUMAROC_RES_FILE);
  ASSERT_GT(bytes.size(), 100u);
  // 20 bytes end inside the first header. 40 leave 8 after an empty 32-byte first entry: enough
  // for the two sizes, not for the rest. The last cut relies on the file ending in data, since
  // read_res accepts a missing final padding.
  for (std::size_t cut : {std::size_t{20}, std::size_t{40}, bytes.size() - 1}) {
    EXPECT_FALSE(read_res(std::span(bytes).first(cut))) << "cut at " << cut;
  }
}

}  // namespace
}  // namespace lumaroc::winres
