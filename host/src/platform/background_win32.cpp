// Background fill of a Win32 window: the window class's background brush,
// which the default WM_ERASEBKGND handling paints wherever the content has
// not painted yet. The brush set last is kept as a window property so that
// it can be deleted when the next one replaces it (the last one lives as
// long as the process: the class may still paint with it).
#include "platform/background.h"

#include <mutex>

namespace lumaroc::platform {
namespace {

constexpr wchar_t kBrushProperty[] = L"lumaroc.background";

}  // namespace

shell::Status set_window_background(HWND hwnd, shell::Rgba color) {
  if (hwnd == nullptr || !IsWindow(hwnd)) {
    return shell::Error{"failed to set the window background: the window is gone"};
  }
  HBRUSH brush = CreateSolidBrush(RGB(color.r, color.g, color.b));
  if (brush == nullptr) return shell::Error{"failed to set the window background: cannot create a brush"};
  {
    // Two calls close together: one brush replaces the other at a time.
    static std::mutex swap;
    std::lock_guard lock(swap);
    auto* previous = static_cast<HBRUSH>(GetPropW(hwnd, kBrushProperty));
    SetClassLongPtrW(hwnd, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(brush));
    SetPropW(hwnd, kBrushProperty, brush);
    if (previous != nullptr) DeleteObject(previous);
  }
  // Posts a repaint to the window's thread; does not wait for it.
  InvalidateRect(hwnd, nullptr, TRUE);
  return {};
}

}  // namespace lumaroc::platform
