// Reads a page colour ("#rgb", "#rrggbb", "rgb(r, g, b)", "rgba(r, g, b, a)",
// "white", "black") into 8-bit red, green and blue, with the error texts
// that the page sees.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell/api/rgba.h"

namespace lumaroc {

struct ColorParse {
  // Set on success; always opaque, since the window is painted opaque and
  // an rgba() alpha is passed over unread.
  std::optional<shell::Rgba> color;
  std::string error;  // set on failure
};

ColorParse parse_color(std::string_view text);

}  // namespace lumaroc
