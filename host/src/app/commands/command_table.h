// The host's own commands, which pages may call whatever the capability
// grant says.
#pragma once

#include <span>

#include "shell/api/command_context.h"

namespace lumaroc {

std::span<const shell::HostCommand> host_commands();

}  // namespace lumaroc
