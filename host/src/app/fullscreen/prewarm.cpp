// prewarm_window: dark-mode attribute first (whatever the colour), then the
// colour, then the backgrounds through the framework.
#include "app/fullscreen/prewarm.h"

#include "app/fullscreen/prewarm_color.h"

namespace lumaroc {

shell::Status prewarm_window(const platform::WindowCalls& calls, const PrewarmTarget& target,
                             std::string_view color) {
  if (target.hwnd) {
    const platform::DWORD dark = 1;
    calls.dwm_set_window_attribute(*target.hwnd, platform::DWMWA_USE_IMMERSIVE_DARK_MODE, &dark, sizeof dark);
  }
  const ColorParse parsed = parse_color(color);
  if (!parsed.color) return shell::Error{parsed.error};
  return target.set_background(*parsed.color);
}

}  // namespace lumaroc
