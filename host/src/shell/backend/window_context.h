// The command context of a call from one window, the same on every
// backend; only posting to the UI thread and setting a window's background
// are the backend's own.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "shell/api/command_context.h"

namespace lumaroc::shell {

// What the command context of a window is made of.
struct WindowContextInputs {
  std::string label;
  // The window's native handle, null once it is destroyed; absent when no
  // window has the label.
  std::shared_ptr<std::atomic<void*>> handle;
  const ManagedState* managed = nullptr;
  // Queues a closure on the UI thread; false once the event loop has ended.
  std::function<bool(std::function<void()>)> post;
  // Runs on the UI thread: sets the background of the window with `label`
  // if it still exists.
  std::function<void(const std::string& label, Rgba color)> set_background;
};

CommandContext window_command_context(WindowContextInputs inputs);

}  // namespace lumaroc::shell
