// The framework's built-in commands ("plugin:GROUP|NAME"). The capability
// check runs before these; they run on the UI thread. Their names (here and
// in window_commands.cpp) are what pages call and what the permission
// catalogue (acl/catalogue.json) grants: keep every one unchanged.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "shell/api/command_context.h"
#include "shell/api/config.h"
#include "shell/builtins/event_hub.h"

namespace lumaroc::shell {

inline constexpr std::string_view kShellVersion = "1.0.0";

// What the built-ins need of the backend. UI thread only.
class BuiltinHost {
 public:
  virtual ~BuiltinHost() = default;
  virtual const AppConfig& config() const = 0;
  virtual EventHub& events() = 0;
  // Calls callback `handler` of the page in `window` with `value`.
  virtual void deliver(const std::string& window, std::uint64_t handler, const nlohmann::json& value) = 0;
  // A named base directory ("home", "config", "appData", ...), if known.
  virtual std::optional<std::string> base_directory(std::string_view name) const = 0;
  // The "window" and "webview" groups, which need the native window.
  virtual CommandResult window_command(std::string_view command, const nlohmann::json& args,
                                       const std::string& caller) = 0;
  virtual CommandResult webview_command(std::string_view command, const nlohmann::json& args,
                                        const std::string& caller) = 0;
};

// What a page is answered for a built-in this reader does not offer:
// "plugin:GROUP|COMMAND is not supported by this reader".
std::string unsupported_text(std::string_view group, std::string_view command);

// Runs built-in `key` for a page of window `caller`; nullopt when no
// built-in has that key.
std::optional<CommandResult> run_builtin(BuiltinHost& host, std::string_view key, const nlohmann::json& args,
                                         const std::string& caller);

// The path group, separate for testing: pure functions of their arguments
// (and of the base directories for resolve_directory).
CommandResult path_command(const BuiltinHost& host, std::string_view command, const nlohmann::json& args);

}  // namespace lumaroc::shell
