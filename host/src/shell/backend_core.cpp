// The part of a backend that is the same on every platform; see
// backend_core.h.
#include "shell/backend_core.h"

#include <utility>

#include "shell/route.h"
#include "shell/window_commands.h"
#include "shell/window_context.h"

namespace lumaroc::shell {

using nlohmann::json;

// Records the application, the post function and the calling thread as the UI thread; the other
// methods rely on these, so it must run first. A call enters through route, which hands this
// object to route_call both as runtime and as host of the built-ins. Window and webview commands
// then come back here, find their window through Natives and run the shared functions.
void BackendCore::start(App& app, Post post) {
  app_ = &app;
  post_ = std::move(post);
  ui_thread_ = std::this_thread::get_id();
}

void BackendCore::route(const std::string& label, const std::string& command, json args, Reply reply,
                        bool own_page) {
  route_call({*app_->context().grant, app_->handler(), *this, *this}, label, command, std::move(args),
             std::move(reply), own_page);
}

Reply BackendCore::reply_on_ui(std::function<void(const CommandResult&)> send) const {
  return Reply([post = post_, ui = ui_thread_, send = std::move(send)](CommandResult result) {
    // An answer given on the UI thread is sent at once and so overtakes closures still queued; any
    // other thread has to post it.
    if (std::this_thread::get_id() == ui) {
      send(result);
      return;
    }
    post([send, result = std::move(result)] { send(result); });
  });
}

CommandContext BackendCore::command_context(const std::string& label) {
  BackendWindow* window = natives_.window(label);
  // The closure runs later, so it keeps Natives and looks the window up again instead of holding a
  // window pointer that may dangle by then.
  Natives* natives = &natives_;
  return window_command_context({label, window != nullptr ? window->shared_handle() : nullptr, &app_->managed(),
                                 post_, [natives](const std::string& target, Rgba color) {
                                   if (BackendWindow* w = natives->window(target)) w->set_background(color);
                                 }});
}

void BackendCore::spawn(std::function<void()> task) {
  // The first task creates the pool; call_once makes simultaneous first calls share one.
  std::call_once(pool_once_, [this] { pool_ = std::make_unique<WorkerPool>(); });
  pool_->spawn(std::move(task));
}

void BackendCore::deliver(const std::string& window, std::uint64_t handler, const json& value) {
  natives_.run_script(window, deliver_script(handler, value));
}

std::pair<BackendWindow*, std::string> BackendCore::target(const json& args, const std::string& caller) {
  // A label that is not a string counts as absent and selects the caller, but a string naming no
  // live window gives null, without falling back.
  const auto it = args.is_object() ? args.find("label") : args.end();
  const std::string label = it != args.end() && it->is_string() ? it->get<std::string>() : caller;
  return {natives_.window(label), label};
}

CommandResult BackendCore::window_command(std::string_view command, const json& args, const std::string& caller) {
  BackendWindow* window = target(args, caller).first;
  if (window == nullptr) return Error{"window not found"};
  return shell::window_command(*window, natives_.window_labels(), command, args);
}

CommandResult BackendCore::webview_command(std::string_view command, const json& args, const std::string& caller) {
  const auto [window, label] = target(args, caller);
  if (window == nullptr || !window->has_web_view()) return Error{"webview not found"};
  return shell::webview_command(*window, label, command);
}

}  // namespace lumaroc::shell
