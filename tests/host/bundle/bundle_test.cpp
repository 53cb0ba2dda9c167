// The bundle reader over a fixture packed by the real packer at build time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "bundle/bundle.h"
#include "bundle/packed_tables.h"

using lumaroc::bundle::Bundle;
namespace fs = std::filesystem;

namespace {

// Checks the bundle reader against the fixture directory on disk and against a damaged copy of its
// table. The plain tests open a Bundle on fixture_table() and compare what get() returns with the
// source files, or expect nothing for keys that are slightly off. The DamagedBundle tests run the
// same lookups over altered streams, and the remaining ones cover an empty table and the script
// hashes.
std::vector<std::uint8_t> read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(Bundle, EveryFileIsFoundByteForByte) {
  const Bundle bundle(lumaroc::bundle::fixture_table());
  const fs::path root = LUMAROC_FIXTURE_DIR;
  std::size_t files = 0;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    ++files;
    const std::string key = "/" + fs::relative(e.path(), root).generic_string();
    const auto got = bundle.get(key);
    ASSERT_TRUE(got.has_value()) << key;
    EXPECT_EQ(*got, read(e.path())) << key;
  }
  // Each file on disk was found above, so equal counts also rule out extra entries in the table.
  EXPECT_EQ(files, bundle.entries().size());
  // One pair per five files, rounded up: 11 files give (11 + 4) / 5 = 3, and 10 files give 2.
  EXPECT_EQ(lumaroc::bundle::fixture_table().files.pairs.size(), (files + 4) / 5);
}

TEST(Bundle, NearMissesOfAKeyAreAbsent) {
  const Bundle bundle(lumaroc::bundle::fixture_table());
  // Lookup is by exact bytes: the percent-escaped name is absent although its raw UTF-8 form is a
  // key, because decoding happens in the server before the bundle is asked.
  for (const char* absent : {"/zh", "/zh/", "zh/index.html", "/zh/index.html/", "/ZH/INDEX.HTML",
                             "/zh/Index.html", "/zh/tags/%E8%B1%86%E7%A7%91%E6%A4%8D%E7%89%A9/index.html",
                             "", "/"})
    EXPECT_FALSE(bundle.get(absent).has_value()) << absent;
}

TEST(Bundle, ExactKeysIncludingRawUtf8AreFound) {
  const Bundle bundle(lumaroc::bundle::fixture_table());
  EXPECT_TRUE(bundle.get("/zh/index.html").has_value());
  EXPECT_TRUE(bundle.get("/zh/tags/豆科植物/index.html").has_value());
  EXPECT_TRUE(bundle.get("/zh/cloudhub/2025-dɑhuɑng/index.html").has_value());
}

// The fixture table with /zh/index.html scrambled and /robots.txt cut short.
class DamagedBundle : public ::testing::Test {
 protected:
  DamagedBundle() {
    const auto& original = lumaroc::bundle::fixture_table();
    slots_.assign(original.files.slots.begin(), original.files.slots.end());
    for (auto& e : slots_) {
      // Growing damaged_ may move the inner vectors, but a moved vector keeps its heap buffer, so
      // the data views set in earlier rounds stay valid.
      auto& bytes = damaged_.emplace_back(e.data.begin(), e.data.end());
      if (e.key == "/zh/index.html") {
        for (auto& b : bytes) b ^= 0x5a;
      } else if (e.key == "/robots.txt") {
        bytes.resize(bytes.size() / 2);  // truncated stream
      }
      // Set after the resize, so that the view takes the shortened length and the final buffer.
      e.data = bytes;
    }
    table_ = original;
    // Only the slots are replaced. The pairs and the hash key stay those of the fixture, so keys
    // still lead to the same slots and only the stream bytes differ.
    table_.files.slots = slots_;
  }

  std::vector<lumaroc::bundle::Entry> slots_;
  std::vector<std::vector<std::uint8_t>> damaged_;  // what the slots' data point into
  lumaroc::bundle::Table table_;
  // Member initialisers run before the constructor body, so bundle_ is built on table_ before the
  // body fills it. The tests depend on lookups seeing the table_ filled in later.
  const Bundle bundle_{table_};
};

TEST_F(DamagedBundle, ScrambledStreamIsAbsent) { EXPECT_FALSE(bundle_.get("/zh/index.html").has_value()); }

TEST_F(DamagedBundle, TruncatedStreamIsAbsent) { EXPECT_FALSE(bundle_.get("/robots.txt").has_value()); }

// Guards the two tests above: if the copied table were broken as a whole, they would pass for the
// wrong reason.
TEST_F(DamagedBundle, UndamagedStreamIsStillFound) { EXPECT_TRUE(bundle_.get("/zh/404.html").has_value()); }

TEST(Bundle, EmptyTableFindsNothing) {
  const lumaroc::bundle::Table empty{};
  EXPECT_FALSE(Bundle(empty).get("/index.html").has_value());
  EXPECT_TRUE(Bundle(empty).hashes("/index.html").empty());
}

TEST(Bundle, ScriptHashesInKeyOrderOverLfText) {
  const Bundle bundle(lumaroc::bundle::fixture_table());
  const auto hashes = bundle.hashes("/zh/index.html");
  ASSERT_EQ(hashes.size(), 2u);
  // Independently computed with Python's hashlib over the LF form.
  EXPECT_EQ(hashes[0].text, "'sha256-sbXTBzN3pgW2LWsE0YvzBU62ZYFVYIP+zz3T0LaxIns='");  // /js/app.js
  EXPECT_EQ(hashes[1].text, "'sha256-ijjJ7rB7qPVD+0AguVWeeBuq8l3Y0I9aprZr2810NkY='");  // CR LF file
  // Eight characters of "'sha256-", 44 of base64 for a 32-byte digest and the closing quote make
  // 53.
  EXPECT_EQ(hashes[1].text.size(), 53u);
  EXPECT_EQ(hashes[1].kind, lumaroc::bundle::HashKind::script);
}
