// The command context of a window's calls; see window_context.h.
#include "shell/backend/window_context.h"

#include <utility>

#include "shell/backend/worker_pool.h"

namespace lumaroc::shell {

// Assembles the context from copies of the handle and the post function, so its callables do not
// depend on the inputs after this returns; the managed state is only borrowed. The handle is
// loaded anew at each use, which turns a window destroyed in the meantime into an error.
CommandContext window_command_context(WindowContextInputs inputs) {
  CommandContext context;
  context.window_label = inputs.label;
  std::shared_ptr<std::atomic<void*>> handle = inputs.handle;
  context.native_window = [handle]() -> Result<void*> {
    void* native = handle ? handle->load() : nullptr;
    if (native == nullptr) return Error{"the window is gone"};
    return native;
  };
  context.managed = inputs.managed;
  context.sleep_for = &WorkerPool::sleep_for;
  auto post = std::move(inputs.post);
  context.post_to_ui = [post](std::function<void()> closure) { post(std::move(closure)); };
  context.set_background_color = [post, handle, label = std::move(inputs.label),
                                  set = std::move(inputs.set_background)](Rgba color) -> Status {
    if (!handle || handle->load() == nullptr) return Error{"the window is gone"};
    // Success means only that the change is queued; the window is looked up by label once the
    // closure runs.
    if (!post([set, label, color] { set(label, color); })) return Error{"the application is shutting down"};
    return {};
  };
  return context;
}

}  // namespace lumaroc::shell
