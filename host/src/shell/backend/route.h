// Where one bridge call goes, the same on every backend: built-in commands
// ("plugin:...") after the capability check, everything else to the
// application's invoke handler; unknown names are rejected.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "shell/acl/acl.h"
#include "shell/api/invoke.h"
#include "shell/builtins/builtins.h"

namespace lumaroc::shell {

struct CallRoutes {
  const acl::ResolvedGrant& grant;
  const InvokeHandler& handler;
  Runtime& runtime;
  BuiltinHost& builtins;
};

// The caller is a document of the application's own origin: the backend
// refuses every other page before routing.
void route_call(const CallRoutes& routes, const std::string& window_label, const std::string& command,
                nlohmann::json args, Reply reply);

// The script that hands `value` to callback `handler` of a page.
std::string deliver_script(std::uint64_t handler, const nlohmann::json& value);

}  // namespace lumaroc::shell
