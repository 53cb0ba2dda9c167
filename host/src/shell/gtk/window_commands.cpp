// Window and web-view built-ins on GTK: sizes and positions in physical
// pixels, monitors, state queries, and the few changes the grant can allow.
#include "shell/gtk/window_commands.h"


#include "platform/background.h"
#include "shell/command_args.h"
#include "shell/gtk/view_backdrop.h"

namespace lumaroc::shell::gtk {

namespace {

using nlohmann::json;

// Answers a named command by walking a chain of string comparisons and returns JSON, or an Error
// when no name matches. GTK works in logical units, so sizes and positions are multiplied by an
// integer scale factor on the way out: 800 by 600 at scale 2 is reported as 1600 by 1200. Monitor
// geometry uses the monitor's own factor, the window's geometry uses the window's. The fullscreen,
// maximized, minimized and always-on-top answers come from the state stored in the record; most
// other queries ask GTK at the moment of the call.
int scale_of(WindowRecord& w) { return gtk_widget_get_scale_factor(GTK_WIDGET(w.window)); }

json size_json(double width, double height) { return json{{"width", width}, {"height", height}}; }
json position_json(double x, double y) { return json{{"x", x}, {"y", y}}; }

// Null is accepted and becomes JSON null, so callers can hand over a lookup result unchecked. A
// monitor at logical x 1920 with scale 2 is reported at x 3840.
json monitor_json(GdkMonitor* monitor) {
  if (monitor == nullptr) return json(nullptr);
  GdkRectangle geometry, work;
  gdk_monitor_get_geometry(monitor, &geometry);
  gdk_monitor_get_workarea(monitor, &work);
  const int scale = gdk_monitor_get_scale_factor(monitor);
  const char* model = gdk_monitor_get_model(monitor);
  return json{{"name", model != nullptr ? json(model) : json(nullptr)},
              {"size", size_json(geometry.width * scale, geometry.height * scale)},
              {"position", position_json(geometry.x * scale, geometry.y * scale)},
              {"workArea",
               {{"size", size_json(work.width * scale, work.height * scale)},
                {"position", position_json(work.x * scale, work.y * scale)}}},
              {"scaleFactor", scale}};
}

// Includes the frame the window manager draws, in logical units. Before the window is realized it
// has no GdkWindow, and the rectangle stays all zero.
GdkRectangle frame_extents(WindowRecord& w) {
  GdkRectangle rect{0, 0, 0, 0};
  if (GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(w.window))) gdk_window_get_frame_extents(gdk, &rect);
  return rect;
}

// Has three outcomes: an Error when an argument cannot be read, the monitor that contains the
// point, or a null monitor when the point lies on none. Callers must test the Result first and the
// pointer second.
Result<GdkMonitor*> monitor_at(WindowRecord& w, const json& args, std::string_view command) {
  auto x = number_arg(args, command, "x");
  if (!x) return Error{x.error()};
  auto y = number_arg(args, command, "y");
  if (!y) return Error{y.error()};
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(w.window));
  const int n = gdk_display_get_n_monitors(display);
  for (int i = 0; i < n; ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, i);
    GdkRectangle g;
    gdk_monitor_get_geometry(monitor, &g);
    const int s = gdk_monitor_get_scale_factor(monitor);
    // The point is in physical pixels, so the logical rectangle is scaled before comparing. The
    // ranges are half-open: with a monitor 1920 wide at x 0 and scale 1, 1919.5 is inside and 1920
    // belongs to the neighbour, so adjoining monitors never both match.
    if (x.value() >= g.x * s && x.value() < (g.x + g.width) * s && y.value() >= g.y * s &&
        y.value() < (g.y + g.height) * s) {
      return monitor;
    }
  }
  return static_cast<GdkMonitor*>(nullptr);
}

}  // namespace

