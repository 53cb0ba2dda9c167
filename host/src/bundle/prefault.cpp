/*
 * Gathers the memory a key lookup reads as page-aligned ranges, merges them, then faults each in,
 * by one madvise call where the system accepts it and otherwise by reading a byte per page.
 */
#include "bundle/prefault.h"

#include <algorithm>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace lumaroc::bundle {

namespace {

void add(std::vector<PageRange>& out, const void* data, std::size_t bytes, std::size_t page) {
  if (data == nullptr || bytes == 0) return;
  const auto at = reinterpret_cast<std::uintptr_t>(data);
  // With 4096-byte pages, 100 bytes at address 8190 become [4096, 12288): start rounded down, end
  // rounded up.
  out.push_back({at - at % page, (at + bytes + page - 1) / page * page});
}

template <typename T>
void add_table(std::vector<PageRange>& out, const PerfectTable<T>& t, std::size_t page) {
  add(out, t.pairs.data(), t.pairs.size_bytes(), page);
  add(out, t.slots.data(), t.slots.size_bytes(), page);
  // A slot holds only a view of its key, so the key bytes need their own range; this walk itself
  // already reads the slots.
  for (const T& slot : t.slots) add(out, slot.key.data(), slot.key.size(), page);
}

std::size_t page_size() {
#ifdef _WIN32
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwPageSize;
#else
  return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
#endif
}

}  // namespace

std::vector<PageRange> lookup_pages(const Table& table, std::size_t page) {
  std::vector<PageRange> ranges;
  add_table(ranges, table.files, page);
  add_table(ranges, table.pages, page);
  std::sort(ranges.begin(), ranges.end(), [](const PageRange& a, const PageRange& b) { return a.begin < b.begin; });
  std::vector<PageRange> merged;
  for (const PageRange& r : ranges) {
    // Sorted by begin, r can only touch the last merged range; max keeps that range's end when r
    // lies inside it.
    if (!merged.empty() && r.begin <= merged.back().end) {
      merged.back().end = std::max(merged.back().end, r.end);
    } else {
      merged.push_back(r);
    }
  }
  return merged;
}

std::size_t prefault_lookup(const Table& table) {
  const std::size_t page = page_size();
  std::size_t bytes = 0;
  for (const PageRange& r : lookup_pages(table, page)) {
    bytes += r.end - r.begin;
#if defined(MADV_POPULATE_READ)
    // One call maps the whole range; older kernels refuse it (EINVAL) and
    // take the read pass below.
    if (madvise(reinterpret_cast<void*>(r.begin), r.end - r.begin, MADV_POPULATE_READ) == 0) continue;
#endif
    // The volatile read cannot be optimised away, and begin is page-aligned, so each step lands on
    // a new page.
    for (std::uintptr_t p = r.begin; p < r.end; p += page) {
      (void)*reinterpret_cast<const volatile std::uint8_t*>(p);
    }
  }
  return bytes;
}

}  // namespace lumaroc::bundle
