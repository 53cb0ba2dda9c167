// One window of the application with its web view, as the GTK backend
// keeps it, and the native side of the window and web-view built-ins on it.
// Owned by the UI thread; `handle` may be read from any thread.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>

#include "shell/backend/window_record_base.h"
#include "shell/gtk/reader_keys.h"

namespace lumaroc::shell::gtk {

struct WindowRecord final : WindowRecordBase {
  GtkWindow* window = nullptr;       // owned by GTK's toplevel list until destroyed
  WebKitWebView* web_view = nullptr;  // child of window
  std::unique_ptr<ReaderKeys> keys;  // find bar, print, history and reload keys
  GdkWindowState state = GdkWindowState(0);  // last reported by window-state-event

  bool is_open() const { return window != nullptr; }

  // --- BackendWindow, in physical pixels ---------------------------------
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
  void set_fullscreen(bool on) override;
  void set_background(const Rgba& color) override;
  bool has_web_view() override { return web_view != nullptr; }
  PixelRect web_view_area() override;
  void toggle_devtools() override;
};

}  // namespace lumaroc::shell::gtk
