// The native window's background fill: the colour a window shows wherever
// its content has not painted yet.
#pragma once

#include <optional>
#include <string>

#include "platform/win32.h"
#include "shell/rgba.h"

namespace lumaroc::platform {

// Sets the fill of the window (on the UI thread, waiting for it when called
// from elsewhere). Answers an error text when the window has no native
// window to paint.
std::optional<std::string> set_window_background(HWND hwnd, shell::Rgba color);

}  // namespace lumaroc::platform
