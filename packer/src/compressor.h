// Brotli compression of many files in a row. The encoder's working memory
// (hash tables and ring buffer, several MiB at the bundle's quality) is kept
// between files instead of being freed and faulted in again for each one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace lumaroc::packer {

// Large blocks handed back by the encoder wait here for its next request.
// Not thread-safe: one per thread.
class BlockCache {
 public:
  BlockCache() = default;
  BlockCache(const BlockCache&) = delete;
  BlockCache& operator=(const BlockCache&) = delete;
  ~BlockCache();

  void* allocate(std::size_t size);
  void release(void* block);

  std::size_t cached_bytes() const { return cached_bytes_; }

 private:
  std::multimap<std::size_t, void*> free_;  // capacity -> block
  std::size_t cached_bytes_ = 0;
};

// Streams as BrotliEncoderCompress gives them (same parameters, same bytes):
// 22-bit window, generic mode. Not thread-safe: one per thread.
class Compressor {
 public:
  explicit Compressor(int quality) : quality_(quality) {}

  std::vector<std::uint8_t> compress(const std::vector<std::uint8_t>& bytes);

 private:
  int quality_;
  BlockCache blocks_;
  std::vector<std::uint8_t> scratch_;
};

}  // namespace lumaroc::packer
