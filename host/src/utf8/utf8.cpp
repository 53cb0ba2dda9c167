#include "utf8/utf8.h"

#include <cstdint>

namespace lumaroc::text {

Decoded decode_utf8(std::string_view s, std::size_t at) {
  const auto c = static_cast<std::uint8_t>(s[at]);
  if (c < 0x80) return {c, 1, true};
  // Length of the sequence and the allowed range of its second byte, which
  // rules out overlongs, surrogates and values past U+10FFFF.
  std::size_t length = 0;
  std::uint8_t lo = 0x80, hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) length = 2;
  else if (c == 0xE0) { length = 3; lo = 0xA0; }
  else if (c >= 0xE1 && c <= 0xEC) length = 3;
  else if (c == 0xED) { length = 3; hi = 0x9F; }
  else if (c >= 0xEE && c <= 0xEF) length = 3;
  else if (c == 0xF0) { length = 4; lo = 0x90; }
  else if (c >= 0xF1 && c <= 0xF3) length = 4;
  else if (c == 0xF4) { length = 4; hi = 0x8F; }
  if (length == 0) return {};
  char32_t value = c & (0x7F >> length);
  std::size_t k = 1;
  for (; k < length && at + k < s.size(); ++k) {
    const auto cc = static_cast<std::uint8_t>(s[at + k]);
    if (cc < (k == 1 ? lo : 0x80) || cc > (k == 1 ? hi : 0xBF)) break;
    value = (value << 6) | (cc & 0x3F);
  }
  if (k < length) return {0, k, false};  // the valid prefix counts as one subsequence
  return {value, length, true};
}

}  // namespace lumaroc::text
