// The native side of a configured window on Win32: the window class, the
// top-level window placed and sized from its configuration (logical pixels
// scaled by the DPI), its minimum size and its icon. No WebView2 here.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "shell/api/config.h"

namespace lumaroc::shell::win32 {

inline constexpr wchar_t kWindowClass[] = L"LumarocWindow";
inline constexpr WORD kIconGroupId = 32512;

// Registers kWindowClass with `procedure` and the executable's icon group;
// answers false when that fails.
bool register_window_class(HINSTANCE instance, WNDPROC procedure);

// The style and extended style of a window with this configuration.
DWORD window_style(const WindowConfig& config);
DWORD window_ex_style(const WindowConfig& config);

// The outer rectangle of a window whose client area is the configured
// inner size at `dpi`, centred in `work_area` when the configuration asks
// for it, else at the configured position (or the system's default).
RECT outer_rect(const WindowConfig& config, UINT dpi, const RECT& work_area);

// The smallest outer size the user may drag the window to, for
// WM_GETMINMAXINFO; zero when the configuration sets no minimum.
POINT min_track_size(const WindowConfig& config, UINT dpi);

// An icon made from 32-bit RGBA pixels (rows top to bottom); null on failure.
struct IconDeleter {
  void operator()(HICON icon) const { DestroyIcon(icon); }
};
using IconPtr = std::unique_ptr<std::remove_pointer_t<HICON>, IconDeleter>;
IconPtr make_icon(const WindowIcon& icon);

// Creates the window (hidden until `show_window`) with `user_data` as its
// GWLP_USERDATA; null on failure.
HWND create_window(HINSTANCE instance, const WindowConfig& config, void* user_data);

// Shows (and focuses) the window as configured.
void show_window(HWND hwnd, const WindowConfig& config);

}  // namespace lumaroc::shell::win32
