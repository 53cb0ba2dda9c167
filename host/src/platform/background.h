// The native window's background fill: the colour a window shows wherever
// its content has not painted yet.
#pragma once

#include "platform/win32.h"
#include "shell/result.h"
#include "shell/rgba.h"

namespace lumaroc::platform {

// Sets the fill of the window (on the UI thread, waiting for it when called
// from elsewhere). Fails when the window has no native window to paint.
shell::Status set_window_background(HWND hwnd, shell::Rgba color);

}  // namespace lumaroc::platform
