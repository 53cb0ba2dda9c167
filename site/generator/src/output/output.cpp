// Writing the generated tree; see output.h.
#include "output/output.h"

#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace lumaroc::site {

// Builds the whole tree in a sibling directory, then swaps it with the target by two renames and
// deletes the old one; every failure up to the first rename returns with the target untouched.
std::string write_tree(const OutputTree& tree, const fs::path& out) {
  const fs::path target = fs::absolute(out).lexically_normal();
  const fs::path fresh = target.parent_path() / (target.filename().string() + ".new");
  const fs::path old = target.parent_path() / (target.filename().string() + ".old");
  std::error_code ec;
  fs::remove_all(fresh, ec);
  fs::remove_all(old, ec);
  for (const auto& [rel, bytes] : tree) {
    // Through u8string the path bytes count as UTF-8 on every platform.
    const fs::path p = fresh / fs::path(std::u8string(rel.begin(), rel.end()));
    fs::create_directories(p.parent_path(), ec);
    if (ec) return "cannot create " + p.parent_path().string() + ": " + ec.message();
    std::ofstream f(p, std::ios::binary);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!f) return "cannot write " + p.string();
  }
  // Without files the loop made no directory, and the rename below would fail.
  if (tree.empty()) fs::create_directories(fresh, ec);
  // A directory cannot be renamed onto a non-empty one, so the target moves aside first.
  if (fs::exists(target)) {
    fs::rename(target, old, ec);
    if (ec) return "cannot move " + target.string() + " aside: " + ec.message();
  }
  fs::rename(fresh, target, ec);
  if (ec) return "cannot move " + fresh.string() + " into place: " + ec.message();
  fs::remove_all(old, ec);
  return {};
}

}  // namespace lumaroc::site
