// Touching the lookup structures of a table once, so that the first lookup
// in a process does not wait on page faults in a large executable: the
// displacement pairs, the slots and the key bytes (not the streams, which
// are read one file at a time and would cost their whole size in memory).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "bundle/table_format.h"

namespace lumaroc::bundle {

// A page-aligned range of the table's memory, [begin, end).
struct PageRange {
  std::uintptr_t begin;
  std::uintptr_t end;
  friend bool operator==(const PageRange&, const PageRange&) = default;
};

// The pages a lookup in `table` may read, sorted and merged (adjacent or
// overlapping ranges become one), with pages of `page_size` bytes.
std::vector<PageRange> lookup_pages(const Table& table, std::size_t page_size);

// Reads the pages of lookup_pages() in. A pure read of constant data: safe
// from any thread, concurrently with lookups. Returns the bytes covered.
std::size_t prefault_lookup(const Table& table);

}  // namespace lumaroc::bundle
