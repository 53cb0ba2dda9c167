// Routing of bridge calls; see route.h.
#include "shell/backend/route.h"

#include <exception>
#include <optional>
#include <utility>

namespace lumaroc::shell {

// A name starting with "plugin:" never reaches the application's handler: it is refused, run as a
// built-in or answered as not found here. All other names go to the handler.
void route_call(const CallRoutes& routes, const std::string& window_label, const std::string& command,
                nlohmann::json args, Reply reply) {
  if (command.starts_with("plugin:")) {
    if (!acl::is_allowed(routes.grant, command, window_label, window_label, true)) {
      reply(Error{acl::not_allowed_text(command)});
      return;
    }
    // Empty after the call only when no built-in has this key; an exception fills it, so a failed
    // command and an unknown one get different texts.
    std::optional<CommandResult> result;
    try {
      result = run_builtin(routes.builtins, command, args, window_label);
    } catch (const std::exception& e) {
      // A page's arguments must never take the host down: the call fails.
      result = CommandResult(Error{command + " failed: " + e.what()});
    }
    reply(result ? std::move(*result) : CommandResult(Error{not_found_text(command)}));
    return;
  }
  // The request takes a copy of `reply`, so the original can still reject the call when the
  // handler is empty or returns false.
  InvokeRequest request{command, std::move(args), window_label, reply};
  if (!routes.handler || !routes.handler(request, routes.runtime)) reply(Error{not_found_text(command)});
}

// The `&&` makes the script do nothing on a page without the function. Non-ASCII is escaped and
// invalid UTF-8 replaced instead of throwing. Handler 7 with value 1 ends in `(7, 1);`.
std::string deliver_script(std::uint64_t handler, const nlohmann::json& value) {
  return "window.__SHELL_DELIVER__ && window.__SHELL_DELIVER__(" + std::to_string(handler) + ", " +
         value.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace) + ");";
}

}  // namespace lumaroc::shell
