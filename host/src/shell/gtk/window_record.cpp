// The window and web-view built-ins' native side on GTK: sizes and positions
// scaled to physical pixels, monitors, state queries, and the few changes
// the grant can allow.
#include "shell/gtk/window_record.h"

#include "platform/background.h"
#include "platform/ui_thread.h"
#include "shell/gtk/gobject_ptr.h"
#include "shell/gtk/view_backdrop.h"

namespace lumaroc::shell::gtk {

namespace {

// Gives typed answers about one window by asking GTK at the time of the call; only the
// window-manager flags and the minimizable setting come from data kept in the record. Logical
// rectangles pass through a common scaling step, so 10, 20, 300, 200 at scale 2 becomes 20, 40,
// 600, 400. Monitors are scaled by their own factor, window and web view areas by the window's.
// The WindowRecord methods defined here assert the UI thread first, because GTK may not be called
// from others, and they need a window that is still open.
PixelRect scaled(const GdkRectangle& r, int scale) {
  return {double(r.x * scale), double(r.y * scale), double(r.width * scale), double(r.height * scale)};
}

// The monitor must not be null; lookups that can come back empty go through maybe_monitor instead.
MonitorInfo monitor_info(GdkMonitor* monitor) {
  GdkRectangle geometry, work;
  gdk_monitor_get_geometry(monitor, &geometry);
  gdk_monitor_get_workarea(monitor, &work);
  const int scale = gdk_monitor_get_scale_factor(monitor);
  const char* model = gdk_monitor_get_model(monitor);
  MonitorInfo info{std::nullopt, scaled(geometry, scale), scaled(work, scale), double(scale)};
  // The name stays empty when the model is unknown. The check is needed because a std::string
  // cannot be assigned from a null pointer.
  if (model != nullptr) info.name = model;
  return info;
}

std::optional<MonitorInfo> maybe_monitor(GdkMonitor* monitor) {
  if (monitor == nullptr) return std::nullopt;
  return monitor_info(monitor);
}

}  // namespace

std::string WindowRecord::title() {
  LUMAROC_ASSERT_UI_THREAD();
  const char* text = gtk_window_get_title(window);
  // GTK returns null for a window without a title, and the text it does return belongs to the
  // window, so a copy goes out.
  return text != nullptr ? text : "";
}

bool WindowRecord::prefers_dark_theme() {
  LUMAROC_ASSERT_UI_THREAD();
  gboolean prefer_dark = FALSE;
  gchar* theme_name = nullptr;
  g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &prefer_dark, "gtk-theme-name",
               &theme_name, nullptr);
  // The property read hands over an allocated string; the holder frees it on return, also when it
  // is null.
  GCharPtr name(theme_name);
  return prefer_dark || (name.get() != nullptr && g_str_has_suffix(name.get(), "-dark"));
}

double WindowRecord::scale_factor() {
  LUMAROC_ASSERT_UI_THREAD();
  return gtk_widget_get_scale_factor(GTK_WIDGET(window));
}

PixelRect WindowRecord::inner_area() {
  LUMAROC_ASSERT_UI_THREAD();
  // Size and origin come from different objects. Before the window is realized the size is already
  // known, while the origin stays at 0, 0.
  GdkRectangle r{0, 0, 0, 0};
  gtk_window_get_size(window, &r.width, &r.height);
  if (GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window))) gdk_window_get_origin(gdk, &r.x, &r.y);
  return scaled(r, gtk_widget_get_scale_factor(GTK_WIDGET(window)));
}

PixelRect WindowRecord::outer_area() {
  LUMAROC_ASSERT_UI_THREAD();
  // Stays all zero until the window has a GdkWindow, because the frame is known only from then on.
  GdkRectangle r{0, 0, 0, 0};
  if (GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window))) gdk_window_get_frame_extents(gdk, &r);
  return scaled(r, gtk_widget_get_scale_factor(GTK_WIDGET(window)));
}

