// What a host command receives besides the page's arguments, and the shape
// of one row of the host command table.
//
// A row is {name, where it runs, handler}. The dispatcher matches the name
// exactly, runs UI-thread rows inside the dispatch call and moves worker-pool
// rows whole onto the worker pool; either way the handler's Result is the
// page's answer (a JSON value, or an error text that rejects the promise).
// The host's rows are listed in app/commands/command_table.cpp.
//
// The context is a plain record of callables so that tests can build one
// from fakes. Every member may be used from the thread the handler runs on.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "shell/api/managed_state.h"
#include "shell/api/result.h"
#include "shell/api/rgba.h"

namespace lumaroc::shell {

using CommandResult = Result<nlohmann::json>;

struct CommandContext {
  // Label of the calling window ("main").
  std::string window_label;

  // Native handle of the calling window: GtkWindow* on Linux, HWND on
  // Windows. Fails once the window is gone (or has no native window yet).
  std::function<Result<void*>()> native_window;

  // The application's managed state; lives as long as the application.
  const ManagedState* managed = nullptr;

  // Waits without holding anything: on a worker it blocks only the calling
  // task (the pool starts another thread for queued work meanwhile).
  std::function<void(std::chrono::milliseconds)> sleep_for;

  // Queues a closure on the UI thread, in order of posting. Closures posted
  // after the event loop has ended are dropped (their futures see a
  // broken promise).
  std::function<void(std::function<void()>)> post_to_ui;

  // Sets the calling window's background: (a) the native window's fill,
  // then (b) the web view's default background colour. Posts both to the
  // UI thread in that order and returns once they are queued; fails when
  // the window is gone or the application is shutting down.
  std::function<Status(Rgba)> set_background_color;

  // The registered T (see ManagedState::get).
  template <class T>
  T& state() const {
    return managed->get<T>();
  }

  // Runs `fn` on the UI thread and returns a future of its result. Never
  // wait on the future from the UI thread itself, and never while holding
  // a lock that a UI-thread closure could want.
  template <class F>
  auto run_on_ui(F fn) const -> std::future<std::invoke_result_t<F&>> {
    using R = std::invoke_result_t<F&>;
    auto task = std::make_shared<std::packaged_task<R()>>(std::move(fn));
    auto future = task->get_future();
    post_to_ui([task] { (*task)(); });
    return future;
  }
};

// Where a command runs.
enum class RunsOn { ui_thread, worker_pool };

using CommandHandler = CommandResult (*)(const CommandContext& context, const nlohmann::json& args);

// One row of the host command table.
struct HostCommand {
  std::string_view name;
  RunsOn runs_on;
  CommandHandler handler;
};

}  // namespace lumaroc::shell
