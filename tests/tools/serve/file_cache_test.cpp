// The development server's cache of decoded files: answers through it are
// the content server's own, its bound holds, and a kept file is decoded once.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "bundle/bundle.h"
#include "bundle/packed_tables.h"
#include "file_cache.h"
#include "server/content_server.h"

using lumaroc::bundle::Bundle;
using lumaroc::serve::FileCache;

namespace {

// Built on first use and shared by all tests, so entry addresses and keys stay valid for the whole
// run.
const Bundle& fixture() {
  static const Bundle b(lumaroc::bundle::fixture_table());
  return b;
}

std::size_t total_bytes() {
  std::size_t sum = 0;
  for (const auto& e : fixture().entries()) sum += e.size;
  return sum;
}

// Half of this size is a limit that the largest file cannot fit into, while smaller files may.
std::size_t largest_file() {
  std::size_t largest = 0;
  for (const auto& e : fixture().entries()) largest = std::max<std::size_t>(largest, e.size);
  return largest;
}

const char* const kAddresses[] = {
    "lumaroc://localhost/",
    "lumaroc://localhost/zh",
    "lumaroc://localhost/zh/404",
    "lumaroc://localhost/zh/tags/%E8%B1%86%E7%A7%91%E6%A4%8D%E7%89%A9/",
    "lumaroc://localhost/katex/fonts/KaTeX_Main-Regular.woff2",
    "lumaroc://localhost/katex/fonts/KaTeX_Main-Regular.ttf",
    "lumaroc://localhost/pagefind/wasm.unknown.pagefind",
    "lumaroc://localhost/favicon.ico",
    "lumaroc://localhost/missing.svg",
    "lumaroc://localhost/js/shell-fullscreen.js",
};

}  // namespace

TEST(FileCache, AnswersAreTheContentServersWithAnyLimit) {
  // No cache, one that holds only the smaller files, one that holds all.
  for (const std::size_t limit : {std::size_t{0}, largest_file() / 2, total_bytes()}) {
    FileCache cache(fixture(), limit);
    const auto read = cache.reader();
    // The second pass repeats the addresses when the cache may already hold their files, so held
    // and freshly decoded answers are both compared.
    for (int pass = 0; pass < 2; ++pass) {
      for (const char* address : kAddresses) {
        SCOPED_TRACE(std::string(address) + " limit " + std::to_string(limit) + " pass " + std::to_string(pass));
        const auto want = lumaroc::server::answer(fixture(), address);
        const auto got = lumaroc::server::answer(address, read);
        EXPECT_EQ(got.status, want.status);
        EXPECT_EQ(got.headers, want.headers);
        // Must stop the test on null, since the next line dereferences the body.
        ASSERT_NE(got.body, nullptr);
        EXPECT_EQ(*got.body, want.body);
        EXPECT_LE(cache.held_bytes(), limit);
      }
    }
  }
}

TEST(FileCache, NoRootFileGivesTheSameErrorAnswer) {
  // With no entries at all, even an error page cannot be found, so both ways of answering must end
  // in the same 500.
  const lumaroc::bundle::Table empty{};
  const Bundle nothing(empty);
  FileCache cache(nothing, 1024);
  const auto want = lumaroc::server::answer(nothing, "lumaroc://localhost/zh/x");
  const auto got = lumaroc::server::answer("lumaroc://localhost/zh/x", cache.reader());
  EXPECT_EQ(got.status, 500);
  EXPECT_EQ(got.status, want.status);
  EXPECT_EQ(got.headers, want.headers);
  EXPECT_EQ(*got.body, want.body);
}

TEST(FileCache, WithRoomForEverythingASecondRoundDecodesNothing) {
  const auto entries = fixture().entries();
  FileCache cache(fixture(), total_bytes());
  for (int round = 0; round < 2; ++round)
    for (const auto& e : entries) ASSERT_NE(cache.read(e.key), nullptr);
  // The first round decodes each entry once and the second adds nothing; with 10 entries the count
  // stays at 10, not 20.
  EXPECT_EQ(cache.decodes(), entries.size());
  EXPECT_EQ(cache.held_bytes(), total_bytes());
}

TEST(FileCache, WithNoRoomEveryReadDecodesAndNothingIsHeld) {
  const auto entries = fixture().entries();
  FileCache cache(fixture(), 0);
  for (int round = 0; round < 2; ++round)
    for (const auto& e : entries) EXPECT_EQ(cache.read(e.key)->size(), e.size);
  EXPECT_EQ(cache.decodes(), 2 * entries.size());
  EXPECT_EQ(cache.held_bytes(), 0u);
}

TEST(FileCache, WithRoomForTheLargestFileItStaysAndTheBoundHolds) {
  const auto entries = fixture().entries();
  const auto& largest = *std::max_element(entries.begin(), entries.end(),
                                          [](const auto& a, const auto& b) { return a.size < b.size; });
  // The limit equals the file's size exactly, so this also checks that a file just filling the
  // cache is kept: three reads, one decode.
  FileCache cache(fixture(), largest.size);
  for (int i = 0; i < 3; ++i) ASSERT_NE(cache.read(largest.key), nullptr);
  EXPECT_EQ(cache.decodes(), 1u);
  // Reading the other files now puts pressure on a full cache, and the bound is checked after
  // every read.
  for (const auto& e : entries) {
    ASSERT_NE(cache.read(e.key), nullptr);
    EXPECT_LE(cache.held_bytes(), cache.limit());
  }
}

TEST(FileCache, MissingFileReadsAsNothing) { EXPECT_EQ(FileCache(fixture(), 1024).read("/no/such/file"), nullptr); }

TEST(FileCache, ThreadsReadingAtOnceGetTheBundlesBytes) {
  const auto entries = fixture().entries();
  // Half the total makes the threads evict files while others are reading them.
  FileCache cache(fixture(), total_bytes() / 2);
  std::vector<std::vector<std::uint8_t>> want;
  // Taken straight from the bundle before any thread starts; the threads only read it.
  for (const auto& e : entries) want.push_back(*fixture().get(e.key));
  std::atomic<int> wrong{0};
  {
    // The jthreads join at the end of this block, so the checks after it see the final counts.
    std::vector<std::jthread> threads;
    for (std::size_t t = 0; t < 4; ++t) {
      // `t` is captured by value because the loop changes it while the threads run.
      threads.emplace_back([&, t] {
        for (int round = 0; round < 50; ++round)
          for (std::size_t i = 0; i < entries.size(); ++i) {
            // Each thread steps through the entries with its own stride, and the round shifts the
            // start, so the threads ask in different orders. With 10 entries, thread 1 in round 3
            // reads 3, 5, 7, 9 and then 11 % 10 = 1.
            const std::size_t k = (i * (t + 1) + static_cast<std::size_t>(round)) % entries.size();
            const auto file = cache.read(entries[k].key);
            // A null file counts as wrong too, and is tested first so that it is not dereferenced.
            if (!file || *file != want[k]) ++wrong;
          }
      });
    }
  }
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_LE(cache.held_bytes(), cache.limit());
}
