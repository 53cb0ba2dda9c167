// Built-in commands that need no native window: application identity,
// events, paths; and the answer for groups this reader does not support.
#include "shell/builtins/builtins.h"

#include <array>
#include <filesystem>

#include "shell/api/command_args.h"

namespace lumaroc::shell {

namespace {

using nlohmann::json;

// Answers the built-in commands for application identity, events and paths, and passes those for
// windows and web views back to the host. run_builtin splits the key and picks the group; the
// group's function reads its arguments one by one and returns the error of the first that fails.
// No state is kept here: listeners live in the host's event hub, and emitted events reach pages
// through the host's deliver.
CommandResult app_command(BuiltinHost& host, std::string_view command, const json& args) {
  const AppConfig& config = host.config();
  if (command == "version") return json(config.version);
  if (command == "name") return json(config.product_name);
  if (command == "identifier") return json(config.identifier);
  if (command == "shell_version") return json(kShellVersion);
  if (command == "bundle_type") return json(nullptr);  // run from the build, not from an installer package
  if (command == "register_listener" || command == "remove_listener") {
    // Application-level events (mobile back button and the like) never
    // occur on this platform: the registration is accepted and inert.
    auto event = string_arg(args, command, "event");
    if (!event) return Error{event.error()};
    return json(nullptr);
  }
  return Error{unsupported_text("app", command)};
}

// Member `key` of an event target object into `out`: absent or null leaves
// `out` as it is; any other value than a string is refused.
bool target_member(const json& target, const char* key, std::string& out) {
  const auto it = target.find(key);
  if (it == target.end() || it->is_null()) return true;
  if (!it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

std::string bad_target_text(std::string_view command, const json& target) {
  return invalid_args_text(command, "target", type_mismatch_detail(target, "an event target"));
}

// The event name is required and checked before the command is looked at, so a bad name is
// reported even for an unknown command.
CommandResult event_command(BuiltinHost& host, std::string_view command, const json& args, const std::string& caller) {
  auto event = string_arg(args, command, "event");
  if (!event) return Error{event.error()};
  if (!EventHub::valid_event_name(event.value())) {
    return Error{"Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`."};
  }
  if (command == "listen") {
    auto handler = id_arg(args, command, "handler");
    if (!handler) return Error{handler.error()};
    const json target = args.value("target", json(nullptr));
    // These defaults stand when the target is null or lacks a member, so a listener without a
    // target is registered as kind "Any" with an empty label.
    std::string kind = "Any", label;
    if (!target.is_null() &&
        !(target.is_object() && target_member(target, "kind", kind) && target_member(target, "label", label))) {
      return Error{bad_target_text(command, target)};
    }
    return json(host.events().listen(caller, event.value(), json{{"kind", kind}, {"label", label}}, handler.value()));
  }
  if (command == "unlisten") {
    auto id = id_arg(args, command, "eventId");
    if (!id) return Error{id.error()};
    host.events().unlisten(caller, event.value(), id.value());
    return json(nullptr);
  }
  const json payload = args.value("payload", json(nullptr));
  std::string label;
  // Stays null for a plain emit, which tells the hub that no label was given; emit_to points it at
  // the label, even an empty one.
  const std::string* target = nullptr;
  if (command == "emit_to") {
    const json t = args.value("target", json(nullptr));
    // A bare string is short for an object with that label: "main" and {"label": "main"} select
    // the same target, and the object's other members are not read.
    if (t.is_string()) label = t.get<std::string>();
    else if (!t.is_object() || !target_member(t, "label", label)) return Error{bad_target_text(command, t)};
    target = &label;
  } else if (command != "emit") {
    return Error{unsupported_text("event", command)};
  }
  for (const auto& d : host.events().deliveries(event.value(), target)) {
    host.deliver(d.window, d.handler, json{{"event", event.value()}, {"id", d.event_id}, {"payload", payload}});
  }
  return json(nullptr);
}

// Works on the text alone, without touching the file system or resolving links. For example
// "a/./b/../c/" becomes "a/c/" and then loses its final slash; a lone "/" is kept by the size
// test, and an empty path becomes ".".
std::string normalized(const std::filesystem::path& p) {
  std::string out = p.lexically_normal().string();
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out.empty() ? "." : out;
}

Result<std::vector<std::string>> string_list(const json& args, std::string_view command, std::string_view key) {
  auto value = any_arg(args, command, key);
  if (!value) return Error{value.error()};
  std::vector<std::string> out;
  // One element of another type refuses the whole list; an empty array is accepted.
  const bool ok = value.value().is_array() &&
                  std::all_of(value.value().begin(), value.value().end(), [](const json& v) { return v.is_string(); });
  if (!ok) return Error{invalid_args_text(command, key, type_mismatch_detail(value.value(), "a sequence of strings"))};
  for (const auto& v : value.value()) out.push_back(v.get<std::string>());
  return out;
}

}  // namespace

CommandResult path_command(const BuiltinHost& host, std::string_view command, const json& args) {
  namespace fs = std::filesystem;
  if (command == "join" || command == "resolve") {
    auto paths = string_list(args, command, "paths");
    if (!paths) return Error{paths.error()};
    fs::path joined = command == "resolve" ? fs::current_path() : fs::path();
    // An absolute piece discards what was joined before it: "a", "/b", "c" give "/b/c". With no
    // pieces, join gives "." and resolve the host's current directory.
    for (const auto& p : paths.value()) joined /= p;
    return json(normalized(joined));
  }
  if (command == "resolve_directory") {
    auto directory = string_arg(args, command, "directory");
    if (!directory) return Error{directory.error()};
    auto tail = optional_string_arg(args, command, "path");
    if (!tail) return Error{tail.error()};
    const auto base = host.base_directory(directory.value());
    if (!base) return Error{"unknown path: no " + directory.value() + " directory on this system"};
    fs::path p(*base);
    if (tail.value()) p /= *tail.value();
    return json(normalized(p));
  }
  // The remaining commands all take "path", so a missing one is reported before an unknown command
  // is.
  auto text = string_arg(args, command, "path");
  if (!text) return Error{text.error()};
  const fs::path p(text.value());
  if (command == "normalize") return json(normalized(p));
  if (command == "is_absolute") return json(p.is_absolute());
  if (command == "dirname") {
    // Normalizing first keeps a trailing slash from counting as a level: "/a/b/" gives "/a". A
    // single relative name such as "a" has no parent and fails, while "/" is its own parent.
    const fs::path parent = fs::path(normalized(p)).parent_path();
    if (parent.empty()) return Error{"Couldn't get the parent directory"};
    return json(parent.string());
  }
  if (command == "extname") {
    // Only the last extension counts, so "x.tar.gz" gives "gz". A name like ".profile" has none,
    // and "x." yields just the dot; the size test refuses both.
    const std::string ext = p.filename().extension().string();
    if (ext.size() < 2) return Error{"Couldn't get the extension of the file"};
    return json(ext.substr(1));
  }
  if (command == "basename") {
    std::string name = fs::path(normalized(p)).filename().string();
    // The root has no file name, and "." or ".." would name a directory only by its position.
    if (name.empty() || name == "." || name == "..") return Error{"Couldn't get the basename"};
    auto ext = optional_string_arg(args, command, "ext");
    if (!ext) return Error{ext.error()};
    // The suffix is cut exactly as given: "x.txt" loses ".txt" to become "x", but with "txt" it
    // becomes "x.". A name equal to the suffix is kept, so the result is never empty.
    if (ext.value() && name.size() > ext.value()->size() && name.ends_with(*ext.value())) {
      name.resize(name.size() - ext.value()->size());
    }
    return json(name);
  }
  return Error{unsupported_text("path", command)};
}

std::string unsupported_text(std::string_view group, std::string_view command) {
  return "plugin:" + std::string(group) + "|" + std::string(command) + " is not supported by this reader";
}

// Splits "plugin:path|join" into group "path" and command "join". An empty optional means the name
// is unknown, which route_call answers as not found; an error inside it comes from a group that is
// known.
std::optional<CommandResult> run_builtin(BuiltinHost& host, std::string_view key, const json& args,
                                         const std::string& caller) {
  constexpr std::string_view kPrefix = "plugin:";
  if (!key.starts_with(kPrefix)) return std::nullopt;
  // The prefix holds no bar, so a bar found here lies behind it and the group's length cannot
  // wrap. Any further bars stay part of the command.
  const auto bar = key.find('|');
  if (bar == std::string_view::npos) return std::nullopt;
  const std::string_view group = key.substr(kPrefix.size(), bar - kPrefix.size());
  const std::string_view command = key.substr(bar + 1);
  if (group == "app") return app_command(host, command, args);
  if (group == "event") return event_command(host, command, args, caller);
  if (group == "path") return path_command(host, command, args);
  if (group == "window") return host.window_command(command, args, caller);
  if (group == "webview") return host.webview_command(command, args, caller);
  // These groups are recognised only to be answered as unsupported, whatever the command, instead
  // of as unknown names.
  constexpr std::array<std::string_view, 4> kUnsupported = {"menu", "tray", "image", "resources"};
  if (std::find(kUnsupported.begin(), kUnsupported.end(), group) != kUnsupported.end()) {
    return CommandResult(Error{unsupported_text(group, command)});
  }
  return std::nullopt;
}

}  // namespace lumaroc::shell
