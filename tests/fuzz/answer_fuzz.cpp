// Fuzzes the content server with arbitrary request addresses.
#include <cstdint>
#include <string>

#include "bundle/bundle.h"
#include "bundle/packed_tables.h"
#include "server/content_server.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const lumaroc::bundle::Bundle bundle(lumaroc::bundle::fixture_table());
  const std::string raw(reinterpret_cast<const char*>(data), size);
  // Half the inputs in the private origin, so paths get past the prefix.
  const std::string address = (size % 2) ? "lumaroc://localhost/" + raw : raw;
  const auto a = lumaroc::server::answer(bundle, address);
  if (a.status != 200 || a.headers.size() != 2) __builtin_trap();
  return 0;
}
