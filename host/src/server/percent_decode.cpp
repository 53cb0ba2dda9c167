/*
 * Decoding takes two passes, escapes to raw bytes and then bytes to checked UTF-8, because one
 * character may be spread over several escapes.
 */
#include "server/percent_decode.h"

#include "utf8/utf8.h"

namespace lumaroc::server {

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

}  // namespace

std::string to_valid_utf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const text::Decoded d = text::decode_utf8(s, i);
    if (d.valid) out.append(s.substr(i, d.length));
    else out += kReplacement;
    // Invalid input must also report a length of at least 1, or this loop would never advance.
    i += d.length;
  }
  return out;
}

std::string percent_decode(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const int a = hex_value(text[i + 1]), b = hex_value(text[i + 2]);
      if (a >= 0 && b >= 0) {
        // "%2F" gives 2 * 16 + 15 = 47, a "/"; output is not rescanned, so "%2541" yields "%41".
        bytes += static_cast<char>(a * 16 + b);
        i += 2;
        continue;
      }
    }
    bytes += text[i];
  }
  return to_valid_utf8(bytes);
}

}  // namespace lumaroc::server
