/*
 * Answers lookups in the table's two perfect-hash tables, files and pages, with one hash key for
 * both. Each get() decompresses afresh; nothing is cached.
 */
#include "bundle/bundle.h"

#include "bundle/compression.h"

namespace lumaroc::bundle {

const Entry* Bundle::find(std::string_view key) const {
  const std::int64_t slot = find_slot(table_->files, table_->hash_key, key);
  return slot < 0 ? nullptr : &table_->files.slots[static_cast<std::size_t>(slot)];
}

std::optional<std::vector<std::uint8_t>> Bundle::get(std::string_view key) const {
  const Entry* e = find(key);
  if (e == nullptr) return std::nullopt;
  return decompress(e->data, e->size);
}

std::vector<HashSource> Bundle::hashes(std::string_view page_key) const {
  // The table-wide list goes in first, so a page key without a slot still gets those hashes.
  // Duplicates are kept.
  std::vector<HashSource> out(table_->script_hashes.begin(), table_->script_hashes.end());
  const std::int64_t slot = find_slot(table_->pages, table_->hash_key, page_key);
  if (slot >= 0) {
    const auto& page = table_->pages.slots[static_cast<std::size_t>(slot)];
    out.insert(out.end(), page.sources.begin(), page.sources.end());
  }
  return out;
}

}  // namespace lumaroc::bundle
