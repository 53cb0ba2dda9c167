// The part of a backend that is the same on every platform; see
// backend_core.h.
#include "shell/backend/backend_core.h"

#include <utility>

#include "server/origin.h"
#include "shell/backend/route.h"
#include "shell/backend/window_context.h"
#include "shell/builtins/window_commands.h"

namespace lumaroc::shell {

using nlohmann::json;

// An absent address is refused without consulting the rule.
bool accepts_bridge_call(std::optional<std::string_view> page_address, const OwnAddressRule& is_own_address) {
  return page_address.has_value() && is_own_address(*page_address);
}

Result<int> BackendCore::run(App& app, const std::function<void(RunEvent)>& on_event, RunSteps& steps) {
  if (Status status = steps.open(app); !status) return Error{status.error()};
  for (const WindowConfig& window : app.context().config->windows) {
    if (!window.create) continue;
    if (Status status = steps.create_window(window); !status) return steps.fail(status.error());
  }
  if (Status status = steps.windows_created(); !status) return steps.fail(status.error());
  if (Status status = app.run_setup(); !status) return steps.fail(status.error());
  on_event(RunEvent::ready);
  const int code = steps.loop();
  on_event(RunEvent::exit);
  steps.close();
  return code;
}

void BackendCore::start(App& app, Post post, std::string origin, OwnAddressRule is_own) {
  app_ = &app;
  post_ = std::move(post);
  origin_ = std::move(origin);
  is_own_ = std::move(is_own);
  ui_thread_ = std::this_thread::get_id();
}

bool BackendCore::is_own_address(std::string_view address) const {
  return is_own_ ? is_own_(address) : server::is_under_origin(address, origin_);
}

std::optional<std::string> BackendCore::base_directory(std::string_view name) const {
  // Each application folder and the system folder it lies in.
  static constexpr std::pair<std::string_view, std::string_view> kAppFolders[] = {
      {"appConfig", "config"}, {"appData", "data"}, {"appLocalData", "localData"}, {"appCache", "cache"}};
  const std::string id(config().identifier);
  for (const auto& [app_folder, system] : kAppFolders) {
    if (name == app_folder) return primitives_.system_folder(system, std::span(&id, 1));
  }
  if (name == "appLog") {
    const std::string below[] = {id, "logs"};
    return primitives_.system_folder("cache", below);
  }
  return primitives_.system_folder(name == "resource" ? "executable" : name, {});
}

// Only "://" marks an absolute address. An empty `url` gives the origin followed by "/".
std::string BackendCore::start_address(std::string_view url) const {
  if (url.find("://") != std::string_view::npos) return std::string(url);
  return origin_ + "/" + std::string(url);
}

bool BackendCore::may_navigate(std::string_view address) const {
  return is_own_address(address) || address.starts_with("about:");
}

void BackendCore::receive_bridge_message(const std::string& label, std::optional<std::string_view> page_address,
                                         const std::function<Result<bridge::Call>()>& decode, Reply reply) {
  const OwnAddressRule is_own = [this](std::string_view address) { return is_own_address(address); };
  if (primitives_.window(label) == nullptr || !accepts_bridge_call(page_address, is_own)) {
    primitives_.note_refused_message(page_address, bridge::kRefusedText);
    reply(Error{std::string(bridge::kRefusedText)});
    return;
  }
  Result<bridge::Call> call = decode();
  if (!call.ok()) {
    // The decoder's texts are fixed: they hold nothing of the message.
    primitives_.note_refused_message(page_address, call.error());
    reply(Error{call.error()});
    return;
  }
  route_call({*app_->context().grant, app_->handler(), *this, *this}, label, call.value().command,
             std::move(call.value().args), std::move(reply));
}

// The closure holds copies of the poster and thread id instead of `this`, so a reply does not
// depend on the core's lifetime. On the UI thread `send` runs at once, inside the answering call;
// from other threads it is queued, and dropped if the loop has ended.
Reply BackendCore::reply_on_ui(std::function<void(const CommandResult&)> send) const {
  return Reply([post = post_, ui = ui_thread_, send = std::move(send)](CommandResult result) {
    if (std::this_thread::get_id() == ui) {
      send(result);
      return;
    }
    post([send, result = std::move(result)] { send(result); });
  });
}

void BackendCore::page_changed(const std::string& label) { events_.clear_window(label); }

// The order matters. The handle is cleared while the window can still be looked up, so holders of
// the shared handle read null. The labels are counted only after the release, or the dying window
// would keep the loop running.
void BackendCore::window_destroyed(const std::string& label) {
  if (BackendWindow* window = primitives_.window(label)) {
    if (auto handle = window->shared_handle()) handle->store(nullptr);
  }
  events_.clear_window(label);
  primitives_.release_window(label);
  if (primitives_.window_labels().empty()) primitives_.quit();
}

// An unknown label still gives a context, with a null handle. The colour closure looks the window
// up again when it runs, since the window may have closed by then.
CommandContext BackendCore::command_context(const std::string& label) {
  BackendWindow* window = primitives_.window(label);
  BackendPrimitives* primitives = &primitives_;
  return window_command_context({label, window != nullptr ? window->shared_handle() : nullptr, &app_->managed(),
                                 post_, [primitives](const std::string& target, Rgba color) {
                                   if (BackendWindow* w = primitives->window(target)) w->set_background(color);
                                 }});
}

// Tasks may come from several threads, so call_once makes sure one pool is created. It does not
// create another after stop_workers, so nothing may be spawned from then on.
void BackendCore::spawn(std::function<void()> task) {
  std::call_once(pool_once_, [this] { pool_ = std::make_unique<WorkerPool>(); });
  pool_->spawn(std::move(task));
}

void BackendCore::deliver(const std::string& window, std::uint64_t handler, const json& value) {
  primitives_.run_script(window, deliver_script(handler, value));
}

// A missing or non-string label means the caller's window. A string naming no live window gives
// null and does not fall back to the caller.
std::pair<BackendWindow*, std::string> BackendCore::target(const json& args, const std::string& caller) {
  const auto it = args.is_object() ? args.find("label") : args.end();
  const std::string label = it != args.end() && it->is_string() ? it->get<std::string>() : caller;
  return {primitives_.window(label), label};
}

CommandResult BackendCore::window_command(std::string_view command, const json& args, const std::string& caller) {
  BackendWindow* window = target(args, caller).first;
  if (window == nullptr) return Error{"window not found"};
  // The shell:: prefix picks the free function; the member of the same name would hide it.
  return shell::window_command(*window, primitives_.window_labels(), command, args);
}

// A live window without a web view gets the same error as an unknown label.
CommandResult BackendCore::webview_command(std::string_view command, const json& args, const std::string& caller) {
  const auto [window, label] = target(args, caller);
  if (window == nullptr || !window->has_web_view()) return Error{"webview not found"};
  return shell::webview_command(*window, label, command);
}

}  // namespace lumaroc::shell
