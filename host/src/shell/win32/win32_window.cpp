// Window built-ins' native side over user32.
#include "shell/win32/win32_window.h"

#include <cassert>

#include "shell/win32/utf16.h"

namespace lumaroc::shell::win32 {
namespace {

// The window's record is the UI thread's alone, the thread that owns hwnd.
[[maybe_unused]] bool on_window_thread(HWND hwnd) {
  // Compares the thread that created the window with the caller. Only the asserts below use it, so
  // builds with NDEBUG leave it uncalled.
  return GetWindowThreadProcessId(hwnd, nullptr) == GetCurrentThreadId();
}

// Turns edges into origin and size: left 100, top 50, right 900, bottom 650 become 100, 50, 800,
// 600.
PixelRect pixel_rect(const RECT& r) {
  return {double(r.left), double(r.top), double(r.right - r.left), double(r.bottom - r.top)};
}

std::optional<MonitorInfo> monitor_info(HMONITOR monitor) {
  MONITORINFOEXW info{};
  // The size tells GetMonitorInfoW that this is the extended structure, the one with room for
  // szDevice; it must be set before the call.
  info.cbSize = sizeof info;
  // A null handle is the normal answer for a point on no monitor, see monitor_at().
  if (monitor == nullptr || !GetMonitorInfoW(monitor, &info)) return std::nullopt;
  return MonitorInfo{narrow(info.szDevice), pixel_rect(info.rcMonitor), pixel_rect(info.rcWork),
                     GetDpiForSystem() / 96.0};
}

BOOL CALLBACK collect_monitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  // A monitor whose details cannot be read is left out; returning TRUE keeps the enumeration going
  // to the next one.
  if (auto info = monitor_info(monitor)) reinterpret_cast<std::vector<MonitorInfo>*>(list)->push_back(*info);
  return TRUE;
}

}  // namespace

std::string Win32Window::title() {
  assert(on_window_thread(hwnd));
  // One more than the length, for the terminator GetWindowTextW writes. The reported length may
  // exceed the real one, so the text is then cut to the count copied: "Reader" takes a buffer of 7
  // and ends as 6.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return narrow(text);
}

bool Win32Window::prefers_dark_theme() {
  assert(on_window_thread(hwnd));
  // Starts as light, so a missing registry value, which leaves it untouched, reads as no dark
  // theme.
  DWORD light = 1;
  DWORD size = sizeof light;
  RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
               L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size);
  return light == 0;
}

double Win32Window::scale_factor() {
  assert(on_window_thread(hwnd));
  // 96 DPI is a scale of 1, so 144 DPI gives 1.5.
  return GetDpiForWindow(hwnd) / 96.0;
}

PixelRect Win32Window::inner_area() {
  assert(on_window_thread(hwnd));
  RECT client{};
  GetClientRect(hwnd, &client);
  // A client rectangle starts at 0,0, so its right and bottom are already the size; only the
  // origin has to be mapped to the screen.
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  return {double(origin.x), double(origin.y), double(client.right), double(client.bottom)};
}

PixelRect Win32Window::outer_area() {
  assert(on_window_thread(hwnd));
  RECT outer{};
  GetWindowRect(hwnd, &outer);
  return pixel_rect(outer);
}

bool Win32Window::flag(WindowFlag which) {
  assert(on_window_thread(hwnd));
  const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
  switch (which) {
    // Taken from the record set_fullscreen() keeps, since no window style marks this state.
    case WindowFlag::fullscreen: return fullscreen.on;
    case WindowFlag::maximized: return IsZoomed(hwnd) != FALSE;
    case WindowFlag::minimized: return IsIconic(hwnd) != FALSE;
    case WindowFlag::always_on_top: return (GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    case WindowFlag::focused: return GetForegroundWindow() == hwnd;
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME; both must be set, or a window with only a
    // thin border would count as decorated.
    case WindowFlag::decorated: return (style & WS_CAPTION) == WS_CAPTION;
    case WindowFlag::resizable: return (style & WS_THICKFRAME) != 0;
    case WindowFlag::maximizable: return (style & WS_MAXIMIZEBOX) != 0;
    case WindowFlag::minimizable: return (style & WS_MINIMIZEBOX) != 0;
    // Not a window style either; without a config the window counts as closable.
    case WindowFlag::closable: return config == nullptr || config->closable;
    case WindowFlag::visible: return IsWindowVisible(hwnd) != FALSE;
    case WindowFlag::enabled: return IsWindowEnabled(hwnd) != FALSE;
  }
  return false;
}

std::optional<MonitorInfo> Win32Window::current_monitor() {
  assert(on_window_thread(hwnd));
  // Nearest, so a window moved off every screen still gets a monitor.
  return monitor_info(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST));
}

std::optional<MonitorInfo> Win32Window::primary_monitor() {
  assert(on_window_thread(hwnd));
  // The primary monitor holds the origin of the virtual screen.
  return monitor_info(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY));
}

std::vector<MonitorInfo> Win32Window::available_monitors() {
  assert(on_window_thread(hwnd));
  std::vector<MonitorInfo> list;
  // The enumeration finishes before the call returns, so passing the address of a local list is
  // enough.
  EnumDisplayMonitors(nullptr, nullptr, &collect_monitor, reinterpret_cast<LPARAM>(&list));
  return list;
}

std::optional<MonitorInfo> Win32Window::monitor_at(double x, double y) {
  assert(on_window_thread(hwnd));
  const POINT p{static_cast<LONG>(x), static_cast<LONG>(y)};
  // A point outside every monitor gives a null handle, and so nullopt, instead of the nearest
  // monitor.
  return monitor_info(MonitorFromPoint(p, MONITOR_DEFAULTTONULL));
}

PixelPoint Win32Window::cursor_position() {
  assert(on_window_thread(hwnd));
  POINT p{};
  GetCursorPos(&p);
  return {double(p.x), double(p.y)};
}

void Win32Window::set_maximized(bool on) {
  assert(on_window_thread(hwnd));
  ShowWindow(hwnd, on ? SW_MAXIMIZE : SW_RESTORE);
}

void Win32Window::set_fullscreen(bool on) {
  assert(on_window_thread(hwnd));
  FullscreenRecord& record = fullscreen;
  // Entering twice would save the stripped style over the real one, and leaving could no longer
  // bring the frame back.
  if (on == record.on) return;
  if (on) {
    record.style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    record.ex_style = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    // GetWindowPlacement needs the length set beforehand.
    record.placement.length = sizeof record.placement;
    GetWindowPlacement(hwnd, &record.placement);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &info);
    SetWindowLongPtrW(hwnd, GWL_STYLE, record.style & ~static_cast<LONG_PTR>(WS_CAPTION | WS_THICKFRAME));
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE, record.ex_style & ~static_cast<LONG_PTR>(WS_EX_WINDOWEDGE));
    const RECT& m = info.rcMonitor;
    // Covers rcMonitor, taskbar area included. SWP_FRAMECHANGED makes the styles set just above
    // take effect, as Windows caches frame data.
    SetWindowPos(hwnd, HWND_TOP, m.left, m.top, m.right - m.left, m.bottom - m.top, SWP_FRAMECHANGED | SWP_NOACTIVATE);
  } else {
    SetWindowLongPtrW(hwnd, GWL_STYLE, record.style);
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE, record.ex_style);
    SetWindowPlacement(hwnd, &record.placement);
    // Neither moves, sizes nor reorders the window; it only has the frame recomputed from the
    // restored styles.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  }
  record.on = on;
}

}  // namespace lumaroc::shell::win32
