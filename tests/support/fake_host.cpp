/*
 * Commands run against this host get a context whose window, wait and state come from the host's
 * public members, so a test steers them by setting those first. UI closures run at once on the
 * calling thread. Window and web-view built-ins share one path that either throws or records the
 * call and gives the preset answer. Scripts for the page are collected instead of run.
 */
#include "support/fake_host.h"

#include <span>
#include <stdexcept>
#include <utility>

#include "shell/backend/route.h"

namespace lumaroc::test_support {

namespace {

// The reader's identity with its one window.
shell::AppConfig reader_config() {
  // AppConfig holds its windows as a span, which owns nothing, so the window must be static to
  // outlive this function.
  static const shell::WindowConfig main_window = [] {
    shell::WindowConfig window;
    window.label = "main";
    window.url = "index.html";
    window.title = "Lumaroc";
    return window;
  }();
  shell::AppConfig config;
  config.product_name = "Lumaroc";
  config.version = "0.9.2";
  config.identifier = "com.lumaroc.dev";
  config.windows = std::span(&main_window, 1);
  config.content_origin = "lumaroc://localhost";
  return config;
}

}  // namespace

shell::CommandContext FakeHost::command_context(const std::string& window_label) {
  shell::CommandContext context;
  context.window_label = window_label;
  context.native_window = native_window;
  context.managed = &managed;
  context.sleep_for = sleep_for;
  context.post_to_ui = [](std::function<void()> closure) { closure(); };
  context.set_background_color = [](shell::Rgba) { return shell::Status(); };
  return context;
}

void FakeHost::spawn(std::function<void()> task) {
  // Counted before the task starts, so a task that runs at once already finds itself in the count.
  ++spawned;
  if (spawn_on_pool) {
    pool_.spawn(std::move(task));
  } else {
    // Runs inside the call: the task has finished when spawn() returns, and an exception from it
    // reaches the caller.
    task();
  }
}

const shell::AppConfig& FakeHost::config() const {
  static const shell::AppConfig config = reader_config();
  return config;
}

void FakeHost::deliver(const std::string&, std::uint64_t handler, const nlohmann::json& value) {
  delivered.push_back(shell::deliver_script(handler, value));
}

std::optional<std::string> FakeHost::base_directory(std::string_view name) const {
  if (name == "home") return "/home/reader";
  if (name == "appData") return "/home/reader/.local/share/com.lumaroc.dev";
  return std::nullopt;
}

shell::CommandResult FakeHost::window_command(std::string_view command, const nlohmann::json&,
                                              const std::string& caller) {
  return native_command(command, caller);
}

shell::CommandResult FakeHost::webview_command(std::string_view command, const nlohmann::json&,
                                               const std::string& caller) {
  return native_command(command, caller);
}

shell::CommandResult FakeHost::native_command(std::string_view command, const std::string& caller) {
  // Throws before the call is recorded, so native_calls gets no entry. The flag is not cleared
  // here and stays in force until the test resets it.
  if (throw_next) throw std::runtime_error("bad value");
  native_calls.push_back(std::string(command) + "@" + caller);
  return native_answer;
}

}  // namespace lumaroc::test_support
