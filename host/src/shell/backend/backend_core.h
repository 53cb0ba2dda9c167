// What every backend does alike once it has windows and a UI thread: the
// order of a run, the worker pool, the event hub, the command context of a
// window's calls, the built-ins that need a window (through its
// BackendWindow), the named base directories, the start address, which
// addresses are the application's own and the navigation allow-list, bridge
// messages accepted, routed and answered on the UI thread, and the end of
// the event loop with the last window. A backend owns one BackendCore and
// supplies the native primitives through BackendPrimitives and the steps of
// its run through RunSteps.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/api/app.h"
#include "shell/api/invoke.h"
#include "shell/api/result.h"
#include "shell/backend/worker_pool.h"
#include "shell/bridge/message.h"
#include "shell/bridge/token.h"
#include "shell/builtins/backend_window.h"
#include "shell/builtins/builtins.h"
#include "shell/builtins/event_hub.h"

namespace lumaroc::shell {

// Tells whether an address belongs to the application's own origin.
using OwnAddressRule = std::function<bool(std::string_view address)>;

// Only documents of the application's own origin reach the bridge; other
// frames and origins can post to the message handler but are refused.
// `page_address`: the calling document's address, nullopt when its window
// or page is gone.
bool accepts_bridge_call(std::optional<std::string_view> page_address, const OwnAddressRule& is_own_address);

class BackendCore final : public Runtime, public BuiltinHost {
 public:
  // What the core asks of its backend: the native primitives. UI thread
  // only.
  class BackendPrimitives {
   public:
    virtual ~BackendPrimitives() = default;
    // The live window with `label`; null when there is none (any more).
    virtual BackendWindow* window(std::string_view label) = 0;
    // The labels of the live windows, in order of creation.
    virtual std::vector<std::string> window_labels() = 0;
    // Runs `script` in the page of window `label`, if it still has one.
    virtual void run_script(const std::string& label, const std::string& script) = 0;
    // The system folder `name` ("home", "config", "data", "localData",
    // "cache", "temp", "runtime", "executable", or one of the user's folders
    // "desktop" ... "video") with the folders `below` it appended; nullopt
    // when the system has none of that name.
    virtual std::optional<std::string> system_folder(std::string_view name,
                                                     std::span<const std::string> below) const = 0;
    // Lets go of the native window and web view of `label`, just destroyed;
    // afterwards window(label) is null.
    virtual void release_window(const std::string& label) = 0;
    // Ends the event loop.
    virtual void quit() = 0;
    // Notes in the backend's debug log that a bridge message was answered
    // with `reason` instead of being routed. Never handed the message: it
    // may carry the token.
    virtual void note_refused_message(std::optional<std::string_view> page_address, std::string_view reason) {
      (void)page_address;
      (void)reason;
    }
  };

  // The steps of a backend's App::Backend::run, which run() takes in this
  // order. A step that fails after open ends the run through fail().
  class RunSteps {
   public:
    virtual ~RunSteps() = default;
    // Claims the UI thread, starts the core (start) and opens the window
    // system.
    virtual Status open(App& app) = 0;
    // Each configured window to create at start, in order.
    virtual Status create_window(const WindowConfig& window) = 0;
    // After the last window, what must be ready before the setup hook runs.
    virtual Status windows_created() { return {}; }
    // The answer to a failure after open, once what it left is undone.
    virtual Result<int> fail(const std::string& text) { return Error{text}; }
    // The event loop, until quit(); answers the exit code.
    virtual int loop() = 0;
    // After the loop and RunEvent::exit: the UI thread's queue closes.
    virtual void close() = 0;
  };

  // Queues a closure on the UI thread from any thread; false once the event
  // loop has ended (the closure is dropped).
  using Post = std::function<bool(std::function<void()>)>;

  explicit BackendCore(BackendPrimitives& primitives) : primitives_(primitives), token_(bridge::new_token()) {}
  ~BackendCore() override { stop_workers(); }
  BackendCore(const BackendCore&) = delete;
  BackendCore& operator=(const BackendCore&) = delete;

  // App::Backend::run: open, the windows, windows_created, the
  // application's setup hook, RunEvent::ready, the loop, RunEvent::exit,
  // close.
  Result<int> run(App& app, const std::function<void(RunEvent)>& on_event, RunSteps& steps);

  // On the UI thread, before any call arrives. `origin`: the origin the web
  // views load, as they see it. `is_own`: which addresses are of it, where
  // that is more than the addresses under it (server::is_under_origin).
  void start(App& app, Post post, std::string origin, OwnAddressRule is_own = {});
  // Joins the worker pool after each task's current step; call once the UI
  // queue is closed, so that late answers are refused there.
  void stop_workers() { pool_.reset(); }

  // The token the page script carries in every bridge call.
  const std::string& token() const { return token_; }
  // The address a window's configured `url` starts at: itself when it is
  // absolute, else under the origin.
  std::string start_address(std::string_view url) const;
  // True when `address` is of the origin the web views load.
  bool is_own_address(std::string_view address) const;
  // The navigation allow-list: the own origin and about: pages.
  bool may_navigate(std::string_view address) const;

  // One bridge message of the page of window `label`, whose document is at
  // `page_address`: refused unless accepts_bridge_call, else decoded (by
  // `decode`, which checks the token) and routed; answered through `reply`.
  // A message refused or not decoded is noted through note_refused_message.
  void receive_bridge_message(const std::string& label, std::optional<std::string_view> page_address,
                              const std::function<Result<bridge::Call>()>& decode, Reply reply);
  // A reply channel whose `send` runs on the UI thread whatever thread
  // answers.
  Reply reply_on_ui(std::function<void(const CommandResult&)> send) const;

  // A window's page was replaced by a new document: its listeners go.
  void page_changed(const std::string& label);
  // The native window of `label` was destroyed: its handle reads null, its
  // listeners go, the backend releases it, and the event loop ends when no
  // window is left.
  void window_destroyed(const std::string& label);

  // --- Runtime ---------------------------------------------------------
  CommandContext command_context(const std::string& label) override;
  void spawn(std::function<void()> task) override;

  // --- BuiltinHost -----------------------------------------------------
  const AppConfig& config() const override { return *app_->context().config; }
  EventHub& events() override { return events_; }
  void deliver(const std::string& window, std::uint64_t handler, const nlohmann::json& value) override;
  // The system folders by name, and the application's own folders: its
  // identifier's folder below one of them.
  std::optional<std::string> base_directory(std::string_view name) const override;
  CommandResult window_command(std::string_view command, const nlohmann::json& args,
                               const std::string& caller) override;
  CommandResult webview_command(std::string_view command, const nlohmann::json& args,
                                const std::string& caller) override;

 private:
  // The window named by the arguments' "label", else the caller's.
  std::pair<BackendWindow*, std::string> target(const nlohmann::json& args, const std::string& caller);

  BackendPrimitives& primitives_;
  const std::string token_;
  std::string origin_;
  OwnAddressRule is_own_;
  App* app_ = nullptr;
  Post post_;
  std::thread::id ui_thread_;
  EventHub events_;
  std::once_flag pool_once_;
  std::unique_ptr<WorkerPool> pool_;
};

}  // namespace lumaroc::shell
