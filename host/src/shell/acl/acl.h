// The capability check: which built-in commands a page may call. The
// resolved table is generated when the executable is built from the
// permission catalogue and the application's grant.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace lumaroc::shell::acl {

// One permission that allows (or denies) a command, with where it applies.
struct PermissionRef {
  std::string_view permission;  // "core:window:default", "core:window:allow-is-fullscreen"
  std::span<const std::string_view> windows;   // window label patterns ("*" matches any run)
  std::span<const std::string_view> webviews;  // web view label patterns
  bool local_only = true;                      // only pages of the application's own origin
};

struct ResolvedCommand {
  std::string_view key;  // "plugin:GROUP|COMMAND"
  std::span<const PermissionRef> refs;
};

// Both lists sorted by key.
struct ResolvedGrant {
  std::span<const ResolvedCommand> allowed;
  std::span<const ResolvedCommand> denied;
};

// The application's grant, generated from its grant file.
const ResolvedGrant& compiled_grant();

// The command key: "plugin:", the group without its "core:" prefix, "|",
// the command.
std::string command_key(std::string_view group, std::string_view command);

// Allowed when some reference of the key's entry matches the window (or
// one of its web views) and the page's origin, and no deny entry does.
bool is_allowed(const ResolvedGrant& grant, std::string_view key, std::string_view window_label,
                std::string_view webview_label, bool local_origin);

// The text a refused call is rejected with.
std::string not_allowed_text(std::string_view command);

}  // namespace lumaroc::shell::acl
