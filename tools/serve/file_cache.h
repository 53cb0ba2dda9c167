// Decoded files of the development server, kept so that a file asked for
// again is not decoded again. Bounded by the bytes it holds, least recently
// used first out; safe to use from every server thread at once.
#pragma once

#include <cstddef>
#include <list>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "bundle/bundle.h"
#include "server/content_server.h"

namespace lumaroc::serve {

class FileCache {
 public:
  // A limit of 0 keeps nothing: every read decodes.
  FileCache(const bundle::Bundle& bundle, std::size_t limit_bytes) : bundle_(bundle), limit_(limit_bytes) {}
  FileCache(const FileCache&) = delete;
  FileCache& operator=(const FileCache&) = delete;

  // The decoded file under `key`, or null when it is absent or damaged.
  server::SharedFile read(std::string_view key);
  server::FileReader reader() {
    return [this](std::string_view key) { return read(key); };
  }

  std::size_t limit() const { return limit_; }
  std::size_t held_bytes() const;
  // How many streams have been decoded so far.
  std::size_t decodes() const;

 private:
  struct Item {
    const bundle::Entry* entry;
    server::SharedFile file;
  };

  // The held file of `entry`, now the most recently used, or null. The
  // caller holds `mutex_`.
  server::SharedFile find_held(const bundle::Entry* entry);

  const bundle::Bundle& bundle_;
  const std::size_t limit_;
  mutable std::mutex mutex_;
  std::list<Item> recent_;  // most recently used first
  std::unordered_map<const bundle::Entry*, std::list<Item>::iterator> index_;
  std::size_t held_ = 0;
  std::size_t decodes_ = 0;
};

}  // namespace lumaroc::serve
