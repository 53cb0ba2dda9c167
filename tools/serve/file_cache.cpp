/*
 * Looks a key up in the bundle, then serves its decoded bytes from memory or decompresses them. A
 * list ordered by use and an index into it change together under one mutex, along with the byte
 * total.
 */
#include "file_cache.h"

#include <memory>

#include "bundle/compression.h"

namespace lumaroc::serve {

server::SharedFile FileCache::read(std::string_view key) {
  const bundle::Entry* entry = bundle_.find(key);
  if (entry == nullptr) return nullptr;
  {
    const std::lock_guard lock(mutex_);
    if (auto held = find_held(entry)) return held;
    ++decodes_;
  }
  // Decoded outside the lock, so that other threads are not held up by it.
  auto bytes = bundle::decompress(entry->data, entry->size);
  if (!bytes) return nullptr;
  auto file = std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes));
  const std::size_t size = file->size();
  // Too big to ever fit: handed out without evicting anything.
  if (size > limit_) return file;

  const std::lock_guard lock(mutex_);
  // Another thread may have decoded it meanwhile: keep one copy.
  if (auto held = find_held(entry)) return held;
  // With limit 10, held 8 and size 4, dropping a 3-byte tail leaves 5 + 4 = 9. An emptied list
  // means held_ is 0, which ends the loop.
  while (held_ + size > limit_) {
    held_ -= recent_.back().file->size();
    index_.erase(recent_.back().entry);
    recent_.pop_back();
  }
  recent_.push_front({entry, file});
  index_.emplace(entry, recent_.begin());
  held_ += size;
  return file;
}

server::SharedFile FileCache::find_held(const bundle::Entry* entry) {
  const auto it = index_.find(entry);
  if (it == index_.end()) return nullptr;
  // Splicing keeps iterators valid, so the index needs no update.
  recent_.splice(recent_.begin(), recent_, it->second);
  return it->second->file;
}

std::size_t FileCache::held_bytes() const {
  const std::lock_guard lock(mutex_);
  return held_;
}

std::size_t FileCache::decodes() const {
  const std::lock_guard lock(mutex_);
  return decodes_;
}

}  // namespace lumaroc::serve
