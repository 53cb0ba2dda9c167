// get_fullscreen_state: the fullscreen flag as the host believes it.
#pragma once

#include <nlohmann/json.hpp>

#include "shell/command_context.h"

namespace lumaroc {

// UI thread. Locks the managed FsState mutex briefly.
shell::CommandResult get_fullscreen_state(const shell::CommandContext& context, const nlohmann::json& args);

}  // namespace lumaroc
