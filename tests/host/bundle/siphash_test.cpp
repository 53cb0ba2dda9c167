// The table hash against vectors that do not come from our code: the SipHash
// authors' published SipHash-2-4 vectors, and SipHash-1-3/128 vectors made by
// the independent reference in siphash_ref.py beside it.
#include <gtest/gtest.h>

#include <string>

#include "bundle/table_format.h"

using lumaroc::bundle::siphash128;

namespace {

std::string range_bytes(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>(i);
  return s;
}

constexpr std::uint64_t kK0 = 0x0706050403020100ULL;  // key 00..0f
constexpr std::uint64_t kK1 = 0x0f0e0d0c0b0a0908ULL;

}  // namespace

TEST(SipHash, PublishedSipHash24Vector128) {
  const auto h = siphash128<2, 4>(kK0, kK1, "");
  // a3817f04ba25a8e6 6df67214c7550293 as little-endian output bytes.
  EXPECT_EQ(h.h1, 0xe6a825ba047f81a3ULL);
  EXPECT_EQ(h.h2, 0x930255c71472f66dULL);
}

TEST(SipHash, SipHash13Vectors) {
  struct Case {
    std::uint64_t key;
    std::string data;
    std::uint64_t h1, h2;
  };
  const Case cases[] = {
      {0, "", 0x2134935d61d9b40dULL, 0xb91c5ed031fb3303ULL},
      {0, "/index.html", 0xecabb3e71ab20ea2ULL, 0x79047665bb50211aULL},
      {0x0123456789abcdefULL, "/index.html", 0x1f0beca239ce646fULL, 0x50d1a7d8ddc964b6ULL},
      {0x0123456789abcdefULL, "/zh/tags/豆科植物/index.html", 0x9d6c86358cf93effULL, 0x7ebc937af6c85c42ULL},
      {0xffffffffffffffffULL, "12345678", 0x735fa903607b951dULL, 0xe2c42ace58a8bc99ULL},
      {42, range_bytes(31), 0xaf8e29fe14f585a6ULL, 0x3d09858a5fc4a980ULL},
  };
  for (const auto& c : cases) {
    const auto h = siphash128<1, 3>(0, c.key, c.data);
    EXPECT_EQ(h.h1, c.h1) << c.data;
    EXPECT_EQ(h.h2, c.h2) << c.data;
  }
}

TEST(SipHash, KeyHashSplitsTheWords) {
  const auto h = lumaroc::bundle::hash_key(0x0123456789abcdefULL, "/index.html");
  EXPECT_EQ(h.g, 0x1f0beca2u);   // upper half of h1
  EXPECT_EQ(h.f1, 0x39ce646fu);  // lower half of h1
  EXPECT_EQ(h.f2, 0xddc964b6u);  // lower half of h2
}

TEST(SipHash, SlotWrapsAt32Bits) {
  const lumaroc::bundle::KeyHash h{0, 0xffffffffu, 0xffffffffu};
  // 3 + 0xffffffff * 2 + 0xffffffff wraps to 0 modulo 2^32.
  EXPECT_EQ(lumaroc::bundle::slot_of(h, {2, 3}, 7), 0u);
}
