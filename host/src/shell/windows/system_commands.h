// The framework's built-in window commands and base directories on Win32:
// sizes and positions in physical pixels, monitors, state queries, the few
// changes the grant can allow, and the user's known folders. No WebView2
// here (the web view's background is set through WindowTarget).
#pragma once

#include <windows.h>
#include <shlobj.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/command_context.h"
#include "shell/config.h"

namespace lumaroc::shell::windows {

// The framework's own fullscreen (set_fullscreen), apart from the host's
// borderless one: what it saved on entering.
struct FullscreenRecord {
  bool on = false;
  LONG_PTR style = 0;
  LONG_PTR ex_style = 0;
  WINDOWPLACEMENT placement{};
};

struct WindowTarget {
  HWND hwnd = nullptr;
  const WindowConfig* config = nullptr;
  FullscreenRecord* fullscreen = nullptr;
  std::function<void(Rgba)> set_background;  // native fill and web view
};

// Runs built-in `plugin:window|COMMAND` on the target window (UI thread).
CommandResult window_command(WindowTarget& target, const std::vector<std::string>& labels, std::string_view command,
                             const nlohmann::json& args);

// A known folder's path (SHGetKnownFolderPath), if the system has it.
std::optional<std::wstring> known_folder(REFKNOWNFOLDERID id);

// A named base directory ("home", "appData", ...), as UTF-8.
std::optional<std::string> base_directory(std::string_view name, std::string_view identifier);

}  // namespace lumaroc::shell::windows