// The first four flags reflect the last reported state, so they lag behind a request such as
// set_fullscreen until the window manager confirms it. The rest are read from GTK or, for
// minimizable, from the configuration.
bool WindowRecord::flag(WindowFlag which) {
  LUMAROC_ASSERT_UI_THREAD();
  switch (which) {
    case WindowFlag::fullscreen: return (state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
    case WindowFlag::maximized: return (state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
    case WindowFlag::minimized: return (state & GDK_WINDOW_STATE_ICONIFIED) != 0;
    case WindowFlag::always_on_top: return (state & GDK_WINDOW_STATE_ABOVE) != 0;
    case WindowFlag::focused: return gtk_window_is_active(window) != FALSE;
    case WindowFlag::decorated: return gtk_window_get_decorated(window) != FALSE;
    // One property answers both, since GTK does not distinguish maximizing from resizing.
    case WindowFlag::resizable:
    case WindowFlag::maximizable: return gtk_window_get_resizable(window) != FALSE;
    case WindowFlag::minimizable: return config->minimizable;
    case WindowFlag::closable: return gtk_window_get_deletable(window) != FALSE;
    case WindowFlag::visible: return gtk_widget_get_visible(GTK_WIDGET(window)) != FALSE;
    case WindowFlag::enabled: return gtk_widget_get_sensitive(GTK_WIDGET(window)) != FALSE;
  }
  // Reached only by a value outside the listed flags. Leaving out a default case lets the compiler
  // warn when a new flag is not handled above.
  return false;
}

std::optional<MonitorInfo> WindowRecord::current_monitor() {
  LUMAROC_ASSERT_UI_THREAD();
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
  // An unrealized window is not on any monitor yet.
  if (gdk == nullptr) return std::nullopt;
  return maybe_monitor(gdk_display_get_monitor_at_window(gtk_widget_get_display(GTK_WIDGET(window)), gdk));
}

std::optional<MonitorInfo> WindowRecord::primary_monitor() {
  LUMAROC_ASSERT_UI_THREAD();
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
  GdkMonitor* primary = gdk_display_get_primary_monitor(display);
  // Falls back to the first monitor where the display server names no primary; only a display
  // without monitors yields nullopt.
  if (primary == nullptr && gdk_display_get_n_monitors(display) > 0) primary = gdk_display_get_monitor(display, 0);
  return maybe_monitor(primary);
}

std::vector<MonitorInfo> WindowRecord::available_monitors() {
  LUMAROC_ASSERT_UI_THREAD();
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
  std::vector<MonitorInfo> list;
  for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
    // Indices below the monitor count are valid, so the unchecked conversion is used.
    list.push_back(monitor_info(gdk_display_get_monitor(display, i)));
  }
  return list;
}

std::optional<MonitorInfo> WindowRecord::monitor_at(double x, double y) {
  LUMAROC_ASSERT_UI_THREAD();
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
  const int n = gdk_display_get_n_monitors(display);
  for (int i = 0; i < n; ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, i);
    GdkRectangle g;
    gdk_monitor_get_geometry(monitor, &g);
    const int s = gdk_monitor_get_scale_factor(monitor);
    // Compares in physical pixels with the right and bottom edges excluded. A monitor at logical x
    // 1920, 1280 wide, at scale 2 covers 3840 up to but not including 6400.
    if (x >= g.x * s && x < (g.x + g.width) * s && y >= g.y * s && y < (g.y + g.height) * s) {
      return monitor_info(monitor);
    }
  }
  return std::nullopt;
}

PixelPoint WindowRecord::cursor_position() {
  LUMAROC_ASSERT_UI_THREAD();
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
  double x = 0, y = 0;
  // Without a pointer device the position stays 0, 0. The screen argument is null because only the
  // coordinates are wanted.
  if (pointer != nullptr) gdk_device_get_position_double(pointer, nullptr, &x, &y);
  const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window));
  return {x * scale, y * scale};
}

void WindowRecord::set_maximized(bool on) {
  LUMAROC_ASSERT_UI_THREAD();
  // This is a request to the window manager; the stored state changes when its event arrives, not
  // here.
  if (on) gtk_window_maximize(window);
  else gtk_window_unmaximize(window);
}

// The window manager's fullscreen.
void WindowRecord::set_fullscreen(bool on) {
  LUMAROC_ASSERT_UI_THREAD();
  if (on) gtk_window_fullscreen(window);
  else gtk_window_unfullscreen(window);
}

void WindowRecord::set_background(const Rgba& color) {
  LUMAROC_ASSERT_UI_THREAD();
  // The native fill takes the channels as they are, while the two calls below need them as
  // fractions from 0 to 1. All three get the same colour, so no layer shows through in another.
  platform::set_window_background(static_cast<platform::HWND>(window), color);
  const GdkRGBA rgba{color.r / 255.0, color.g / 255.0, color.b / 255.0, color.a / 255.0};
  webkit_web_view_set_background_color(web_view, &rgba);
  set_backdrop_color(web_view, rgba);
}

PixelRect WindowRecord::web_view_area() {
  LUMAROC_ASSERT_UI_THREAD();
  GtkAllocation a;
  gtk_widget_get_allocation(GTK_WIDGET(web_view), &a);
  // The allocation is relative to the containing GdkWindow, so the position is one inside the
  // window, not on the screen.
  return scaled(a, gtk_widget_get_scale_factor(GTK_WIDGET(window)));
}

void WindowRecord::toggle_devtools() {
  LUMAROC_ASSERT_UI_THREAD();
  WebKitSettings* settings = webkit_web_view_get_settings(web_view);
  if (!webkit_settings_get_enable_developer_extras(settings)) return;
  WebKitWebInspector* inspector = webkit_web_view_get_inspector(web_view);
  // A non-null view means the inspector is loaded, so the toggle closes it; otherwise it is shown.
  if (webkit_web_inspector_get_web_view(inspector) != nullptr) webkit_web_inspector_close(inspector);
  else webkit_web_inspector_show(inspector);
}

}  // namespace lumaroc::shell::gtk
