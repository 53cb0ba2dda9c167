// Read-only access to a packed bundle: find a file by its bundle key and
// decompress it. A Bundle is a view over constant data; every member is a
// pure read and safe to call from any thread at once.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "bundle/table_format.h"

namespace lumaroc::bundle {

class Bundle {
 public:
  explicit Bundle(const Table& table) : table_(&table) {}

  // The whole uncompressed file stored under `key`, or nothing if no entry
  // has exactly this key or its stream does not decompress.
  std::optional<std::vector<std::uint8_t>> get(std::string_view key) const;

  // The entry stored under exactly `key`, without decompressing it.
  const Entry* find(std::string_view key) const;

  // The script hash list followed by the page's own inline-script hashes.
  std::vector<HashSource> hashes(std::string_view page_key) const;

  std::span<const Entry> entries() const { return table_->files.slots; }
  const Table& table() const { return *table_; }

 private:
  const Table* table_;
};

}  // namespace lumaroc::bundle
