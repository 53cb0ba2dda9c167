// The generated tree in memory, and writing it as a whole into place.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace lumaroc::site {

// Files by path below the output root ("zh/index.html"), UTF-8.
using OutputTree = std::map<std::string, std::string>;

// Writes the tree into a fresh directory beside `out` and swaps it in, so
// no stale file survives and a failed write leaves the old tree. Returns
// an error message, or empty on success.
std::string write_tree(const OutputTree& tree, const std::filesystem::path& out);

}  // namespace lumaroc::site
