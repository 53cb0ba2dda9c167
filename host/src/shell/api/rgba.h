// The one colour type: 8 bits a channel, opaque unless an alpha is given.
// The host's commands, the framework and the platform layer all pass it, so
// it stands alone, without the rest of the framework.
#pragma once

#include <cstdint>

namespace lumaroc::shell {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

}  // namespace lumaroc::shell
