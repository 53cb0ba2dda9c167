// The configuration record: identity, the one main window, security
// settings and the window icon. Development builds load the window from
// the local development server instead of the bundle.
#include "app/startup/app_config.h"

#include <array>
#include <cstdint>
#include <span>

#include "server/origin.h"

namespace lumaroc {

// Generated from icons/32x32.png when the executable is built.
extern const std::uint8_t kWindowIconRgba[4096];

namespace {

#ifdef LUMAROC_DEV_URL
constexpr std::string_view kStartUrl = LUMAROC_DEV_URL;
constexpr std::string_view kContentOrigin = LUMAROC_DEV_ORIGIN;
#else
constexpr std::string_view kStartUrl = "index.html";
constexpr std::string_view kContentOrigin = server::kSchemeOrigin;
#endif

constexpr shell::WindowConfig make_main_window() {
  shell::WindowConfig w;
  w.label = "main";
  w.url = kStartUrl;
  w.title = "Lumaroc";
  w.inner_size = {1200, 800};
  w.min_inner_size = shell::Size{600, 400};
  w.center = true;
  w.zoom_hotkeys = false;
  return w;
}

const std::array<shell::WindowConfig, 1> kWindows = {make_main_window()};

}  // namespace

const shell::AppConfig& app_config() {
  static const shell::AppConfig config{
      .product_name = "Lumaroc",
      .version = "0.9.2",
      .identifier = "com.lumaroc.dev",
      .windows = kWindows,
      .security = {},
      .with_global_shell = true,
      .icon = {std::span<const std::uint8_t>(kWindowIconRgba, sizeof kWindowIconRgba), 32, 32},
      .content_origin = kContentOrigin,
  };
  return config;
}

}  // namespace lumaroc
