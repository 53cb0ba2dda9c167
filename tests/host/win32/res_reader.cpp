// .res files: a sequence of entries, each a header (data size, header size,
// type, name, data version, memory flags, language, version,
// characteristics) and its data, both aligned to 4 bytes. The version
// record is a tree of blocks (length, value length, type, key, value,
// children), each aligned to 4 bytes.
#include "res_reader.h"

#include <cstring>

namespace lumaroc::winres {
namespace {

// Turns the bytes of a .res file, and of three kinds of resource data, into plain structures.
// Cursor is the bounds-checked little-endian reader that read_res, read_block and read_icon_group
// step through their input with. read_version_info first has read_block build the whole tree of
// blocks, then picks the fixed values, strings and translations out of it. Block values are views
// into the caller's bytes, while the returned structures hold copies. A failed check gives
// nullopt, not a partial result.
class Cursor {
 public:
  explicit Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  // seek and align4 may leave the position past the end, so that is tested first; otherwise the
  // unsigned subtraction would wrap to a huge number and let the read through.
  bool has(std::size_t n) const { return pos_ <= bytes_.size() && bytes_.size() - pos_ >= n; }
  std::size_t pos() const { return pos_; }
  void seek(std::size_t pos) { pos_ = pos; }
  // Rounds up to a multiple of 4 counted from the start of the span, not of the current record: 6
  // becomes 8, 8 stays 8.
  void align4() { pos_ = (pos_ + 3) & ~std::size_t{3}; }

  std::optional<std::uint16_t> u16() {
    if (!has(2)) return std::nullopt;
    const std::uint16_t v = static_cast<std::uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
  }
  std::optional<std::uint32_t> u32() {
    const auto lo = u16();
    const auto hi = u16();
    if (!lo || !hi) return std::nullopt;
    return static_cast<std::uint32_t>(*lo) | (static_cast<std::uint32_t>(*hi) << 16);
  }
  // A NUL-terminated UTF-16 text, as UTF-8.
  std::optional<std::string> text() {
    std::u16string units;
    for (;;) {
      const auto unit = u16();
      if (!unit) return std::nullopt;
      if (*unit == 0) break;
      units.push_back(static_cast<char16_t>(*unit));
    }
    return utf8(units);
  }
  // A type or name: 0xFFFF and a number, or a text.
  std::optional<Id> id() {
    if (!has(2)) return std::nullopt;
    // The marker is looked at without moving on, since a text has to be read from its first unit.
    // The bytes FF FF 0E 00 give the number 14.
    if (bytes_[pos_] == 0xFF && bytes_[pos_ + 1] == 0xFF) {
      pos_ += 2;
      const auto number = u16();
      if (!number) return std::nullopt;
      return Id{*number};
    }
    auto name = text();
    if (!name) return std::nullopt;
    return Id{std::move(*name)};
  }

  static std::string utf8(const std::u16string& units) {
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
      std::uint32_t c = units[i];
      if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
        // A surrogate pair becomes one code point: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200
        // = 0x1F600, written below as F0 9F 98 80.
        c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
        ++i;
      }
      if (c < 0x80) {
        out.push_back(static_cast<char>(c));
      } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
      } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
      } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
      }
    }
    return out;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

// One block of the version record.
struct Block {
  std::string key;
  std::uint16_t type = 0;  // 1: text value
  std::uint16_t value_length = 0;
  std::span<const std::uint8_t> value;  // from the aligned value start to the first child
  std::vector<Block> children;
};

// Reads the block at `start` and, by recursion, its children. `end` receives the offset just past
// the block, before padding, from which the caller finds the next sibling. Offsets count from the
// start of `data` at each depth.
std::optional<Block> read_block(std::span<const std::uint8_t> data, std::size_t start, std::size_t& end) {
  Cursor c(data);
  c.seek(start);
  const auto length = c.u16();
  const auto value_length = c.u16();
  const auto type = c.u16();
  // The length includes the 6 bytes just read, so a smaller one is refused. This also puts
  // child_end beyond child, which the loop below needs to finish.
  if (!length || !value_length || !type || *length < 6 || start + *length > data.size()) return std::nullopt;
  end = start + *length;
  auto key = c.text();
  if (!key) return std::nullopt;
  c.align4();
  Block block;
  block.key = std::move(*key);
  block.type = *type;
  block.value_length = *value_length;
  const std::size_t value_bytes = *type == 1 ? std::size_t{*value_length} * 2 : *value_length;
  // Alignment after the key can pass the end of a block without a value: if key and block both end
  // at 38, the cursor moves to 40 and is pulled back to 38, giving an empty value.
  const std::size_t value_start = std::min(c.pos(), end);
  const std::size_t value_end = std::min(value_start + value_bytes, end);
  block.value = data.subspan(value_start, value_end - value_start);
  std::size_t child = (value_end + 3) & ~std::size_t{3};
  // Fewer than 6 bytes cannot hold a block's header and count as padding. first(end) confines a
  // child to its parent but keeps the offsets; a subspan starting at the child would shift the
  // origin of the alignment.
  while (child + 6 <= end) {
    std::size_t child_end = 0;
    auto sub = read_block(data.first(end), child, child_end);
    if (!sub) return std::nullopt;
    block.children.push_back(std::move(*sub));
    child = (child_end + 3) & ~std::size_t{3};
  }
  return block;
}

// Has no bounds check: the caller ensures that at + 4 lies within v.
std::uint32_t le32(std::span<const std::uint8_t> v, std::size_t at) {
  std::uint32_t x = 0;
  std::memcpy(&x, v.data() + at, 4);
  return x;  // the test machines are little-endian, as the format is
}

}  // namespace

