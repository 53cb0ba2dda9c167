// The "window" and "webview" built-in groups, the same on every backend:
// command names, arguments, answers and error texts. The native work is the
// backend's, through BackendWindow. UI thread only. Pages and the permission
// catalogue rely on the command names: keep them unchanged.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/api/command_context.h"
#include "shell/builtins/backend_window.h"

namespace lumaroc::shell {

// Runs `plugin:window|COMMAND` on `window`; `labels` are those of every live
// window, for get_all_windows.
CommandResult window_command(BackendWindow& window, const std::vector<std::string>& labels,
                             std::string_view command, const nlohmann::json& args);

// Runs `plugin:webview|COMMAND` on the web view of the window `label`.
CommandResult webview_command(BackendWindow& window, const std::string& label, std::string_view command);

}  // namespace lumaroc::shell
