// The native window's background fill: the colour a window shows wherever
// its content has not painted yet. Implemented with a class brush on
// Windows (background_win32.cpp) and over GTK on Linux (background_gtk.cpp),
// where the HWND of the Win32-shaped interface is the GtkWindow*.
#pragma once

#include "platform/win32_api.h"
#include "shell/api/result.h"
#include "shell/api/rgba.h"

namespace lumaroc::platform {

// Sets the fill of the window (on the UI thread, waiting for it when called
// from elsewhere). Fails when the window has no native window to paint.
shell::Status set_window_background(HWND hwnd, shell::Rgba color);

}  // namespace lumaroc::platform
