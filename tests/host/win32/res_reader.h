// A reader of compiled Windows resources (.res files as the resource
// compilers write them) and of the version record inside them, for the
// tests of the executable's resources.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace lumaroc::winres {

// A resource type or name: a number, or a text (converted to UTF-8).
using Id = std::variant<std::uint16_t, std::string>;

struct Resource {
  Id type;
  Id name;
  std::uint16_t language = 0;
  std::uint16_t memory_flags = 0;
  std::vector<std::uint8_t> data;
};

// The resources in file order, without the empty leading entry; nullopt
// when the bytes are not a well-formed .res file.
std::optional<std::vector<Resource>> read_res(std::span<const std::uint8_t> bytes);

// One entry of an icon group directory.
struct IconGroupEntry {
  unsigned width = 0;   // 256 for the byte 0
  unsigned height = 0;  // 256 for the byte 0
  std::uint16_t planes = 0;
  std::uint16_t bit_count = 0;
  std::uint32_t bytes = 0;
  std::uint16_t id = 0;
};

std::optional<std::vector<IconGroupEntry>> read_icon_group(std::span<const std::uint8_t> data);

// Width, height, bit depth and colour type from a PNG's header chunk.
struct PngHeader {
  std::uint32_t width = 0, height = 0;
  std::uint8_t bit_depth = 0, color_type = 0;
};

std::optional<PngHeader> read_png_header(std::span<const std::uint8_t> data);

struct VersionInfo {
  std::uint32_t signature = 0;
  std::uint32_t file_version_ms = 0, file_version_ls = 0;
  std::uint32_t product_version_ms = 0, product_version_ls = 0;
  std::uint32_t file_flags_mask = 0, file_flags = 0;
  std::uint32_t file_os = 0, file_type = 0, file_subtype = 0;
  // String tables by their block name ("000004b0"), each in file order.
  std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> string_tables;
  // Translation entries: (language, code page).
  std::vector<std::pair<std::uint16_t, std::uint16_t>> translations;
};

std::optional<VersionInfo> read_version_info(std::span<const std::uint8_t> data);

}  // namespace lumaroc::winres
