// Fuzzes what a page posts through the script bridge, along the backends'
// own path: BackendCore::receive_bridge_message (the acceptance check, then
// decoding with the token, then routing: capability check, built-in
// commands, the host's dispatcher and command table with its argument
// checks). The backend under it has two windows that answer the window and
// web-view built-ins from fixed values and keep what they are told, so the
// built-ins' argument readers run as in the reader. The host's worker tasks
// run inline and its waits return at once; the window calls of the
// fullscreen and prewarm paths keep nothing.
// Invariant: every call gets exactly one answer, and a real one (never the
// text of a reply that was dropped unanswered); a colour change that
// answers success has reached the window.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/commands/command_dispatcher.h"
#include "app/commands/command_table.h"
#include "app/fullscreen/fullscreen_state.h"
#include "platform/win32_api.h"
#include "server/origin.h"
#include "shell/acl/acl.h"
#include "shell/api/app.h"
#include "shell/api/invoke.h"
#include "shell/backend/backend_core.h"
#include "shell/bridge/message.h"

// The window calls of the fullscreen and prewarm paths: a window that keeps
// nothing, on a 1920 x 1080 monitor, and reports every call as done.
namespace lumaroc::platform {
LONG_PTR GetWindowLongPtrW(HWND, int) { return 0; }
LONG_PTR SetWindowLongPtrW(HWND, int, LONG_PTR) { return 0; }
BOOL GetWindowPlacement(HWND, WINDOWPLACEMENT*) { return 1; }
BOOL SetWindowPlacement(HWND, const WINDOWPLACEMENT*) { return 1; }
HMONITOR MonitorFromWindow(HWND, DWORD) { return reinterpret_cast<HMONITOR>(std::uintptr_t{0x2000}); }
BOOL GetMonitorInfoW(HMONITOR, MONITORINFO* info) {
  info->rcMonitor = {0, 0, 1920, 1080};
  info->rcWork = {0, 0, 1920, 1040};
  return 1;
}
BOOL SetWindowPos(HWND, HWND, int, int, int, int, UINT) { return 1; }
BOOL UpdateWindow(HWND) { return 1; }
HRESULT DwmSetWindowAttribute(HWND, DWORD, LPCVOID, DWORD) { return S_OK; }
}  // namespace lumaroc::platform

namespace lumaroc::shell {
// The application here never runs its event loop.
std::unique_ptr<App::Backend> make_backend() { return nullptr; }
}  // namespace lumaroc::shell

namespace {

using namespace lumaroc;
using namespace lumaroc::shell;
using nlohmann::json;

// The token the seeds carry; it stands for the core's own, which is new in
// every run.
constexpr std::string_view kSeedToken = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

const AppConfig& reader_config() {
  static const WindowConfig main_window = [] {
    WindowConfig window;
    window.label = "main";
    window.url = "index.html";
    window.title = "Lumaroc";
    return window;
  }();
  static const AppConfig config = [] {
    AppConfig c;
    c.product_name = "Lumaroc";
    c.version = "0.9.2";
    c.identifier = "com.lumaroc.dev";
    c.windows = std::span(&main_window, 1);
    c.content_origin = server::kSchemeOrigin;
    return c;
  }();
  return config;
}

// A window that answers from fixed values and keeps what it is told.
class FuzzWindow final : public BackendWindow {
 public:
  std::shared_ptr<std::atomic<void*>> handle = std::make_shared<std::atomic<void*>>(this);
  std::vector<Rgba> backgrounds;
  bool fullscreen = false, maximized = false;

  std::shared_ptr<std::atomic<void*>> shared_handle() override { return handle; }
  std::string title() override { return "Lumaroc"; }
  bool prefers_dark_theme() override { return maximized; }
  double scale_factor() override { return 1.25; }
  PixelRect inner_area() override { return {360, 160, 1200, 800}; }
  PixelRect outer_area() override { return {359, 139, 1202, 822}; }
  bool flag(WindowFlag which) override {
    if (which == WindowFlag::fullscreen) return fullscreen;
    if (which == WindowFlag::maximized) return maximized;
    return which != WindowFlag::minimized && which != WindowFlag::always_on_top;
  }
  std::optional<MonitorInfo> current_monitor() override { return monitor(); }
  std::optional<MonitorInfo> primary_monitor() override { return monitor(); }
  std::vector<MonitorInfo> available_monitors() override { return {monitor(), MonitorInfo{}}; }
  std::optional<MonitorInfo> monitor_at(double x, double y) override {
    if (x < 0 || y < 0 || x >= 1920 || y >= 1080) return std::nullopt;
    return monitor();
  }
  PixelPoint cursor_position() override { return {12.5, -3}; }
  void set_maximized(bool on) override { maximized = on; }
  void set_fullscreen(bool on) override { fullscreen = on; }
  void set_background(const Rgba& color) override { backgrounds.push_back(color); }
  bool has_web_view() override { return true; }
  PixelRect web_view_area() override { return {0, 0, 1200, 800}; }
  void toggle_devtools() override {}

