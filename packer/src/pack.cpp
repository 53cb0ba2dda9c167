/*
 * Turns a directory, or a list of files in memory, into a table of Brotli streams that is looked
 * up by a perfect hash: n keys fill exactly n slots. pack_directory() collects and sorts the
 * files, and pack() then hashes the scripts, searches for a layout, moves the keys into their
 * slots and compresses the contents on several threads. The Layout links the later steps, since
 * its slot_of_key maps a file's index to its slot. The layout search is seeded from the files
 * themselves, so equal input gives an equal table. Problems with the input are thrown as
 * PackError.
 */
#include "pack.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <thread>
#include <fstream>
#include <optional>
#include <system_error>

#include "compressor.h"
#include "threads.h"
#include "server/percent_decode.h"

namespace lumaroc::packer {

namespace fs = std::filesystem;

namespace {

// A request is cut at "?" and "#", and "\" splits segments, so a name holding
// one of them can never be looked up.
void check_reachable(const std::string& key, const fs::path& file) {
  // With the name "a?b.js" a request would be cut to "a", so packing stops here instead of storing
  // an entry that cannot be found.
  for (char c : key) {
    if (c == '?' || c == '#' || c == '\\')
      throw PackError(file.string() + ": file name contains '" + std::string(1, c) +
                      "', which no request can reach");
  }
  // Only names the server's decoding can produce are reachable.
  if (server::to_valid_utf8(key) != key) throw PackError(file.string() + ": file name is not valid UTF-8");
}

// Reads the whole file; `size_hint` only sets the initial reservation, so a wrong one costs memory
// or time but never bytes.
std::vector<std::uint8_t> read_file(const fs::path& file, std::uintmax_t size_hint) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw PackError(file.string() + ": cannot read file");
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(size_hint));
  // In blocks: the file may have grown or shrunk since it was listed.
  char block[64 * 1024];
  // The last, short block makes read() fail yet still has a count. A file of 100000 bytes gives
  // 65536, then 34464 with the stream failed, then a count of 0 that ends the loop.
  while (in.read(block, sizeof block) || in.gcount() > 0)
    bytes.insert(bytes.end(), block, block + in.gcount());
  // Reaching the end sets only eof and fail; bad means a real read error, which would otherwise
  // pass as a shorter file.
  if (in.bad()) throw PackError(file.string() + ": read error");
  return bytes;
}

using Digest = std::array<std::uint8_t, 32>;

Digest sha256(const std::vector<std::uint8_t>& bytes) {
  Digest d{};
  SHA256(bytes.data(), bytes.size(), d.data());
  return d;
}

// Tries to place all keys under one hash key, by hash and displace: keys are grouped into buckets,
// and each bucket gets a pair {d1, d2} that sends its members to free slots. On success
// slot_of_key is a permutation of 0 to n - 1. Returns nullopt once some bucket fits under none of
// its n * n pairs. Two equal keys always end so, as they share a bucket and a slot under every
// pair.
std::optional<Layout> try_layout(std::uint64_t hash_key, const std::vector<std::string>& keys) {
  const auto n = static_cast<std::uint32_t>(keys.size());
  Layout layout;
  layout.hash_key = hash_key;
  if (n == 0) return layout;
  const std::uint32_t bucket_count = bundle::pair_count_for(n);
  std::vector<bundle::KeyHash> hashes;
  hashes.reserve(n);
  std::vector<std::vector<std::uint32_t>> buckets(bucket_count);
  for (std::uint32_t i = 0; i < n; ++i) {
    hashes.push_back(bundle::hash_key(hash_key, keys[i]));
    buckets[bundle::bucket_of(hashes.back(), bucket_count)].push_back(i);
  }
  std::vector<std::uint32_t> order(bucket_count);
  for (std::uint32_t b = 0; b < bucket_count; ++b) order[b] = b;
  // Largest buckets first, while many slots are free, since all their members must fit under one
  // pair. The stable sort keeps equal sizes in index order, so the result is reproducible.
  std::stable_sort(order.begin(), order.end(),
                   [&](auto a, auto b) { return buckets[a].size() > buckets[b].size(); });

  layout.pairs.assign(bucket_count, {0, 0});
  layout.slot_of_key.assign(n, 0);
  std::vector<bool> taken(n, false);
  std::vector<std::uint32_t> tried;
  for (std::uint32_t b : order) {
    const auto& members = buckets[b];
    // Buckets are sorted by size, so only empty ones follow; they keep the pair {0, 0}.
    if (members.empty()) continue;
    bool placed = false;
    for (std::uint32_t d1 = 0; d1 < n && !placed; ++d1) {
      for (std::uint32_t d2 = 0; d2 < n && !placed; ++d2) {
        tried.clear();
        bool ok = true;
        for (std::uint32_t k : members) {
          const std::uint32_t s = bundle::slot_of(hashes[k], {d1, d2}, n);
          // A slot may be held by an earlier bucket, or by an earlier member of this same bucket,
          // which `taken` does not show yet.
          if (taken[s] || std::find(tried.begin(), tried.end(), s) != tried.end()) { ok = false; break; }
          tried.push_back(s);
        }
        if (!ok) continue;
        // Slots are claimed only after every member fits, so a rejected pair leaves nothing to
        // undo. tried[m] is the slot of members[m].
        for (std::size_t m = 0; m < members.size(); ++m) {
          taken[tried[m]] = true;
          layout.slot_of_key[members[m]] = tried[m];
        }
        layout.pairs[b] = {d1, d2};
        placed = true;
      }
    }
    if (!placed) return std::nullopt;
  }
  return layout;
}

}  // namespace

