// Colour parsing. Forms are tried in the order hash, functional, names; the
// number readers follow the usual strict rules (one optional "+", digits
// only, overflow reported) with the texts the page expects.
#include "app/fullscreen/prewarm_color.h"

#include <cstdint>
#include <vector>

#include "utf8/utf8.h"

namespace lumaroc {
namespace {

constexpr std::string_view kEmptyNumber = "cannot parse integer from empty string";
constexpr std::string_view kInvalidDigit = "invalid digit found in string";
constexpr std::string_view kTooLarge = "number too large to fit in target type";

bool is_unicode_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

std::string_view trim_start(std::string_view s) {
  while (!s.empty()) {
    const text::Decoded c = text::decode_utf8(s, 0);
    if (!c.valid || !is_unicode_space(c.code_point)) break;
    s.remove_prefix(c.length);
  }
  return s;
}

std::string_view trim_end(std::string_view s) {
  while (!s.empty()) {
    // Step back to the first byte of the last code point.
    std::size_t start = s.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80 && s.size() - start < 4) --start;
    const text::Decoded c = text::decode_utf8(s, start);
    if (!c.valid || start + c.length != s.size() || !is_unicode_space(c.code_point)) break;
    s.remove_suffix(c.length);
  }
  return s;
}

std::string_view trim(std::string_view s) { return trim_end(trim_start(s)); }

// Reads an unsigned 8-bit number in the given radix: one optional leading
// "+", then digits only; overflow is detected digit by digit.
std::optional<std::string_view> read_u8(std::string_view s, unsigned radix, std::uint8_t& out) {
  if (s.empty()) return kEmptyNumber;
  if ((s[0] == '+' || s[0] == '-') && s.size() == 1) return kInvalidDigit;
  if (s[0] == '+') s.remove_prefix(1);
  unsigned value = 0;
  for (const char ch : s) {
    unsigned digit;
    if (ch >= '0' && ch <= '9') {
      digit = static_cast<unsigned>(ch - '0');
    } else if (ch >= 'a' && ch <= 'z') {
      digit = static_cast<unsigned>(ch - 'a') + 10;
    } else if (ch >= 'A' && ch <= 'Z') {
      digit = static_cast<unsigned>(ch - 'A') + 10;
    } else {
      return kInvalidDigit;
    }
    if (digit >= radix) return kInvalidDigit;
    value = value * radix;
    if (value > 0xFF) return kTooLarge;
    value += digit;
    if (value > 0xFF) return kTooLarge;
  }
  out = static_cast<std::uint8_t>(value);
  return std::nullopt;
}

ColorParse fail(std::string_view text) { return {std::nullopt, std::string(text)}; }

ColorParse parse_hash(std::string_view input) {
  std::string_view hex = input;
  while (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
  const std::string hash_error = "无效的颜色格式: " + std::string(input);
  if (hex.size() != 3 && hex.size() != 6) return fail(hash_error);
  // Byte offsets below would split a character of more than one byte.
  for (const char ch : hex) {
    if (static_cast<unsigned char>(ch) >= 0x80) return fail(hash_error);
  }
  std::uint8_t c[3];
  for (int i = 0; i < 3; ++i) {
    const std::string pair = hex.size() == 3 ? std::string(2, hex[i]) : std::string(hex.substr(2 * i, 2));
    if (auto err = read_u8(pair, 16, c[i])) return fail(*err);
  }
  return {shell::Rgba{c[0], c[1], c[2]}, {}};
}

// What lies between "rgb(" or "rgba(" and ")": every leading "rgba", then
// every leading "rgb", every leading "(" and every trailing ")" go.
std::string_view functional_arguments(std::string_view s) {
  while (s.substr(0, 4) == "rgba") s.remove_prefix(4);
  while (s.substr(0, 3) == "rgb") s.remove_prefix(3);
  while (!s.empty() && s.front() == '(') s.remove_prefix(1);
  while (!s.empty() && s.back() == ')') s.remove_suffix(1);
  return s;
}

// The pieces between commas, empty ones included.
std::vector<std::string_view> split_commas(std::string_view s) {
  std::vector<std::string_view> pieces;
  for (std::size_t start = 0;;) {
    const std::size_t comma = s.find(',', start);
    pieces.push_back(s.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return pieces;
}

ColorParse parse_functional(std::string_view input) {
  const std::vector<std::string_view> pieces = split_commas(functional_arguments(input));
  if (pieces.size() < 3) return fail("无效的 rgb 格式: " + std::string(input));
  std::uint8_t c[3];
  for (int i = 0; i < 3; ++i) {
    if (auto err = read_u8(trim(pieces[i]), 10, c[i])) return fail(*err);
  }
  return {shell::Rgba{c[0], c[1], c[2]}, {}};
}

// The input in lower case equals name. Only ASCII letters and the Kelvin
// sign (whose lower case is "k") lower-case to the letters of the names.
bool lower_equals(std::string_view input, std::string_view name) {
  std::size_t i = 0;
  for (const char want : name) {
    if (i >= input.size()) return false;
    if (input.substr(i, 3) == "\xE2\x84\xAA" && want == 'k') {
      i += 3;
      continue;
    }
    char ch = input[i];
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    if (ch != want) return false;
    ++i;
  }
  return i == input.size();
}

}  // namespace

ColorParse parse_color(std::string_view text) {
  const std::string_view input = trim(text);
  if (!input.empty() && input.front() == '#') return parse_hash(input);
  if (input.substr(0, 3) == "rgb") return parse_functional(input);
  if (lower_equals(input, "white")) return {shell::Rgba{255, 255, 255}, {}};
  if (lower_equals(input, "black")) return {shell::Rgba{0, 0, 0}, {}};
  return fail("不支持的颜色: " + std::string(input));
}

}  // namespace lumaroc
