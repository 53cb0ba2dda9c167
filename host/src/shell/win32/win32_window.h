// The native side of the window built-ins on Win32: sizes and positions in
// physical pixels, monitors, state queries and the few changes the grant
// can allow, over one top-level window. No WebView2 here: the web-view
// half of BackendWindow is left to the backend's window record.
#pragma once

#include <windows.h>

#include "shell/backend/window_record_base.h"

namespace lumaroc::shell::win32 {

// The framework's own fullscreen (set_fullscreen), apart from the host's
// borderless one: what it saved on entering.
struct FullscreenRecord {
  bool on = false;
  LONG_PTR style = 0;
  LONG_PTR ex_style = 0;
  WINDOWPLACEMENT placement{};
};

class Win32Window : public WindowRecordBase {
 public:
  HWND hwnd = nullptr;
  FullscreenRecord fullscreen;

  std::string title() override;
  bool prefers_dark_theme() override;
  double scale_factor() override;
  PixelRect inner_area() override;
  PixelRect outer_area() override;
  bool flag(WindowFlag flag) override;
  std::optional<MonitorInfo> current_monitor() override;
  std::optional<MonitorInfo> primary_monitor() override;
  std::vector<MonitorInfo> available_monitors() override;
  std::optional<MonitorInfo> monitor_at(double x, double y) override;
  PixelPoint cursor_position() override;
  void set_maximized(bool on) override;
  // The frame removed and the window over its monitor, with style and
  // placement restored on the way back.
  void set_fullscreen(bool on) override;
};

}  // namespace lumaroc::shell::win32
