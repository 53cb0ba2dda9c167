// get_fullscreen_state: reads FsState::is_fullscreen under its mutex.
#include "app/get_fullscreen_state.h"

#include "app/fs_state.h"

namespace lumaroc {

shell::CommandResult get_fullscreen_state(const shell::CommandContext& context, const nlohmann::json&) {
  auto state = context.state<FsStateMutex>().lock();
  if (!state) return shell::Error{shell::kPoisonedLockText};
  return nlohmann::json((*state)->is_fullscreen);
}

}  // namespace lumaroc
