#include "compressor.h"

#include <brotli/encode.h>

#include <cstdlib>
#include <memory>
#include <new>

#include "pack.h"

namespace lumaroc::packer {

namespace {

// Blocks below this size come from the ordinary heap, which already reuses
// them without going back to the kernel.
constexpr std::size_t kKeptBlock = 64 * 1024;
// What one cache may hold back; beyond it blocks are freed as usual.
constexpr std::size_t kCacheLimit = 256u * 1024 * 1024;
// Each block starts with its capacity, in a header that keeps malloc's
// alignment for the bytes after it.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* to_user(void* raw) { return static_cast<unsigned char*>(raw) + kHeader; }
void* to_raw(void* user) { return static_cast<unsigned char*>(user) - kHeader; }
std::size_t& capacity_of(void* raw) { return *static_cast<std::size_t*>(raw); }

void* brotli_alloc(void* opaque, std::size_t size) { return static_cast<BlockCache*>(opaque)->allocate(size); }
void brotli_free(void* opaque, void* block) { static_cast<BlockCache*>(opaque)->release(block); }

struct EncoderDeleter {
  void operator()(BrotliEncoderState* s) const { BrotliEncoderDestroyInstance(s); }
};

}  // namespace

BlockCache::~BlockCache() {
  for (auto& [capacity, raw] : free_) std::free(raw);
}

void* BlockCache::allocate(std::size_t size) {
  if (size >= kKeptBlock) {
    // The smallest kept block that is large enough.
    if (auto it = free_.lower_bound(size); it != free_.end()) {
      void* raw = it->second;
      cached_bytes_ -= it->first;
      free_.erase(it);
      return to_user(raw);
    }
  }
  void* raw = std::malloc(size + kHeader);
  if (raw == nullptr) return nullptr;
  capacity_of(raw) = size;
  return to_user(raw);
}

void BlockCache::release(void* block) {
  if (block == nullptr) return;
  void* raw = to_raw(block);
  const std::size_t capacity = capacity_of(raw);
  if (capacity < kKeptBlock || cached_bytes_ + capacity > kCacheLimit) {
    std::free(raw);
    return;
  }
  free_.emplace(capacity, raw);
  cached_bytes_ += capacity;
}

std::vector<std::uint8_t> Compressor::compress(const std::vector<std::uint8_t>& bytes) {
  constexpr int kWindow = 22;
  const std::size_t max_size = BrotliEncoderMaxCompressedSize(bytes.size());
  if (scratch_.size() < max_size + 16) scratch_.resize(max_size + 16);
  std::size_t size = max_size + 16;

  // The one-shot call's own steps, with an encoder that allocates from the
  // cache. Its special cases (empty input, quality 10's direct path, output
  // that would not fit) are left to the one-shot call itself.
  bool done = false;
  if (!bytes.empty() && quality_ != 10) {
    std::unique_ptr<BrotliEncoderState, EncoderDeleter> s(
        BrotliEncoderCreateInstance(brotli_alloc, brotli_free, &blocks_));
    if (!s) throw std::bad_alloc();
    BrotliEncoderSetParameter(s.get(), BROTLI_PARAM_QUALITY, static_cast<std::uint32_t>(quality_));
    BrotliEncoderSetParameter(s.get(), BROTLI_PARAM_LGWIN, kWindow);
    BrotliEncoderSetParameter(s.get(), BROTLI_PARAM_MODE, BROTLI_MODE_GENERIC);
    BrotliEncoderSetParameter(s.get(), BROTLI_PARAM_SIZE_HINT, static_cast<std::uint32_t>(bytes.size()));
    std::size_t available_in = bytes.size();
    const std::uint8_t* next_in = bytes.data();
    std::size_t available_out = size;
    std::uint8_t* next_out = scratch_.data();
    std::size_t total_out = 0;
    const bool ok = BrotliEncoderCompressStream(s.get(), BROTLI_OPERATION_FINISH, &available_in, &next_in,
                                                &available_out, &next_out, &total_out) &&
                    BrotliEncoderIsFinished(s.get());
    if (ok && total_out <= max_size) {
      size = total_out;
      done = true;
    }
  }
  if (!done && !BrotliEncoderCompress(quality_, kWindow, BROTLI_MODE_GENERIC, bytes.size(), bytes.data(), &size,
                                      scratch_.data()))
    throw PackError("brotli compression failed");
  return {scratch_.begin(), scratch_.begin() + static_cast<std::ptrdiff_t>(size)};
}

}  // namespace lumaroc::packer
