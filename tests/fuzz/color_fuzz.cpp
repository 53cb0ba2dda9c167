// Fuzzes the page-colour parser of prewarm_window. Invariants: white space
// around the input changes nothing (colour or error text); a colour that
// parses reads back the same from its hash and functional forms; a failure
// always has a text.
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/fullscreen/prewarm_color.h"

using lumaroc::ColorParse;
using lumaroc::parse_color;

namespace {

bool same(const ColorParse& a, const ColorParse& b) { return a.color == b.color && a.error == b.error; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const ColorParse parsed = parse_color(text);
  if (!parsed.color && parsed.error.empty()) __builtin_trap();
  // ASCII and non-ASCII white space (U+3000) on both sides.
  if (!same(parsed, parse_color(" \t" + text + "\n\xE3\x80\x80"))) __builtin_trap();
  if (!parsed.color) return 0;
  const lumaroc::shell::Rgba& c = *parsed.color;
  char hash[8], functional[32];
  std::snprintf(hash, sizeof hash, "#%02x%02X%02x", c.r, c.g, c.b);
  std::snprintf(functional, sizeof functional, "rgba(%u, %u,%u, 0.5)", c.r, c.g, c.b);
  if (parse_color(hash).color != parsed.color || parse_color(functional).color != parsed.color) __builtin_trap();
  return 0;
}
