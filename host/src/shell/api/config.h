// The application's configuration record: identity, windows, security and
// the script bridge. Built into the executable as constant data.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace lumaroc::shell {

struct Size {
  double width = 0;
  double height = 0;
};

struct WindowConfig {
  std::string_view label;
  // Start page: a path below the private origin, or (development builds) a
  // full address of the local development server.
  std::string_view url;
  std::string_view title;
  Size inner_size{800, 600};
  std::optional<Size> min_inner_size;
  std::optional<Size> max_inner_size;
  std::optional<double> x, y;
  bool center = false;
  bool create = true;
  bool visible = true;
  bool focus = true;
  bool focusable = true;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool decorations = true;
  bool shadow = true;
  bool fullscreen = false;
  bool maximized = false;
  bool transparent = false;
  bool always_on_top = false;
  bool always_on_bottom = false;
  bool visible_on_all_workspaces = false;
  bool content_protected = false;
  bool skip_taskbar = false;
  bool drag_drop = true;
  bool zoom_hotkeys = false;
  bool incognito = false;
  bool javascript_disabled = false;
};

struct SecurityConfig {
  std::optional<std::string_view> csp;  // none: answers carry no policy
  std::optional<std::string_view> dev_csp;
  bool freeze_prototype = false;
  bool asset_protocol = false;
  bool isolation = false;  // the bridge is the plain one
};

// 32 × 32 pixels, RGBA, rows top to bottom.
struct WindowIcon {
  std::span<const std::uint8_t> rgba;
  int width = 0;
  int height = 0;
};

struct AppConfig {
  std::string_view product_name;
  std::string_view version;
  std::string_view identifier;
  std::span<const WindowConfig> windows;
  SecurityConfig security;
  bool with_global_shell = true;  // __SHELL__ in every page
  WindowIcon icon;
  // The origin pages may be loaded from: the private scheme origin, or the
  // development server's origin in development builds.
  std::string_view content_origin;
};

}  // namespace lumaroc::shell
