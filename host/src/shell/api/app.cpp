// Builder and application: the platform-neutral half of start-up.
#include "shell/api/app.h"

namespace lumaroc::shell {

// The default setup step succeeds, so App::run_setup can call it without a test.
Builder::Builder()
    : setup_([](App&) { return Status(); }), managed_(std::make_shared<ManagedState>()) {}

Builder& Builder::setup(SetupFn setup) {
  setup_ = std::move(setup);
  return *this;
}

Builder& Builder::invoke_handler(InvokeHandler handler) {
  handler_ = std::move(handler);
  return *this;
}

// The checks come before the moves, so a failed build leaves the builder intact. A successful one
// empties setup_ and handler_, while managed_ is shared with the App.
Result<std::unique_ptr<App>> Builder::build(const Context& context) {
  if (context.config == nullptr || context.grant == nullptr || !context.resolve) {
    return Error{"Context { incomplete: configuration, grant and bundle are all required }"};
  }
  if (context.config->windows.empty()) return Error{"Config { windows: [] }: no window to create"};
  // Calling an empty std::function throws; returning false leaves the request untaken.
  if (!handler_) handler_ = [](InvokeRequest&, Runtime&) { return false; };
  return std::make_unique<App>(App::BuilderOutput{context, std::move(setup_), std::move(handler_), managed_});
}

// backend_ is declared after parts_, so it is destroyed first, while the parts still exist.
App::App(BuilderOutput parts) : parts_(std::move(parts)), backend_(make_backend()) {}

App::~App() = default;

Result<int> App::run(const std::function<void(RunEvent)>& on_event) { return backend_->run(*this, on_event); }

}  // namespace lumaroc::shell
