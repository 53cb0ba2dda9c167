// Layout of the compiled bundle table and the hash that places keys in it.
// Shared by the packer (which builds tables) and the reader (which looks
// keys up), so the two cannot drift apart.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace lumaroc::bundle {

// One packed file: its bundle key and its Brotli stream. `size` is the
// uncompressed length, so a reader can allocate the output once.
struct Entry {
  std::string_view key;
  std::span<const std::uint8_t> data;
  std::uint32_t size;
};

struct Displacement {
  std::uint32_t d1;
  std::uint32_t d2;
};

enum class HashKind : std::uint8_t { script, style };

// A policy hash source such as 'sha256-…'.
struct HashSource {
  HashKind kind;
  std::string_view text;
};

struct PageHashes {
  std::string_view key;
  std::span<const HashSource> sources;
};

// A perfect-hash table: `pairs` holds ceil(n / 5) displacement pairs and
// `slots` the n values, each at the slot its key hashes to.
template <typename T>
struct PerfectTable {
  std::span<const Displacement> pairs;
  std::span<const T> slots;
};

struct Table {
  std::uint64_t hash_key;
  PerfectTable<Entry> files;
  // The script hash list: the published scripts' hashes that the pages'
  // script policy allows. Pages rely on it as it stands.
  std::span<const HashSource> script_hashes;
  PerfectTable<PageHashes> pages;
};

// The three 32-bit words a key's hash is split into.
struct KeyHash {
  std::uint32_t g;
  std::uint32_t f1;
  std::uint32_t f2;
};

struct Hash128 {
  std::uint64_t h1;  // first output word (low half)
  std::uint64_t h2;  // second output word (high half)
};

namespace detail {

constexpr std::uint64_t rotl(std::uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

struct SipState {
  std::uint64_t v0, v1, v2, v3;
  constexpr void round() {
    v0 += v1; v1 = rotl(v1, 13); v1 ^= v0; v0 = rotl(v0, 32);
    v2 += v3; v3 = rotl(v3, 16); v3 ^= v2;
    v0 += v3; v3 = rotl(v3, 21); v3 ^= v0;
    v2 += v1; v1 = rotl(v1, 17); v1 ^= v2; v2 = rotl(v2, 32);
  }
};

constexpr std::uint64_t load_le(const unsigned char* p, std::size_t n) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < n; ++i) v |= std::uint64_t{p[i]} << (8 * i);
  return v;
}

}  // namespace detail

// SipHash-C-D with 128-bit output over `data`, keyed by (k0, k1).
template <int C, int D>
constexpr Hash128 siphash128(std::uint64_t k0, std::uint64_t k1, std::string_view data) {
  detail::SipState s{k0 ^ 0x736f6d6570736575ULL, k1 ^ 0x646f72616e646f6dULL ^ 0xeeULL,
                     k0 ^ 0x6c7967656e657261ULL, k1 ^ 0x7465646279746573ULL};
  const auto* p = reinterpret_cast<const unsigned char*>(data.data());
  const std::size_t n = data.size();
  const std::size_t whole = n - n % 8;
  for (std::size_t i = 0; i < whole; i += 8) {
    const std::uint64_t m = detail::load_le(p + i, 8);
    s.v3 ^= m;
    for (int r = 0; r < C; ++r) s.round();
    s.v0 ^= m;
  }
  const std::uint64_t last = (std::uint64_t{n} << 56) | detail::load_le(p + whole, n % 8);
  s.v3 ^= last;
  for (int r = 0; r < C; ++r) s.round();
  s.v0 ^= last;
  s.v2 ^= 0xee;
  for (int r = 0; r < D; ++r) s.round();
  const std::uint64_t h1 = s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
  s.v1 ^= 0xdd;
  for (int r = 0; r < D; ++r) s.round();
  const std::uint64_t h2 = s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
  return {h1, h2};
}

// The table hash: SipHash-1-3/128 keyed by (0, hash_key) over the key bytes.
constexpr KeyHash hash_key(std::uint64_t table_hash_key, std::string_view key) {
  const Hash128 h = siphash128<1, 3>(0, table_hash_key, key);
  return {static_cast<std::uint32_t>(h.h1 >> 32), static_cast<std::uint32_t>(h.h1),
          static_cast<std::uint32_t>(h.h2)};
}

// Slot of a key with hash `h` under displacement pair `d` in a table of
// `slot_count` entries. The sum wraps at 2^32 by design.
constexpr std::uint32_t slot_of(const KeyHash& h, Displacement d, std::uint32_t slot_count) {
  const std::uint32_t mixed = d.d2 + h.f1 * d.d1 + h.f2;
  return mixed % slot_count;
}

constexpr std::uint32_t bucket_of(const KeyHash& h, std::uint32_t bucket_count) {
  return h.g % bucket_count;
}

// Number of displacement pairs for n keys: ceil(n / 5).
constexpr std::uint32_t pair_count_for(std::uint32_t n) { return (n + 4) / 5; }

// Finds the slot index of `key` in `table`, or -1. Key-only comparison.
template <typename T>
constexpr std::int64_t find_slot(const PerfectTable<T>& table, std::uint64_t table_hash_key,
                                 std::string_view key) {
  if (table.pairs.empty() || table.slots.empty()) return -1;
  const KeyHash h = hash_key(table_hash_key, key);
  const Displacement d = table.pairs[bucket_of(h, static_cast<std::uint32_t>(table.pairs.size()))];
  const std::uint32_t s = slot_of(h, d, static_cast<std::uint32_t>(table.slots.size()));
  return table.slots[s].key == key ? std::int64_t{s} : -1;
}

}  // namespace lumaroc::bundle
