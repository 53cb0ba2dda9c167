// The command prewarm_window: asks for the dark window frame, then paints
// the native window and the web view's default background in the page's
// colour, so a window that has not repainted yet shows that colour.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/window_calls.h"
#include "shell/api/command_context.h"
#include "shell/api/result.h"

namespace lumaroc {

struct PrewarmTarget {
  std::optional<platform::HWND> hwnd;  // absent when the handle could not be had
  // Sets the native window's fill, then the web view's default background.
  std::function<shell::Status(shell::Rgba)> set_background;
};

shell::Status prewarm_window(const platform::WindowCalls& calls, const PrewarmTarget& target,
                             std::string_view color);

// Command handler for the host command table: reads "color", answers null.
shell::CommandResult prewarm_window_command(const shell::CommandContext& context, const nlohmann::json& args);

// The same handler over other window calls (for tests).
shell::CommandResult prewarm_window_command_with(const platform::WindowCalls& calls,
                                                 const shell::CommandContext& context, const nlohmann::json& args);

}  // namespace lumaroc
