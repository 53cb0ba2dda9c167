// The peer's side of the reader timings: the same files looked up and read
// through libzim from the archive packed from the same site.
//   zim_read ARCHIVE.zim SITE_DIR
// Built by bench/peer.sh, which installs libzim-dev for the benchmark only.
#include <zim/archive.h>
#include <zim/item.h>

#include "site_files.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zim_read ARCHIVE.zim SITE_DIR\n");
    return 2;
  }
  const auto files = peer::site_files(argv[2]);
  const zim::Archive archive(argv[1]);
  const auto find = [&](const std::string& path) { return archive.hasEntryByPath(path); };
  // The reader hands the web view a buffer of its own, so the bytes are copied.
  const auto read = [&](const std::string& path) {
    const zim::Blob blob = archive.getEntryByPath(path).getItem().getData();
    return std::string(blob.data(), blob.size());
  };
  return peer::run(files, [](const std::string& path) { return path; }, find, read);
}
