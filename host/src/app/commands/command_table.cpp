// The host command table: one row per command, matched by exact name.
#include "app/commands/command_table.h"

#include <array>

#include "app/fullscreen/fullscreen.h"
#include "app/fullscreen/prewarm.h"

namespace lumaroc {

namespace {

const std::array kCommands = {
    shell::HostCommand{"prewarm_window", shell::RunsOn::worker_pool, &prewarm_window_command},
    shell::HostCommand{"toggle_fullscreen", shell::RunsOn::worker_pool, &fullscreen::toggle_fullscreen_command},
    shell::HostCommand{"get_fullscreen_state", shell::RunsOn::ui_thread, &fullscreen::get_fullscreen_state_command},
};

}  // namespace

std::span<const shell::HostCommand> host_commands() { return kCommands; }

}  // namespace lumaroc
