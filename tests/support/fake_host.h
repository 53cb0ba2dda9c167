// A host without a window for the tests and fuzzers of the framework and the
// host's commands: it is both the runtime a command runs against and the
// host of the built-in commands. It answers from fixed values, records what
// it is asked to do on a window or a page, and runs spawned tasks at once or
// on a real worker pool.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/api/invoke.h"
#include "shell/api/managed_state.h"
#include "shell/backend/worker_pool.h"
#include "shell/builtins/builtins.h"
#include "shell/builtins/event_hub.h"

namespace lumaroc::test_support {

class FakeHost : public shell::Runtime, public shell::BuiltinHost {
 public:
  // --- set by a test before use ---------------------------------------------
  // The calling window's native handle: none unless a test gives one.
  std::function<shell::Result<void*>()> native_window = [] {
    return shell::Result<void*>(shell::Error{"no window in tests"});
  };
  // The command context's wait: a real one unless a test replaces it.
  std::function<void(std::chrono::milliseconds)> sleep_for = &shell::WorkerPool::sleep_for;
  // Spawned tasks go to a real worker pool instead of running at once.
  bool spawn_on_pool = false;
  // What every window and web-view built-in answers; the next one throws
  // instead when throw_next is set.
  shell::CommandResult native_answer = nlohmann::json(true);
  bool throw_next = false;

  // --- the application's state and what the host saw -------------------------
  shell::ManagedState managed;
  std::atomic<int> spawned{0};
  std::vector<std::string> native_calls;  // "command@caller", window and web-view built-ins
  std::vector<std::string> delivered;     // the scripts a backend would run in the page

  // Runtime
  shell::CommandContext command_context(const std::string& window_label) override;
  void spawn(std::function<void()> task) override;

  // BuiltinHost: the reader's identity and its one window "main"; base
  // directories "home" and "appData" below /home/reader.
  const shell::AppConfig& config() const override;
  shell::EventHub& events() override { return events_; }
  void deliver(const std::string& window, std::uint64_t handler, const nlohmann::json& value) override;
  std::optional<std::string> base_directory(std::string_view name) const override;
  shell::CommandResult window_command(std::string_view command, const nlohmann::json& args,
                                      const std::string& caller) override;
  shell::CommandResult webview_command(std::string_view command, const nlohmann::json& args,
                                       const std::string& caller) override;

 private:
  shell::CommandResult native_command(std::string_view command, const std::string& caller);

  shell::EventHub events_;
  // Last, so that it joins its threads before the state their tasks use goes.
  shell::WorkerPool pool_;
};

}  // namespace lumaroc::test_support
