// What every backend does alike once it has windows and a UI thread: the
// worker pool, the event hub, the command context of a window's calls, the
// built-ins that need a window (through its BackendWindow), and bridge calls
// routed and answered on the UI thread. A backend owns one BackendCore and
// supplies its windows through Natives.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/app.h"
#include "shell/backend_window.h"
#include "shell/builtins.h"
#include "shell/event_hub.h"
#include "shell/invoke.h"
#include "shell/worker_pool.h"

namespace lumaroc::shell {

class BackendCore final : public Runtime, public BuiltinHost {
 public:
  // What the core asks of its backend. UI thread only.
  class Natives {
   public:
    virtual ~Natives() = default;
    // The live window with `label`; null when there is none (any more).
    virtual BackendWindow* window(std::string_view label) = 0;
    // The labels of the live windows, in order of creation.
    virtual std::vector<std::string> window_labels() = 0;
    // Runs `script` in the page of window `label`, if it still has one.
    virtual void run_script(const std::string& label, const std::string& script) = 0;
    virtual std::optional<std::string> base_directory(std::string_view name) const = 0;
  };

  // Queues a closure on the UI thread from any thread; false once the event
  // loop has ended (the closure is dropped).
  using Post = std::function<bool(std::function<void()>)>;

  explicit BackendCore(Natives& natives) : natives_(natives) {}
  ~BackendCore() override { stop_workers(); }
  BackendCore(const BackendCore&) = delete;
  BackendCore& operator=(const BackendCore&) = delete;

  // On the UI thread, before any call arrives.
  void start(App& app, Post post);
  // Joins the worker pool after each task's current step; call once the UI
  // queue is closed, so that late answers are refused there.
  void stop_workers() { pool_.reset(); }

  // Routes one bridge call of a page of window `label`; `own_page`: the
  // calling document is of the application's own origin.
  void route(const std::string& label, const std::string& command, nlohmann::json args, Reply reply,
             bool own_page);
  // A reply channel whose `send` runs on the UI thread whatever thread
  // answers.
  Reply reply_on_ui(std::function<void(const CommandResult&)> send) const;

  // --- Runtime ---------------------------------------------------------
  CommandContext command_context(const std::string& label) override;
  void spawn(std::function<void()> task) override;

  // --- BuiltinHost -----------------------------------------------------
  const AppConfig& config() const override { return *app_->context().config; }
  EventHub& events() override { return events_; }
  void deliver(const std::string& window, std::uint64_t handler, const nlohmann::json& value) override;
  std::optional<std::string> base_directory(std::string_view name) const override {
    return natives_.base_directory(name);
  }
  CommandResult window_command(std::string_view command, const nlohmann::json& args,
                               const std::string& caller) override;
  CommandResult webview_command(std::string_view command, const nlohmann::json& args,
                                const std::string& caller) override;

 private:
  // The window named by the arguments' "label", else the caller's.
  std::pair<BackendWindow*, std::string> target(const nlohmann::json& args, const std::string& caller);

  Natives& natives_;
  App* app_ = nullptr;
  Post post_;
  std::thread::id ui_thread_;
  EventHub events_;
  std::once_flag pool_once_;
  std::unique_ptr<WorkerPool> pool_;
};

}  // namespace lumaroc::shell
