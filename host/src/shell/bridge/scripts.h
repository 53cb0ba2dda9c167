// The page scripts of the script bridge, embedded when the executable is
// built (see embed_scripts.cmake).
#pragma once

#include <string_view>

namespace lumaroc::shell::bridge {

// Defines __SHELL__; contains the placeholder kTokenPlaceholder. Pages rely
// on the interface it defines, and the permission catalogue on the command
// names it sends: keep both unchanged.
extern const std::string_view kShellApiScript;
// Adds __SHELL__.log.
extern const std::string_view kLogAddonScript;

inline constexpr std::string_view kTokenPlaceholder = "__BRIDGE_TOKEN__";
inline constexpr std::string_view kHandlerName = "lumarocBridge";

}  // namespace lumaroc::shell::bridge
