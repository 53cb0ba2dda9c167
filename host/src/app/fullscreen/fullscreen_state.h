// The fullscreen controller's state: what it saved on entering fullscreen
// and whether it believes the window is fullscreen. In memory only; the
// application manages one, inside a PoisonMutex (see FullscreenStateMutex).
#pragma once

#include <cstdint>
#include <optional>

#include "shell/api/poison_mutex.h"

namespace lumaroc {

// A window placement record with the layout of Win32's WINDOWPLACEMENT
// (44 bytes: length, flags, show command, minimised position, maximised
// position, normal-position rectangle).
struct WindowPlacement {
  struct Point {
    std::int32_t x = 0, y = 0;
  };
  struct Rect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  };
  std::uint32_t length = 0;
  std::uint32_t flags = 0;
  std::uint32_t show_cmd = 0;
  Point min_position;
  Point max_position;
  Rect normal_position;
};
static_assert(sizeof(WindowPlacement) == 44);

struct FullscreenState {
  std::optional<std::uint32_t> saved_style;     // GWL_STYLE, low 32 bits
  std::optional<std::uint32_t> saved_ex_style;  // GWL_EXSTYLE, low 32 bits
  std::optional<WindowPlacement> saved_placement;
  bool is_fullscreen = false;
};

// The managed-state type commands look up: context.state<FullscreenStateMutex>().
using FullscreenStateMutex = shell::PoisonMutex<FullscreenState>;

}  // namespace lumaroc
