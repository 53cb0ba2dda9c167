// Fuzzes the content server's percent-decoder and request-path rules.
// Invariants: decoded text and request paths are valid UTF-8; repairing
// UTF-8 twice changes nothing; decoding a fully percent-encoded valid text
// gives it back; bundle keys are in their normal form (and so making a key
// of a key changes nothing).
#include <cstdint>
#include <string>
#include <string_view>

#include "server/origin.h"
#include "server/percent_decode.h"
#include "server/request_path.h"

using namespace lumaroc::server;

namespace {

// An independent check of well-formed UTF-8 (no overlongs, no surrogates,
// nothing past U+10FFFF).
bool valid_utf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<std::uint8_t>(s[i]);
    std::size_t n = c < 0x80 ? 1 : c < 0xC2 ? 0 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : c < 0xF5 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    std::uint32_t cp = n == 1 ? c : c & (0xFF >> (n + 1));
    for (std::size_t k = 1; k < n; ++k) {
      const auto cc = static_cast<std::uint8_t>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF)) {
      return false;
    }
    i += n;
  }
  return true;
}

bool normal_key(std::string_view key) {
  if (key.empty() || key.front() != '/') return false;
  if (key == "/") return true;
  if (key.back() == '/' || key.find('\\') != std::string_view::npos || key.find("//") != std::string_view::npos) {
    return false;
  }
  return key.find("/./") == std::string_view::npos && !key.ends_with("/.");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view raw(reinterpret_cast<const char*>(data), size);

  const std::string decoded = percent_decode(raw);
  if (!valid_utf8(decoded)) __builtin_trap();
  const std::string repaired = to_valid_utf8(raw);
  if (!valid_utf8(repaired) || to_valid_utf8(repaired) != repaired) __builtin_trap();
  // Without a "%" there is nothing to decode: only the UTF-8 repair is left.
  if (raw.find('%') == std::string_view::npos && decoded != repaired) __builtin_trap();

  // Every byte of a valid text encoded, in mixed case, decodes to that text.
  std::string encoded;
  static constexpr char kHex[] = "0123456789ABCDEF0123456789abcdef";
  for (std::size_t i = 0; i < repaired.size(); ++i) {
    const auto c = static_cast<std::uint8_t>(repaired[i]);
    const int upper = (i % 2) * 16;
    encoded += '%';
    encoded += kHex[upper + (c >> 4)];
    encoded += kHex[upper + (c & 0xF)];
  }
  if (percent_decode(encoded) != repaired) __builtin_trap();

  for (const std::string& address : {std::string(raw), std::string(kSchemeOrigin) + "/" + std::string(raw)}) {
    const std::string path = request_path(address);
    if (!valid_utf8(path)) __builtin_trap();
    for (const std::string& candidate : {path, path + ".html", path + "/index.html"}) {
      const std::string key = make_key(candidate);
      if (!normal_key(key) || make_key(key) != key) __builtin_trap();
    }
  }
  return 0;
}
