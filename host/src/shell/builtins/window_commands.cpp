// Window and web-view built-ins over a backend's native window: the command
// table, argument reading and the answers' JSON shapes.
#include "shell/builtins/window_commands.h"

#include <array>
#include <utility>

#include "shell/api/command_args.h"
#include "shell/builtins/builtins.h"

namespace lumaroc::shell {

namespace {

using nlohmann::json;

json size_json(const PixelRect& r) { return json{{"width", r.width}, {"height", r.height}}; }
json position_json(double x, double y) { return json{{"x", x}, {"y", y}}; }
json position_json(const PixelRect& r) { return position_json(r.x, r.y); }

// An absent monitor becomes JSON null rather than an error. A monitor without a name still gives
// the full object, with a null "name".
json monitor_json(const std::optional<MonitorInfo>& monitor) {
  if (!monitor) return json(nullptr);
  return json{{"name", monitor->name ? json(*monitor->name) : json(nullptr)},
              {"size", size_json(monitor->area)},
              {"position", position_json(monitor->area)},
              {"workArea", {{"size", size_json(monitor->work_area)}, {"position", position_json(monitor->work_area)}}},
              {"scaleFactor", monitor->scale_factor}};
}

// Each query maps to one flag, so a new yes/no query needs only a row here. The array size is part
// of the type and must grow with it.
constexpr std::array<std::pair<std::string_view, WindowFlag>, 12> kFlagCommands{{
    {"is_fullscreen", WindowFlag::fullscreen},
    {"is_maximized", WindowFlag::maximized},
    {"is_minimized", WindowFlag::minimized},
    {"is_always_on_top", WindowFlag::always_on_top},
    {"is_focused", WindowFlag::focused},
    {"is_decorated", WindowFlag::decorated},
    {"is_resizable", WindowFlag::resizable},
    {"is_maximizable", WindowFlag::maximizable},
    {"is_minimizable", WindowFlag::minimizable},
    {"is_closable", WindowFlag::closable},
    {"is_visible", WindowFlag::visible},
    {"is_enabled", WindowFlag::enabled},
}};

}  // namespace

// Commands are tried in turn by exact name, and the first match returns. Setters answer JSON null
// on success; an Error is returned only for an argument that cannot be read or for a name that
// matches nothing here.
CommandResult window_command(BackendWindow& w, const std::vector<std::string>& labels, std::string_view command,
                             const json& args) {
  if (command == "get_all_windows") return json(labels);
  if (command == "scale_factor") return json(w.scale_factor());
  if (command == "title") return json(w.title());
  if (command == "theme") return json(w.prefers_dark_theme() ? "dark" : "light");
  if (command == "inner_size") return size_json(w.inner_area());
  if (command == "outer_size") return size_json(w.outer_area());
  if (command == "inner_position") return position_json(w.inner_area());
  if (command == "outer_position") return position_json(w.outer_area());
  for (const auto& [name, flag] : kFlagCommands) {
    if (command == name) return json(w.flag(flag));
  }
  if (command == "current_monitor") return monitor_json(w.current_monitor());
  if (command == "primary_monitor") return monitor_json(w.primary_monitor());
  if (command == "available_monitors") {
    // Starting from an explicit array makes the answer [] when there are no monitors; a default
    // json value would be null.
    json list = json::array();
    for (const MonitorInfo& monitor : w.available_monitors()) list.push_back(monitor_json(monitor));
    return list;
  }
  if (command == "monitor_from_point") {
    // x is read and checked before y, so when both are bad the page hears about x only.
    auto x = number_arg(args, command, "x");
    if (!x) return Error{x.error()};
    auto y = number_arg(args, command, "y");
    if (!y) return Error{y.error()};
    return monitor_json(w.monitor_at(x.value(), y.value()));
  }
  if (command == "cursor_position") {
    const PixelPoint p = w.cursor_position();
    return position_json(p.x, p.y);
  }
  if (command == "internal_toggle_maximize") {
    // A window that is not maximizable is left as it is, and the page still gets the normal null
    // answer. Otherwise the new state is the opposite of the current flag.
    if (w.flag(WindowFlag::maximizable)) w.set_maximized(!w.flag(WindowFlag::maximized));
    return json(nullptr);
  }
  if (command == "set_fullscreen" || command == "set_simple_fullscreen") {
    // No platform here has a separate "simple" mode: both are the
    // framework's own fullscreen.
    auto value = bool_arg(args, command, "value");
    if (!value) return Error{value.error()};
    w.set_fullscreen(value.value());
    return json(nullptr);
  }
  if (command == "set_background_color") {
    // A missing colour and an explicit null are treated alike: both keep the default below, opaque
    // white. Only a non-null value is parsed, and a parse error returns before the window is
    // touched.
    const json color = args.value("color", json(nullptr));
    Rgba rgba{255, 255, 255, 255};
    if (!color.is_null()) {
      auto parsed = color_value(color, command);
      if (!parsed) return Error{parsed.error()};
      rgba = parsed.value();
    }
    w.set_background(rgba);
    return json(nullptr);
  }
  return Error{unsupported_text("window", command)};
}

CommandResult webview_command(BackendWindow& w, const std::string& label, std::string_view command) {
  // Each window has one web view that shares its label, so the list always holds a single entry:
  // for label "main", both fields are "main".
  if (command == "get_all_webviews") return json::array({json{{"label", label}, {"windowLabel", label}}});
  if (command == "webview_position") return position_json(w.web_view_area());
  if (command == "webview_size") return size_json(w.web_view_area());
  if (command == "internal_toggle_devtools") {
    w.toggle_devtools();
    return json(nullptr);
  }
  return Error{unsupported_text("webview", command)};
}

}  // namespace lumaroc::shell
