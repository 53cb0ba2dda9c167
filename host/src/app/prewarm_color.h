// Reads a page colour ("#rgb", "#rrggbb", "rgb(r, g, b)", "rgba(r, g, b, a)",
// "white", "black") into 8-bit red, green and blue, with the error texts
// that the page sees.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumaroc {

struct Rgb {
  std::uint8_t r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct ColorParse {
  std::optional<Rgb> rgb;  // set on success
  std::string error;       // set on failure
};

ColorParse parse_color(std::string_view text);

}  // namespace lumaroc
