// Win32 windows from the configuration: style, DPI-scaled size, centring,
// minimum size and icon.
#include "shell/win32/native_window.h"

#include <cmath>
#include <vector>

#include "shell/win32/utf16.h"

namespace lumaroc::shell::win32 {
namespace {

// 96 DPI is a scale of 1, so 800 logical pixels at 144 DPI give 1200. Halves round away from zero:
// 5 gives 7.5, then 8.
int scaled(double logical, UINT dpi) { return static_cast<int>(std::lround(logical * dpi / 96.0)); }

// The outer size for a client area of `width` × `height` physical pixels.
SIZE outer_size(const WindowConfig& config, int width, int height, UINT dpi) {
  RECT r{0, 0, width, height};
  // The frame grows the rectangle outward, which can make left and top negative, so the size is
  // taken as a difference of edges. The styles must be those create_window passes, or the client
  // area misses its configured size.
  AdjustWindowRectExForDpi(&r, window_style(config), FALSE, window_ex_style(config), dpi);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

}  // namespace

bool register_window_class(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = procedure;
  wc.hInstance = instance;
  wc.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconGroupId), IMAGE_ICON,
                                           GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
  wc.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconGroupId), IMAGE_ICON,
                                             GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
  wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kWindowClass;
  // A class that is already registered counts as success, so a second call is harmless, but the
  // first registration's procedure stays in force.
  return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

DWORD window_style(const WindowConfig& c) {
  // WS_VISIBLE is left out on purpose of the styles here, which keeps a new window hidden until
  // show_window.
  DWORD style = WS_CLIPCHILDREN;
  if (c.decorations) {
    style |= WS_CAPTION | WS_SYSMENU;
    if (c.resizable) style |= WS_THICKFRAME;
    // A window of fixed size gets no maximize box, even when it is configured as maximizable.
    if (c.maximizable && c.resizable) style |= WS_MAXIMIZEBOX;
    if (c.minimizable) style |= WS_MINIMIZEBOX;
  } else {
    style |= WS_POPUP;
    if (c.resizable) style |= WS_THICKFRAME;
  }
  return style;
}

DWORD window_ex_style(const WindowConfig& c) {
  DWORD ex = WS_EX_WINDOWEDGE;
  if (c.always_on_top) ex |= WS_EX_TOPMOST;
  if (c.skip_taskbar) ex |= WS_EX_TOOLWINDOW;
  else ex |= WS_EX_APPWINDOW;
  if (c.drag_drop) ex |= WS_EX_ACCEPTFILES;
  return ex;
}

RECT outer_rect(const WindowConfig& c, UINT dpi, const RECT& work) {
  const SIZE size = outer_size(c, scaled(c.inner_size.width, dpi), scaled(c.inner_size.height, dpi), dpi);
  LONG x = CW_USEDEFAULT, y = CW_USEDEFAULT;
  if (c.center) {
    // The work area's own origin is added because a taskbar at the left or top shifts it. With a
    // work area from 0 to 1920 and an outer width of 1216, x is 352.
    x = work.left + (work.right - work.left - size.cx) / 2;
    y = work.top + (work.bottom - work.top - size.cy) / 2;
  } else if (c.x && c.y) {
    x = scaled(*c.x, dpi);
    y = scaled(*c.y, dpi);
  }
  // With no position, right and bottom carry the width and height themselves, not edges. Callers
  // must test left for CW_USEDEFAULT before subtracting, as create_window does.
  if (x == CW_USEDEFAULT) return RECT{CW_USEDEFAULT, CW_USEDEFAULT, size.cx, size.cy};
  return RECT{x, y, x + size.cx, y + size.cy};
}

POINT min_track_size(const WindowConfig& c, UINT dpi) {
  if (!c.min_inner_size) return POINT{0, 0};
  const SIZE size = outer_size(c, scaled(c.min_inner_size->width, dpi), scaled(c.min_inner_size->height, dpi), dpi);
  return POINT{size.cx, size.cy};
}

IconPtr make_icon(const WindowIcon& icon) {
  // The copy loop below relies on this exact length: a 16 by 16 icon must bring 1024 bytes. Rows
  // of 32-bit pixels need no padding, so source and bitmap offsets agree.
  if (icon.rgba.size() != static_cast<std::size_t>(icon.width) * icon.height * 4 || icon.width <= 0) return nullptr;
  BITMAPV5HEADER header{};
  header.bV5Size = sizeof header;
  header.bV5Width = icon.width;
  header.bV5Height = -icon.height;  // top-down rows
  header.bV5Planes = 1;
  header.bV5BitCount = 32;
  header.bV5Compression = BI_BITFIELDS;
  header.bV5RedMask = 0x00FF0000;
  header.bV5GreenMask = 0x0000FF00;
  header.bV5BlueMask = 0x000000FF;
  header.bV5AlphaMask = 0xFF000000;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HBITMAP color = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  if (color == nullptr) return nullptr;
  auto* out = static_cast<std::uint8_t*>(bits);
  for (std::size_t i = 0; i < icon.rgba.size(); i += 4) {  // RGBA to BGRA
    out[i] = icon.rgba[i + 2];
    out[i + 1] = icon.rgba[i + 1];
    out[i + 2] = icon.rgba[i];
    out[i + 3] = icon.rgba[i + 3];
  }
  // Rows of a one-bit bitmap are padded to 16 bits: a width of 20 needs (20 + 15) / 16 * 2 = 4
  // bytes. The mask is all zero, leaving transparency to the colour bitmap's alpha.
  std::vector<std::uint8_t> mask_bits(static_cast<std::size_t>((icon.width + 15) / 16 * 2) * icon.height, 0);
  HBITMAP mask = CreateBitmap(icon.width, icon.height, 1, 1, mask_bits.data());
  ICONINFO info{TRUE, 0, 0, mask, color};
  HICON made = CreateIconIndirect(&info);
  // CreateIconIndirect copies both bitmaps, so they are released here whether or not it made an
  // icon.
  DeleteObject(color);
  if (mask != nullptr) DeleteObject(mask);
  return IconPtr(made);
}

HWND create_window(HINSTANCE instance, const WindowConfig& c, void* user_data) {
  const UINT dpi = GetDpiForSystem();
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT r = outer_rect(c, dpi, monitor.rcWork);
  const bool placed = r.left != CW_USEDEFAULT;
  const std::wstring title = widen(c.title);
  HWND hwnd = CreateWindowExW(window_ex_style(c), kWindowClass, title.c_str(), window_style(c),
                              placed ? r.left : CW_USEDEFAULT, placed ? r.top : CW_USEDEFAULT,
                              placed ? r.right - r.left : r.right, placed ? r.bottom - r.top : r.bottom, nullptr,
                              nullptr, instance, user_data);
  // Messages sent during CreateWindowExW arrive before this line runs; a procedure that needs the
  // pointer then must take it from the creation parameters.
  if (hwnd != nullptr) SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(user_data));
  return hwnd;
}

void show_window(HWND hwnd, const WindowConfig& c) {
  // A window configured as invisible is neither shown nor focused, whatever the other settings
  // say.
  if (!c.visible) return;
  int command = c.focus ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE;
  if (c.maximized) command = SW_SHOWMAXIMIZED;
  ShowWindow(hwnd, command);
  UpdateWindow(hwnd);
  if (c.focus) SetForegroundWindow(hwnd);
}

}  // namespace lumaroc::shell::win32
