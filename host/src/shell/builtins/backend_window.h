// One window with its web view as a backend offers it to the shared
// built-in commands: the native queries and changes behind the "window" and
// "webview" groups, in physical pixels. UI thread only.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/api/command_context.h"

namespace lumaroc::shell {

struct PixelPoint {
  double x = 0, y = 0;
};

struct PixelRect {
  double x = 0, y = 0, width = 0, height = 0;
};

struct MonitorInfo {
  std::optional<std::string> name;  // absent when the system names none
  PixelRect area;
  PixelRect work_area;
  double scale_factor = 1;
};

// The yes/no states the "is_*" commands answer.
enum class WindowFlag {
  fullscreen,  // the framework's own fullscreen, not the host's borderless one
  maximized,
  minimized,
  always_on_top,
  focused,
  decorated,
  resizable,
  maximizable,
  minimizable,
  closable,
  visible,
  enabled,
};

class BackendWindow {
 public:
  virtual ~BackendWindow() = default;

  // The native handle (GtkWindow*, HWND) for commands on other threads,
  // shared with them; it reads null once the window is destroyed.
  virtual std::shared_ptr<std::atomic<void*>> shared_handle() = 0;

  virtual std::string title() = 0;
  virtual bool prefers_dark_theme() = 0;
  virtual double scale_factor() = 0;
  virtual PixelRect inner_area() = 0;  // the client area, on the screen
  virtual PixelRect outer_area() = 0;  // with the frame
  virtual bool flag(WindowFlag flag) = 0;

  virtual std::optional<MonitorInfo> current_monitor() = 0;
  virtual std::optional<MonitorInfo> primary_monitor() = 0;
  virtual std::vector<MonitorInfo> available_monitors() = 0;
  virtual std::optional<MonitorInfo> monitor_at(double x, double y) = 0;
  virtual PixelPoint cursor_position() = 0;

  virtual void set_maximized(bool on) = 0;
  virtual void set_fullscreen(bool on) = 0;
  // (a) the native window's fill, then (b) the web view's default background.
  virtual void set_background(const Rgba& color) = 0;

  virtual bool has_web_view() = 0;
  virtual PixelRect web_view_area() = 0;  // relative to the window
  // Opens or closes the developer tools where the settings enable them.
  virtual void toggle_devtools() = 0;
};

}  // namespace lumaroc::shell
