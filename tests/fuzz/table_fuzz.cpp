// Fuzzes the bundle reader over damaged tables: the input rewrites
// displacement pairs, stream bytes and recorded sizes of the fixture table.
#include <cstdint>
#include <cstring>
#include <vector>

#include "bundle/bundle.h"
#include "bundle/packed_tables.h"

using namespace lumaroc::bundle;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Table& original = fixture_table();
  std::vector<Displacement> pairs(original.files.pairs.begin(), original.files.pairs.end());
  std::vector<Entry> slots(original.files.slots.begin(), original.files.slots.end());
  std::vector<std::uint8_t> stream(data, data + size);
  if (size >= 12) {
    // First 12 bytes: which pair and which entry to damage, and how.
    std::uint32_t words[3];
    std::memcpy(words, data, sizeof words);
    pairs[words[0] % pairs.size()] = {words[1], words[2]};
    Entry& victim = slots[words[0] % slots.size()];
    victim.data = std::span<const std::uint8_t>(stream).subspan(12);
    victim.size = words[1] % (1u << 20);
  }
  Table table = original;
  table.files = {pairs, slots};
  const Bundle bundle(table);
  for (const Entry& e : original.files.slots) (void)bundle.get(e.key);
  return 0;
}