void set_background(WindowRecord& w, const Rgba& color) {
  platform::set_window_background(static_cast<platform::HWND>(w.window),
                                  platform::Rgba{color.r, color.g, color.b, color.a});
  // GdkRGBA channels run from 0 to 1. Dividing by 255.0 keeps the fraction, so 51 becomes 0.2; an
  // integer division would give 0 for anything below 255.
  const GdkRGBA rgba{color.r / 255.0, color.g / 255.0, color.b / 255.0, color.a / 255.0};
  webkit_web_view_set_background_color(w.web_view, &rgba);
  // The backdrop keeps its own colour, so it must be told as well, or a growing window would show
  // the former one.
  set_backdrop_color(w.web_view, rgba);
}

CommandResult window_command(WindowRecord& w, const std::vector<std::string>& labels, std::string_view command,
                             const json& args) {
  GtkWindow* win = w.window;
  const int scale = scale_of(w);
  // The state is a set of bits, so one flag is masked out and turned into a JSON boolean rather
  // than a number.
  auto flag = [&](GdkWindowState bit) { return json((w.state & bit) != 0); };

  if (command == "get_all_windows") return json(labels);
  if (command == "scale_factor") return json(scale);
  if (command == "title") {
    const char* title = gtk_window_get_title(win);
    return json(title != nullptr ? title : "");
  }
  if (command == "theme") {
    // g_object_get writes through these pointers, so the types must match the properties: a
    // gboolean, not a bool, and a string pointer that receives a newly allocated copy for us to
    // free.
    gboolean prefer_dark = FALSE;
    gchar* theme_name = nullptr;
    g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &prefer_dark, "gtk-theme-name",
                 &theme_name, nullptr);
    GCharPtr name(theme_name);
    // Either sign is enough: the explicit preference, or a theme name ending in "-dark". The
    // suffix test is case-sensitive, so "Adwaita-dark" counts and "Adwaita-Dark" does not.
    const bool dark = prefer_dark || (name.get() != nullptr && g_str_has_suffix(name.get(), "-dark"));
    return json(dark ? "dark" : "light");
  }
  if (command == "inner_size") {
    int width = 0, height = 0;
    gtk_window_get_size(win, &width, &height);
    return size_json(width * scale, height * scale);
  }
  if (command == "outer_size") {
    const GdkRectangle r = frame_extents(w);
    return size_json(r.width * scale, r.height * scale);
  }
  if (command == "inner_position") {
    int x = 0, y = 0;
    if (GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(win))) gdk_window_get_origin(gdk, &x, &y);
    return position_json(x * scale, y * scale);
  }
  if (command == "outer_position") {
    const GdkRectangle r = frame_extents(w);
    return position_json(r.x * scale, r.y * scale);
  }
  // These four read the stored state, so a change just requested shows up only after the window
  // manager has reported it.
  if (command == "is_fullscreen") return flag(GDK_WINDOW_STATE_FULLSCREEN);
  if (command == "is_maximized") return flag(GDK_WINDOW_STATE_MAXIMIZED);
  if (command == "is_minimized") return flag(GDK_WINDOW_STATE_ICONIFIED);
  if (command == "is_always_on_top") return flag(GDK_WINDOW_STATE_ABOVE);
  if (command == "is_focused") return json(gtk_window_is_active(win) != FALSE);
  if (command == "is_decorated") return json(gtk_window_get_decorated(win) != FALSE);
  // GTK has no separate property for maximizing; internal_toggle_maximize likewise refuses on a
  // window that cannot be resized.
  if (command == "is_resizable" || command == "is_maximizable") return json(gtk_window_get_resizable(win) != FALSE);
  if (command == "is_minimizable") return json(w.config->minimizable);
  if (command == "is_closable") return json(gtk_window_get_deletable(win) != FALSE);
  if (command == "is_visible") return json(gtk_widget_get_visible(GTK_WIDGET(win)) != FALSE);
  if (command == "is_enabled") return json(gtk_widget_get_sensitive(GTK_WIDGET(win)) != FALSE);

  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(win));
  if (command == "current_monitor") {
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(win));
    return monitor_json(gdk != nullptr ? gdk_display_get_monitor_at_window(display, gdk) : nullptr);
  }
  if (command == "primary_monitor") {
    GdkMonitor* primary = gdk_display_get_primary_monitor(display);
    // Some display servers name no primary monitor. The first one then stands in, and null is left
    // for a display without monitors.
    if (primary == nullptr && gdk_display_get_n_monitors(display) > 0) primary = gdk_display_get_monitor(display, 0);
    return monitor_json(primary);
  }
  if (command == "available_monitors") {
    json list = json::array();
    for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
      list.push_back(monitor_json(gdk_display_get_monitor(display, i)));
    }
    return list;
  }
  if (command == "monitor_from_point") {
    auto monitor = monitor_at(w, args, command);
    if (!monitor) return Error{monitor.error()};
    return monitor_json(monitor.value());
  }
  if (command == "cursor_position") {
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
    double x = 0, y = 0;
    // The double variant keeps fractions: 100.5 at scale 2 becomes 201. Without a pointer device
    // the answer is 0, 0.
    if (pointer != nullptr) gdk_device_get_position_double(pointer, nullptr, &x, &y);
    return position_json(x * scale, y * scale);
  }
  if (command == "internal_toggle_maximize") {
    if (gtk_window_get_resizable(win)) {
      if (w.state & GDK_WINDOW_STATE_MAXIMIZED) gtk_window_unmaximize(win);
      else gtk_window_maximize(win);
    }
    return json(nullptr);
  }
  if (command == "set_fullscreen" || command == "set_simple_fullscreen") {
    // Without a separate "simple" mode on this platform both are the
    // window manager's fullscreen.
    auto value = bool_arg(args, command, "value");
    if (!value) return Error{value.error()};
    if (value.value()) gtk_window_fullscreen(win);
    else gtk_window_unfullscreen(win);
    return json(nullptr);
  }
  if (command == "set_background_color") {
    // A missing "color" and an explicit null look the same from here on, and both reset the
    // background to opaque white.
    const json color = args.value("color", json(nullptr));
    if (color.is_null()) {
      set_background(w, Rgba{255, 255, 255, 255});
      return json(nullptr);
    }
    auto rgba = color_value(color, command);
    // Returning before set_background leaves the current colour in place when the value cannot be
    // read.
    if (!rgba) return Error{rgba.error()};
    set_background(w, rgba.value());
    return json(nullptr);
  }
  return Error{"plugin:window|" + std::string(command) + " is not supported by this reader"};
}