// Compares paths segment by segment, so a directory's files stay together: "/a/b.js" comes before
// "/a-b.js" because "a" is a prefix of "a-b.js". Plain string order would reverse them, as '-'
// sorts below '/'.
bool segment_less(const std::string& a, const std::string& b) {
  auto split = [](const std::string& s) {
    std::vector<std::string_view> parts;
    std::string_view v(s);
    std::size_t start = 0;
    // Runs one step past the end so that the last segment is pushed too. The leading slash gives
    // an empty first segment: "/a/b" splits into "", "a", "b".
    for (std::size_t i = 0; i <= v.size(); ++i) {
      if (i == v.size() || v[i] == '/') { parts.push_back(v.substr(start, i - start)); start = i + 1; }
    }
    return parts;
  };
  const auto pa = split(a), pb = split(b);
  return std::lexicographical_compare(pa.begin(), pa.end(), pb.begin(), pb.end(),
                                      [](std::string_view x, std::string_view y) {
                                        return std::lexicographical_compare(
                                            x.begin(), x.end(), y.begin(), y.end(), [](char l, char r) {
                                              // char may be signed; without the casts, UTF-8 bytes
                                              // from 0x80 up could sort before ASCII.
                                              return static_cast<unsigned char>(l) < static_cast<unsigned char>(r);
                                            });
                                      });
}

std::vector<SourceFile> collect(const fs::path& root) {
  std::error_code ec;
  if (!fs::is_directory(root, ec)) throw PackError(root.string() + ": not a directory");
  std::vector<SourceFile> files;
  fs::recursive_directory_iterator it(root, fs::directory_options::none, ec), end;
  if (ec) throw PackError(root.string() + ": " + ec.message());
  for (; it != end; it.increment(ec)) {
    if (ec) throw PackError(root.string() + ": " + ec.message());
    // is_regular_file() follows links, so links have to be ruled out first.
    if (it->is_symlink() || !it->is_regular_file()) continue;
    const fs::path rel = it->path().lexically_relative(root);
    std::string key;
    // Joined by hand with '/', whatever the platform's separator: docs and a.js give "/docs/a.js".
    // A native backslash would be refused by check_reachable().
    for (const auto& part : rel) {
      key += '/';
      key += part.string();
    }
    check_reachable(key, it->path());
    std::error_code size_ec;
    const std::uintmax_t size = it->file_size(size_ec);
    // On failure file_size() returns the largest possible value, which must not reach reserve(),
    // hence the 0.
    files.push_back({std::move(key), read_file(it->path(), size_ec ? 0 : size)});
  }
  // Directory order is unspecified; sorting makes the layout seed, and with it the table,
  // independent of it.
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
  return files;
}

// For a single buffer. The encoder's memory goes with the temporary Compressor, so compress_into()
// keeps one per thread instead.
std::vector<std::uint8_t> compress(const std::vector<std::uint8_t>& bytes, int quality) {
  return Compressor(quality).compress(bytes);
}

// Gives a script's hash in the form of a Content-Security-Policy source, quotes included.
std::string script_hash(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::uint8_t> lf;
  lf.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Drops the CR of a CRLF pair, so both line endings give the same hash: "a\r\nb" is hashed as
    // "a\nb". A lone CR stays.
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    lf.push_back(bytes[i]);
  }
  const Digest d = sha256(lf);
  // 32 bytes make 44 base64 characters; the extra one is for the terminator EVP_EncodeBlock
  // writes.
  unsigned char b64[4 * ((32 + 2) / 3) + 1];
  EVP_EncodeBlock(b64, d.data(), static_cast<int>(d.size()));
  return "'sha256-" + std::string(reinterpret_cast<char*>(b64)) + "'";
}

// Repeats try_layout() with a new hash key until one works. The keys derive from `seed` alone,
// with no random source, so the search runs the same way each time.
Layout lay_out(const std::vector<std::string>& keys, const std::vector<std::uint8_t>& seed) {
  Digest d = sha256(seed);
  // The hash key is the digest's first eight bytes, read little-endian.
  for (std::uint32_t attempt = 0;; ++attempt) {
    if (auto layout = try_layout(bundle::detail::load_le(d.data(), 8), keys)) return *layout;
    // Gives up after 1001 hash keys (attempts 0 to 1000). Without a limit, duplicate keys would
    // loop forever.
    if (attempt == 1000) throw PackError("no perfect-hash layout found (duplicate keys?)");
    // The next digest is taken over the current one plus the attempt's low byte, so each hash key
    // follows from the one before.
    std::vector<std::uint8_t> next(d.begin(), d.end());
    next.push_back(static_cast<std::uint8_t>(attempt));
    d = sha256(next);
  }
}