 private:
  static MonitorInfo monitor() { return {"XWAYLAND0", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 1.25}; }
};

class FuzzBackend final : public BackendCore::BackendPrimitives {
 public:
  std::map<std::string, FuzzWindow, std::less<>> windows{{"main", {}}, {"second", {}}};
  std::vector<std::string> scripts;  // what would run in the pages

  BackendWindow* window(std::string_view label) override {
    const auto it = windows.find(label);
    return it != windows.end() ? &it->second : nullptr;
  }
  std::vector<std::string> window_labels() override {
    std::vector<std::string> labels;
    for (const auto& [label, w] : windows) labels.push_back(label);
    return labels;
  }
  void run_script(const std::string&, const std::string& script) override { scripts.push_back(script); }
  std::optional<std::string> system_folder(std::string_view name, std::span<const std::string> below) const override {
    std::string path;
    if (name == "home") path = "/home/reader";
    else if (name == "data") path = "/home/reader/.local/share";
    else return std::nullopt;
    for (const std::string& part : below) path += "/" + part;
    return path;
  }
  void release_window(const std::string& label) override { windows.erase(label); }
  void quit() override {}
};

// The host's worker tasks run inline and their waits return at once; the
// rest of each command's context is the core's own.
class InlineRuntime final : public Runtime {
 public:
  explicit InlineRuntime(BackendCore& core) : core_(core) {}
  CommandContext command_context(const std::string& label) override {
    CommandContext context = core_.command_context(label);
    context.sleep_for = [](std::chrono::milliseconds) {};
    return context;
  }
  void spawn(std::function<void()> task) override { task(); }

 private:
  BackendCore& core_;
};

std::string with_core_token(std::string_view text, const std::string& token) {
  std::string out(text);
  for (auto at = out.find(kSeedToken); at != std::string::npos; at = out.find(kSeedToken, at + token.size())) {
    out.replace(at, kSeedToken.size(), token);
  }
  return out;
}

std::size_t painted(const FuzzBackend& backend) {
  std::size_t n = 0;
  for (const auto& [label, w] : backend.windows) n += w.backgrounds.size();
  return n;
}

// One call from the main window's page, of the application's origin or not.
void call(BackendCore& core, FuzzBackend& backend, std::string_view text, bool own_page) {
  int answers = 0;
  std::optional<CommandResult> answer;
  const std::size_t painted_before = painted(backend);
  const std::string message = with_core_token(text, core.token());
  {
    Reply reply([&](CommandResult result) {
      ++answers;
      (void)bridge::answer_text(result);  // the envelope the backend hands back to the page
      answer = std::move(result);
    });
    const std::string_view page = own_page ? "lumaroc://localhost/zh/" : "https://example.com/";
    core.receive_bridge_message(
        "main", page, [&] { return bridge::decode_call_text(message, core.token()); }, std::move(reply));
  }
  if (answers != 1 || !answer) __builtin_trap();
  if (!answer->ok() && (answer->error().empty() || answer->error() == Reply::kDroppedText)) __builtin_trap();
  // Only a call of the application's own page ever changes a window.
  if (!own_page && painted(backend) != painted_before) __builtin_trap();
  // A colour change that answers success has reached a window.
  if (own_page && answer->ok()) {
    const auto decoded = bridge::decode_call_text(message, core.token());
    const bool paints = decoded.ok() && (decoded.value().command == "prewarm_window" ||
                                         decoded.value().command == "plugin:window|set_background_color");
    if (paints && painted(backend) == painted_before) __builtin_trap();
  }
}

}  // namespace

// The input is up to eight messages, one a line, posted in turn by the main
// window's page (so listeners, emits and toggles meet); a message of even
// length comes from the application's own origin.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  FuzzBackend backend;
  BackendCore core(backend);
  Builder builder;
  if (!builder.manage<FullscreenStateMutex>()) __builtin_trap();
  builder.invoke_handler([&core](InvokeRequest& request, Runtime&) {
    InlineRuntime runtime(core);
    return dispatch_command(host_commands(), request, runtime);
  });
  auto app = builder.build({&reader_config(), &acl::compiled_grant(), [](std::string_view) { return ContentAnswer{}; }});
  if (!app) __builtin_trap();
  core.start(*app.value(), [](std::function<void()> closure) {
    closure();
    return true;
  }, std::string(server::kSchemeOrigin));
  for (int i = 0; i < 8 && !rest.empty(); ++i) {
    const auto end = rest.find('\n');
    const std::string_view text = rest.substr(0, end);
    call(core, backend, text, text.size() % 2 == 0);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  for (const std::string& script : backend.scripts) {
    if (script.empty()) __builtin_trap();
  }
  return 0;
}