std::optional<std::vector<Resource>> read_res(std::span<const std::uint8_t> bytes) {
  std::vector<Resource> out;
  Cursor c(bytes);
  bool first = true;
  while (c.has(1)) {
    const std::size_t start = c.pos();
    const auto data_size = c.u32();
    const auto header_size = c.u32();
    // 32 is the size of a header whose type and name are both numbers. The two sizes are already
    // read, hence the 8 taken off, which the minimum keeps from wrapping.
    if (!data_size || !header_size || *header_size < 32 || !c.has(*header_size - 8)) return std::nullopt;
    auto type = c.id();
    auto name = c.id();
    if (!type || !name) return std::nullopt;
    c.align4();
    const auto data_version = c.u32();
    const auto memory_flags = c.u16();
    const auto language = c.u16();
    if (!data_version || !memory_flags || !language) return std::nullopt;
    const std::size_t data_start = start + *header_size;
    c.seek(data_start);
    if (!c.has(*data_size)) return std::nullopt;
    if (!(first && *data_size == 0)) {
      Resource r{std::move(*type), std::move(*name), *language, *memory_flags,
                 std::vector<std::uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(data_start),
                                           bytes.begin() + static_cast<std::ptrdiff_t>(data_start + *data_size))};
      out.push_back(std::move(r));
    }
    first = false;
    c.seek(data_start + *data_size);
    // May step past the end when the last entry has no padding; has(1) is then false and the loop
    // ends normally.
    c.align4();
  }
  return out;
}

std::optional<std::vector<IconGroupEntry>> read_icon_group(std::span<const std::uint8_t> data) {
  Cursor c(data);
  const auto reserved = c.u16();
  const auto type = c.u16();
  const auto count = c.u16();
  if (!reserved || !type || !count || *reserved != 0 || *type != 1) return std::nullopt;
  // The exact size, for example 6 + 6 * 14 = 90 bytes for six images, is what permits the
  // unchecked dereferences in the loop.
  if (data.size() != 6 + std::size_t{*count} * 14) return std::nullopt;
  std::vector<IconGroupEntry> out;
  for (unsigned i = 0; i < *count; ++i) {
    // Width is the low byte and height the high one: 0x3020 is 32 wide and 48 high.
    const auto wh = c.u16();
    const auto colors = c.u16();
    IconGroupEntry e;
    e.width = (*wh & 0xFF) == 0 ? 256 : (*wh & 0xFF);
    e.height = (*wh >> 8) == 0 ? 256 : (*wh >> 8);
    (void)colors;
    e.planes = *c.u16();
    e.bit_count = *c.u16();
    e.bytes = *c.u32();
    e.id = *c.u16();
    out.push_back(e);
  }
  return out;
}

std::optional<PngHeader> read_png_header(std::span<const std::uint8_t> data) {
  static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // 33 bytes cover the signature (8), the chunk's length and type (4 + 4), its data (13) and its
  // checksum (4), so the fixed offsets below are in range.
  if (data.size() < 33 || std::memcmp(data.data(), kSignature, 8) != 0 || std::memcmp(data.data() + 12, "IHDR", 4) != 0) {
    return std::nullopt;
  }
  auto be32 = [&](std::size_t at) {
    return (std::uint32_t{data[at]} << 24) | (std::uint32_t{data[at + 1]} << 16) | (std::uint32_t{data[at + 2]} << 8) |
           data[at + 3];
  };
  return PngHeader{be32(16), be32(20), data[24], data[25]};
}

std::optional<VersionInfo> read_version_info(std::span<const std::uint8_t> data) {
  std::size_t end = 0;
  const auto root = read_block(data, 0, end);
  if (!root || root->key != "VS_VERSION_INFO" || root->value.size() < 52) return std::nullopt;
  VersionInfo info;
  const auto v = root->value;
  info.signature = le32(v, 0);
  info.file_version_ms = le32(v, 8);
  info.file_version_ls = le32(v, 12);
  info.product_version_ms = le32(v, 16);
  info.product_version_ls = le32(v, 20);
  info.file_flags_mask = le32(v, 24);
  info.file_flags = le32(v, 28);
  info.file_os = le32(v, 32);
  info.file_type = le32(v, 36);
  info.file_subtype = le32(v, 40);
  for (const Block& group : root->children) {
    if (group.key == "StringFileInfo") {
      for (const Block& table : group.children) {
        std::vector<std::pair<std::string, std::string>> strings;
        for (const Block& s : table.children) {
          // Not read with text(), which fails when there is no closing NUL; here the end of the
          // value ends the string too.
          Cursor text(s.value);
          std::u16string units;
          while (auto unit = text.u16()) {
            if (*unit == 0) break;
            units.push_back(static_cast<char16_t>(*unit));
          }
          strings.emplace_back(s.key, Cursor::utf8(units));
        }
        info.string_tables.emplace_back(table.key, std::move(strings));
      }
    } else if (group.key == "VarFileInfo") {
      for (const Block& var : group.children) {
        if (var.key != "Translation") continue;
        for (std::size_t at = 0; at + 4 <= var.value.size(); at += 4) {
          // The low half is the language: bytes 00 00 B0 04 give 0x04B00000, stored as (0x0000,
          // 0x04B0).
          const std::uint32_t word = le32(var.value, at);
          info.translations.emplace_back(static_cast<std::uint16_t>(word & 0xFFFF), static_cast<std::uint16_t>(word >> 16));
        }
      }
    }
  }
  return info;
}

}  // namespace lumaroc::winres
