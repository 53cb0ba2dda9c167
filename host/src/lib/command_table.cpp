// The host command table: one row per command, matched by exact name.
#include "lib/command_table.h"

#include <array>

#include "lib/get_fullscreen_state.h"

namespace lumaroc {

namespace {

const std::array kCommands = {
    shell::HostCommand{"get_fullscreen_state", shell::RunsOn::ui_thread, &get_fullscreen_state},
};

}  // namespace

std::span<const shell::HostCommand> host_commands() { return kCommands; }

}  // namespace lumaroc