CommandResult webview_command(WindowRecord& w, std::string_view command, const json& args) {
  (void)args;
  const int scale = scale_of(w);
  GtkAllocation a;
  gtk_widget_get_allocation(GTK_WIDGET(w.web_view), &a);
  // A window holds a single web view, which goes by the window's own label.
  if (command == "get_all_webviews") return json::array({json{{"label", w.label}, {"windowLabel", w.label}}});
  if (command == "webview_position") return position_json(a.x * scale, a.y * scale);
  if (command == "webview_size") return size_json(a.width * scale, a.height * scale);
  if (command == "internal_toggle_devtools") {
    WebKitSettings* settings = webkit_web_view_get_settings(w.web_view);
    // With developer extras off the command does nothing and still succeeds.
    if (webkit_settings_get_enable_developer_extras(settings)) {
      WebKitWebInspector* inspector = webkit_web_view_get_inspector(w.web_view);
      // The inspector has a web view of its own only while it is loaded, which serves as the test
      // for open or closed.
      if (webkit_web_inspector_get_web_view(inspector) != nullptr) webkit_web_inspector_close(inspector);
      else webkit_web_inspector_show(inspector);
    }
    return json(nullptr);
  }
  return Error{"plugin:webview|" + std::string(command) + " is not supported by this reader"};
}

}  // namespace lumaroc::shell::gtk
