// Our side of the reader timings: the compiled bundle's lookup and read, as
// the content server uses them, on the same files as bench/peer/zim_read.cpp.
// The reader reads the lookup tables in at start (on a thread of its own);
// this program takes that step, on a thread too, before any clock.
//   lumaroc-peer-read SITE_DIR
#include <thread>

#include "bundle/bundle.h"
#include "bundle/packed_tables.h"
#include "bundle/prefault.h"
#include "site_files.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: lumaroc-peer-read SITE_DIR\n");
    return 2;
  }
  const auto files = peer::site_files(argv[1]);
  const lumaroc::bundle::Bundle bundle(lumaroc::bundle::compiled_table());
  std::thread([&] { lumaroc::bundle::prefault_lookup(bundle.table()); }).join();
  const auto find = [&](const std::string& key) { return bundle.find(key) != nullptr; };
  const auto read = [&](const std::string& key) {
    auto bytes = bundle.get(key);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
  };
  // What the archive amounts to: streams, keys, their lengths, the pairs.
  std::size_t archive = 0;
  for (const auto& e : bundle.entries()) archive += e.data.size() + e.key.size() + 3 * sizeof(std::uint32_t);
  archive += bundle.table().files.pairs.size() * sizeof(lumaroc::bundle::Displacement);
  peer::report("archive_bytes", static_cast<double>(archive));
  return peer::run(files, [](const std::string& path) { return "/" + path; }, find, read);
}
