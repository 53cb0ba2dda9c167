// What every backend's window record holds besides its native parts: the
// label and configuration the window was made from, and its native handle
// (GtkWindow*, HWND) as commands on other threads share it.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "shell/api/config.h"
#include "shell/builtins/backend_window.h"

namespace lumaroc::shell {

struct WindowRecordBase : BackendWindow {
  std::string label;
  const WindowConfig* config = nullptr;
  // Null once the window is destroyed.
  std::shared_ptr<std::atomic<void*>> handle;

  std::shared_ptr<std::atomic<void*>> shared_handle() override { return handle; }
};

}  // namespace lumaroc::shell
