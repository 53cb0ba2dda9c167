// The site files both readers are timed on, and the small clock both use,
// so the two programs pick the same keys and measure the same way.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace peer {

struct SiteFile {
  std::string path;  // below the site root, "/"-separated, no leading "/"
  std::uintmax_t size;
};

inline std::vector<SiteFile> site_files(const std::filesystem::path& root) {
  std::vector<SiteFile> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    if (!e.is_regular_file() || e.is_symlink()) continue;
    files.push_back({e.path().lexically_relative(root).generic_string(), e.file_size()});
  }
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
  return files;
}

inline const SiteFile& longest_path(const std::vector<SiteFile>& files) {
  return *std::max_element(files.begin(), files.end(),
                           [](const auto& a, const auto& b) { return a.path.size() < b.path.size(); });
}

inline const SiteFile& largest_file(const std::vector<SiteFile>& files) {
  return *std::max_element(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.size < b.size; });
}

using Clock = std::chrono::steady_clock;

inline double micros_since(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// One figure per line: "NAME VALUE", read by bench/peer.py.
inline void report(const char* name, double value) { std::printf("%s %.4f\n", name, value); }

// Times, in the order both programs share: the cold lookup of the longest
// key, warm lookups of it, the largest file's first and repeated reads, and
// one read of every file. `key_of(path)` makes a reader's key (outside the
// timings); `find(key)` looks it up; `read(key)` returns the file's bytes as
// a std::string.
template <class KeyOf, class Find, class Read>
int run(const std::vector<SiteFile>& files, KeyOf key_of, Find find, Read read) {
  const SiteFile& longest = longest_path(files);
  const SiteFile& largest = largest_file(files);
  const std::string longest_key = key_of(longest.path);
  const std::string largest_key = key_of(largest.path);
  std::vector<std::string> keys;
  for (const auto& f : files) keys.push_back(key_of(f.path));

  auto start = Clock::now();
  bool found = find(longest_key);
  report("lookup_cold_us", micros_since(start));
  constexpr int kLookups = 200000;
  start = Clock::now();
  for (int i = 0; i < kLookups; ++i) found &= find(longest_key);
  report("lookup_warm_us", micros_since(start) / kLookups);

  start = Clock::now();
  std::size_t bytes = read(largest_key).size();
  report("largest_first_us", micros_since(start));
  constexpr int kRepeats = 50;
  start = Clock::now();
  for (int i = 0; i < kRepeats; ++i) bytes += read(largest_key).size();
  report("largest_repeat_us", micros_since(start) / kRepeats);

  start = Clock::now();
  std::uintmax_t total = 0;
  for (const auto& k : keys) total += read(k).size();
  report("every_file_us", micros_since(start));

  report("every_file_bytes", static_cast<double>(total));

  // The peer's copy of the site differs in the alias pages only, so sizes
  // are checked on the largest file, presence on every one.
  for (const auto& k : keys) found &= find(k);
  if (!found || bytes != largest.size * (kRepeats + 1)) {
    std::fprintf(stderr, "a file was missing or the largest had the wrong size\n");
    return 1;
  }
  return 0;
}

}  // namespace peer
