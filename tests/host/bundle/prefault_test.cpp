// The lookup tables' pages that the reader reads in at start.
#include <gtest/gtest.h>

#include <cstdint>
#include <unistd.h>

#include "bundle/packed_tables.h"
#include "bundle/prefault.h"

using namespace lumaroc::bundle;

namespace {

// Checks which memory pages are chosen for reading in ahead of lookups. The tests compute the
// ranges for the fixture table with lookup_pages and use this helper to ask whether the pairs,
// slots and keys lie inside them, then compare the ranges' total size with what prefault_lookup
// returns. Ranges are half-open, and an object counts as covered only if a single range holds all
// of it.
bool covered(const std::vector<PageRange>& ranges, const void* data, std::size_t bytes) {
  if (bytes == 0) return true;
  const auto b = reinterpret_cast<std::uintptr_t>(data);
  for (const PageRange& r : ranges) {
    if (r.begin <= b && b + bytes <= r.end) return true;
  }
  return false;
}

}  // namespace

TEST(Prefault, PagesCoverEveryLookupByteSortedAlignedAndDisjoint) {
  const Table& t = fixture_table();
  // The 64-byte size cuts the tables much finer than 4096, so that ranges reaching too far are
  // easier to notice.
  for (const std::size_t page : {std::size_t{4096}, std::size_t{64}}) {
    const auto ranges = lookup_pages(t, page);
    ASSERT_FALSE(ranges.empty());
    for (std::size_t i = 0; i < ranges.size(); ++i) {
      EXPECT_EQ(ranges[i].begin % page, 0u);
      EXPECT_EQ(ranges[i].end % page, 0u);
      EXPECT_LT(ranges[i].begin, ranges[i].end);
      if (i > 0) {
        // Strictly less, so neighbours such as [0, 4096) and [4096, 8192) fail: they should have
        // become one range.
        EXPECT_LT(ranges[i - 1].end, ranges[i].begin) << "ranges touch or overlap: not merged";
      }
    }
    EXPECT_TRUE(covered(ranges, t.files.pairs.data(), t.files.pairs.size_bytes()));
    EXPECT_TRUE(covered(ranges, t.files.slots.data(), t.files.slots.size_bytes()));
    EXPECT_TRUE(covered(ranges, t.pages.slots.data(), t.pages.slots.size_bytes()));
    for (const Entry& e : t.files.slots) EXPECT_TRUE(covered(ranges, e.key.data(), e.key.size())) << e.key;
    for (const PageHashes& p : t.pages.slots) EXPECT_TRUE(covered(ranges, p.key.data(), p.key.size())) << p.key;
    // No stream is read in with them unless it shares a page with the keys.
    for (const Entry& e : t.files.slots) {
      // A stream longer than two pages has at least one page entirely to itself, wherever it
      // starts. No key shares that page, so the ranges must leave it out. Shorter streams may lie
      // wholly on pages shared with keys.
      if (e.data.size() > 2 * page) {
        EXPECT_FALSE(covered(ranges, e.data.data(), e.data.size())) << e.key;
      }
    }
  }
}

TEST(Prefault, ReadsInWhatItCoversAndLeavesLookupsAlone) {
  const Table& t = fixture_table();
  std::size_t bytes = 0;
  // Uses the system's page size, since the total must equal the byte count that prefault_lookup
  // reports for the running process.
  for (const PageRange& r : lookup_pages(t, static_cast<std::size_t>(sysconf(_SC_PAGESIZE)))) bytes += r.end - r.begin;
  EXPECT_EQ(prefault_lookup(t), bytes);
  const std::string key(t.files.slots.front().key);
  EXPECT_GE(find_slot(t.files, t.hash_key, key), 0);
}

TEST(Prefault, EmptyTableHasNoPages) {
  const Table empty{};
  EXPECT_TRUE(lookup_pages(empty, 4096).empty());
  EXPECT_EQ(prefault_lookup(empty), 0u);
}
