// The application builder and the application: what the host assembles at
// start-up (setup step, managed state, invoke handler), built together with
// the generated context, then run on the calling thread's event loop.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "shell/acl/acl.h"
#include "shell/api/config.h"
#include "shell/api/invoke.h"
#include "shell/api/managed_state.h"
#include "shell/api/resolver.h"
#include "shell/api/result.h"

namespace lumaroc::shell {

// Everything generated when the executable is built: configuration,
// capability grant, and the content, reached through its resolver.
struct Context {
  const AppConfig* config = nullptr;
  const acl::ResolvedGrant* grant = nullptr;
  Resolver resolve;
};

class App;

using SetupFn = std::function<Status(App&)>;

// Events the event loop reports to the run callback.
enum class RunEvent { ready, exit_requested, exit };

class Builder {
 public:
  Builder();  // defaults: a setup step that succeeds, no invoke handler

  Builder& setup(SetupFn setup);
  Builder& invoke_handler(InvokeHandler handler);

  // Registers a T by type; fails when a T is already registered.
  template <class T, class... Args>
  Status manage(Args&&... args) {
    if (!managed_->manage<T>(std::forward<Args>(args)...)) {
      return Error{"state for this type is already managed"};
    }
    return {};
  }

  // Builds the application; the calling thread becomes its UI thread.
  Result<std::unique_ptr<App>> build(const Context& context);

 private:
  SetupFn setup_;
  InvokeHandler handler_;
  std::shared_ptr<ManagedState> managed_;
};

// The built application. Its backend lives in shell/gtk (Linux) or
// shell/win32 (Windows), which supply make_backend().
class App {
 public:
  class Backend {
   public:
    virtual ~Backend() = default;
    // Runs the event loop until the last window closes; errors are window
    // or web-view creation failures at start.
    virtual Result<int> run(App& app, const std::function<void(RunEvent)>& on_event) = 0;
  };

  // What the builder hands over.
  struct BuilderOutput {
    Context context;
    SetupFn setup;
    InvokeHandler handler;
    std::shared_ptr<ManagedState> managed;
  };

  explicit App(BuilderOutput parts);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Runs the event loop. Returns the process exit code, or the error of
  // creating the configured windows when the loop starts.
  Result<int> run(const std::function<void(RunEvent)>& on_event);

  const Context& context() const { return parts_.context; }
  const ManagedState& managed() const { return *parts_.managed; }
  const InvokeHandler& handler() const { return parts_.handler; }
  Status run_setup() { return parts_.setup(*this); }

 private:
  BuilderOutput parts_;
  std::unique_ptr<Backend> backend_;
};

// Made by the backend this build links (shell/gtk or shell/win32).
std::unique_ptr<App::Backend> make_backend();

}  // namespace lumaroc::shell
