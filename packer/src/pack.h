// Packing a content directory into a bundle table: walk, key, compress,
// hash the scripts and lay the keys out in a perfect-hash table.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bundle/table_format.h"

namespace lumaroc::packer {

// Bad input: the message names the file and what is wrong with it.
struct PackError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct SourceFile {
  std::string key;
  std::vector<std::uint8_t> bytes;
};

struct PackedFile {
  std::string key;
  std::vector<std::uint8_t> stream;
  std::uint32_t size = 0;
};

// A packed bundle that owns its data; `table()` views it like the compiled one.
class PackedBundle {
 public:
  PackedBundle(std::uint64_t hash_key, std::vector<bundle::Displacement> pairs,
               std::vector<PackedFile> slots, std::vector<std::string> script_hashes);
  PackedBundle(const PackedBundle&) = delete;
  PackedBundle& operator=(const PackedBundle&) = delete;
  // Moving the vectors moves their heap buffers, so the views stay valid.
  PackedBundle(PackedBundle&&) = default;

  const bundle::Table& table() const { return table_; }
  const std::vector<PackedFile>& slots() const { return slots_; }
  const std::vector<bundle::Displacement>& pairs() const { return pairs_; }
  const std::vector<std::string>& script_hashes() const { return script_hashes_; }
  std::uint64_t hash_key() const { return table_.hash_key; }

 private:
  std::vector<bundle::Displacement> pairs_;
  std::vector<PackedFile> slots_;
  std::vector<std::string> script_hashes_;
  std::vector<bundle::Entry> entries_;
  std::vector<bundle::HashSource> hash_sources_;
  bundle::Table table_{};
};

// Every regular file below `root` with its bundle key, sorted by key.
// Throws PackError for unreadable files, names that are not UTF-8 and
// names that no request could ever be turned into.
std::vector<SourceFile> collect(const std::filesystem::path& root);

// Brotli quality of the shipped bundle. A development preview may pack with
// a lower one: the decompressed answers are the same.
inline constexpr int kBundleQuality = 9;

// Brotli, 22-bit window, generic mode.
std::vector<std::uint8_t> compress(const std::vector<std::uint8_t>& bytes, int quality = kBundleQuality);

// "'sha256-<base64>'" over the bytes with every CR LF turned into LF.
std::string script_hash(const std::vector<std::uint8_t>& bytes);

// True for keys sorted segment by segment as byte strings.
bool segment_less(const std::string& a, const std::string& b);

// The hash key and displacement pairs that give every key a slot of its
// own; `slot_of_key[i]` is the slot of keys[i]. Deterministic: the hash key
// is derived from `seed`, and retries derive further keys from it.
struct Layout {
  std::uint64_t hash_key = 0;
  std::vector<bundle::Displacement> pairs;
  std::vector<std::uint32_t> slot_of_key;
};
Layout lay_out(const std::vector<std::string>& keys, const std::vector<std::uint8_t>& seed);

PackedBundle pack(std::vector<SourceFile> files, int quality = kBundleQuality);
PackedBundle pack_directory(const std::filesystem::path& root, int quality = kBundleQuality);

}  // namespace lumaroc::packer
