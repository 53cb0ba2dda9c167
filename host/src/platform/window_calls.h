// The window calls of the fullscreen and prewarm paths as one record of
// function pointers, so the controller can be run against the system's calls
// or against a stand-in that records them.
#pragma once

#include "platform/win32_api.h"

namespace lumaroc::platform {

struct WindowCalls {
  LONG_PTR (*get_window_long_ptr)(HWND, int);
  LONG_PTR (*set_window_long_ptr)(HWND, int, LONG_PTR);
  BOOL (*get_window_placement)(HWND, WINDOWPLACEMENT*);
  BOOL (*set_window_placement)(HWND, const WINDOWPLACEMENT*);
  HMONITOR (*monitor_from_window)(HWND, DWORD);
  BOOL (*get_monitor_info)(HMONITOR, MONITORINFO*);
  BOOL (*set_window_pos)(HWND, HWND, int, int, int, int, UINT);
  BOOL (*update_window)(HWND);
  HRESULT (*dwm_set_window_attribute)(HWND, DWORD, LPCVOID, DWORD);
};

// The calls of this system: user32/dwmapi on Windows, our Win32-shaped
// implementation over GTK/X11 on Linux.
inline const WindowCalls& system_window_calls() {
  static const WindowCalls calls{
      [](HWND h, int i) -> LONG_PTR { return GetWindowLongPtrW(h, i); },
      [](HWND h, int i, LONG_PTR v) -> LONG_PTR { return SetWindowLongPtrW(h, i, v); },
      [](HWND h, WINDOWPLACEMENT* p) -> BOOL { return GetWindowPlacement(h, p); },
      [](HWND h, const WINDOWPLACEMENT* p) -> BOOL { return SetWindowPlacement(h, p); },
      [](HWND h, DWORD f) -> HMONITOR { return MonitorFromWindow(h, f); },
      [](HMONITOR m, MONITORINFO* i) -> BOOL { return GetMonitorInfoW(m, i); },
      [](HWND h, HWND a, int x, int y, int cx, int cy, UINT f) -> BOOL {
        return SetWindowPos(h, a, x, y, cx, cy, f);
      },
      [](HWND h) -> BOOL { return UpdateWindow(h); },
      [](HWND h, DWORD a, LPCVOID v, DWORD s) -> HRESULT { return DwmSetWindowAttribute(h, a, v, s); },
  };
  return calls;
}

}  // namespace lumaroc::platform