PackedBundle::PackedBundle(std::uint64_t hash_key, std::vector<bundle::Displacement> pairs,
                           std::vector<PackedFile> slots, std::vector<std::string> script_hashes)
    : pairs_(std::move(pairs)), slots_(std::move(slots)), script_hashes_(std::move(script_hashes)) {
  // Reads the members, not the parameters, which the initializer list has already moved from. Both
  // lists must be full before table_ is set from them.
  for (const auto& f : slots_) entries_.push_back({f.key, f.stream, f.size});
  for (const auto& h : script_hashes_) hash_sources_.push_back({bundle::HashKind::script, h});
  table_ = {hash_key, {pairs_, entries_}, hash_sources_, {}};
}

namespace {

// The seed covers every key and byte, so the same directory always gives
// the same table.
std::vector<std::uint8_t> layout_seed(const std::vector<SourceFile>& files) {
  std::vector<std::uint8_t> seed;
  for (const auto& f : files) {
    // The zero byte marks where the key ends and the digest has a fixed length, so a file's share
    // is its key plus 33 bytes: 38 for "/a.js".
    seed.insert(seed.end(), f.key.begin(), f.key.end());
    seed.push_back(0);
    const Digest d = sha256(f.bytes);
    seed.insert(seed.end(), d.begin(), d.end());
  }
  return seed;
}

std::vector<std::string> keys_of(const std::vector<SourceFile>& files) {
  std::vector<std::string> keys;
  for (const auto& f : files) keys.push_back(f.key);
  return keys;
}

// The hashes of the ".js" files, in segment order of their keys.
std::vector<std::string> script_hashes(const std::vector<SourceFile>& files) {
  // Pointers, so that sorting copies no contents and leaves the order of `files` alone, which
  // Layout indexes rely on.
  std::vector<const SourceFile*> js;
  for (const auto& f : files)
    if (f.key.size() >= 3 && f.key.compare(f.key.size() - 3, 3, ".js") == 0) js.push_back(&f);
  std::sort(js.begin(), js.end(), [](auto* a, auto* b) { return segment_less(a->key, b->key); });
  std::vector<std::string> scripts;
  for (auto* f : js) scripts.push_back(script_hash(f->bytes));
  return scripts;
}

// Each file's key and size in its slot; the keys move out of `files`.
std::vector<PackedFile> place(std::vector<SourceFile>& files, const Layout& layout) {
  std::vector<PackedFile> slots(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    // The slot stores the size in 32 bits. Checked before the key is moved out, as the message
    // needs it.
    if (files[i].bytes.size() > UINT32_MAX) throw PackError(files[i].key + ": file too large");
    auto& slot = slots[layout.slot_of_key[i]];
    slot.key = std::move(files[i].key);
    slot.size = static_cast<std::uint32_t>(files[i].bytes.size());
  }
  return slots;
}

// Each file compresses on its own, so the work is shared out over the
// cores; the result does not depend on which thread did what. Largest
// first, so that no core is left with one big file at the end.
void compress_into(std::vector<PackedFile>& slots, const std::vector<SourceFile>& files, const Layout& layout,
                   int quality) {
  std::vector<std::size_t> order(files.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](auto a, auto b) { return files[a].bytes.size() > files[b].bytes.size(); });
  // Hands out positions in `order`; fetch_add gives each to one thread only. As slot_of_key is a
  // permutation, no two threads write the same slot, and no lock is needed.
  std::atomic<std::size_t> next{0};
  run_on_threads(std::max(1u, std::thread::hardware_concurrency()), [&] {
    // A Compressor is not thread-safe, so each thread has its own and reuses its memory from file
    // to file.
    Compressor compressor(quality);
    for (std::size_t n; (n = next.fetch_add(1)) < order.size();) {
      const std::size_t i = order[n];
      try {
        slots[layout.slot_of_key[i]].stream = compressor.compress(files[i].bytes);
      } catch (...) {
        next = order.size();  // the other threads stop at their next file
        throw;
      }
    }
  });
}

}  // namespace

PackedBundle pack(std::vector<SourceFile> files, int quality) {
  // Script hashes, keys and seed all read the files' keys, so they must come before place(), which
  // moves the keys out. compress_into() needs only the bytes and the unchanged order.
  std::vector<std::string> scripts = script_hashes(files);
  const Layout layout = lay_out(keys_of(files), layout_seed(files));
  std::vector<PackedFile> slots = place(files, layout);
  compress_into(slots, files, layout, quality);
  return PackedBundle(layout.hash_key, layout.pairs, std::move(slots), std::move(scripts));
}

PackedBundle pack_directory(const fs::path& root, int quality) { return pack(collect(root), quality); }

}  // namespace lumaroc::packer
