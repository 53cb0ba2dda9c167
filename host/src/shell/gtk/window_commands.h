// The "window" and "webview" built-in groups over a GTK window with its
// WebKit web view. UI thread only.
#pragma once

#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/command_context.h"
#include "shell/gtk/window_record.h"

namespace lumaroc::shell::gtk {

CommandResult window_command(WindowRecord& window, const std::vector<std::string>& labels, std::string_view command,
                             const nlohmann::json& args);
CommandResult webview_command(WindowRecord& window, std::string_view command, const nlohmann::json& args);

// Paints the window's fill and the web view's default background.
void set_background(WindowRecord& window, const Rgba& color);

}  // namespace lumaroc::shell::gtk
