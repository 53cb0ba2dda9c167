// Fuzzes what a page posts through the script bridge: the message is decoded
// as the backends decode it, routed (capability check, built-in commands,
// the host's dispatcher and command table with its argument checks) and
// answered. The host runs without a window: spawned tasks run inline, the
// window calls do nothing, window and web-view commands answer an error.
// Invariant: every call gets exactly one answer, and a real one (never the
// text of a reply that was dropped unanswered).
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/commands/command_dispatcher.h"
#include "app/commands/command_table.h"
#include "app/fullscreen/fullscreen_state.h"
#include "platform/win32_api.h"
#include "server/origin.h"
#include "shell/acl/acl.h"
#include "shell/api/invoke.h"
#include "shell/backend/backend_core.h"
#include "shell/bridge/message.h"
#include "shell/bridge/route.h"
#include "shell/bridge/token.h"
#include "support/fake_host.h"

// The window calls of the fullscreen and prewarm paths: a window that keeps
// nothing and reports every call as done.
namespace lumaroc::platform {
LONG_PTR GetWindowLongPtrW(HWND, int) { return 0; }
LONG_PTR SetWindowLongPtrW(HWND, int, LONG_PTR) { return 0; }
BOOL GetWindowPlacement(HWND, WINDOWPLACEMENT*) { return 1; }
BOOL SetWindowPlacement(HWND, const WINDOWPLACEMENT*) { return 1; }
HMONITOR MonitorFromWindow(HWND, DWORD) { return nullptr; }
BOOL GetMonitorInfoW(HMONITOR, MONITORINFO*) { return 0; }
BOOL SetWindowPos(HWND, HWND, int, int, int, int, UINT) { return 1; }
BOOL UpdateWindow(HWND) { return 1; }
HRESULT DwmSetWindowAttribute(HWND, DWORD, LPCVOID, DWORD) { return S_OK; }
}  // namespace lumaroc::platform

namespace {

using namespace lumaroc;
using nlohmann::json;

// The token of the fuzzer's page; the seeds carry it.
constexpr std::string_view kToken = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// The host without a window: spawned tasks run inline, waits return at once,
// the window calls find a handle, and window and web-view built-ins answer
// an error.
struct InlineHost : test_support::FakeHost {
  InlineHost() {
    managed.manage<FullscreenStateMutex>();
    native_window = [] { return shell::Result<void*>(reinterpret_cast<void*>(std::uintptr_t{0x1000})); };
    sleep_for = [](std::chrono::milliseconds) {};
    native_answer = shell::Error{"no native window in this host"};
  }
};

}  // namespace

namespace {

// One call, from a page of the application's origin or not.
void call(const shell::CallRoutes& routes, std::string_view text, bool own_page) {
  int answers = 0;
  std::optional<shell::CommandResult> answer;
  {
    shell::Reply reply([&](shell::CommandResult result) {
      ++answers;
      // The envelope the backend hands back to the page.
      const json envelope = result.ok() ? json{{"ok", true}, {"value", result.value()}}
                                        : json{{"ok", false}, {"error", result.error()}};
      (void)envelope.dump(-1, ' ', true, json::error_handler_t::replace);
      answer = std::move(result);
    });
    // The backends' acceptance rule comes first: other pages never decode.
    const std::string_view page = own_page ? "lumaroc://localhost/zh/" : "https://example.com/";
    const auto is_own = [](std::string_view address) {
      return server::is_under_origin(address, server::kSchemeOrigin);
    };
    auto decoded = shell::bridge::decode_call_text(text, kToken);
    if (!shell::accepts_bridge_call(page, is_own)) {
      reply(shell::Error{std::string(shell::bridge::kRefusedText)});
    } else if (!decoded.ok()) {
      reply(shell::Error{decoded.error()});
    } else {
      shell::route_call(routes, "main", decoded.value().command, std::move(decoded.value().args), reply);
    }
  }
  if (answers != 1 || !answer) __builtin_trap();
  if (!answer->ok() && (answer->error().empty() || answer->error() == shell::Reply::kDroppedText)) __builtin_trap();
}

}  // namespace

// The input is up to eight messages, one a line, posted by the same page in
// turn (so listeners, emits and toggles meet); a message of even length comes
// from the application's own origin.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The fuzzer's token must open the door, or nothing past decoding runs.
  const std::string good = R"({"token":")" + std::string(kToken) + R"(","cmd":"get_fullscreen_state"})";
  if (!shell::bridge::decode_call_text(good, kToken).ok()) __builtin_trap();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  InlineHost host;
  const shell::InvokeHandler handler = [](shell::InvokeRequest& request, shell::Runtime& runtime) {
    return dispatch_command(host_commands(), request, runtime);
  };
  const shell::CallRoutes routes{shell::acl::compiled_grant(), handler, host, host};
  for (int i = 0; i < 8 && !rest.empty(); ++i) {
    const auto end = rest.find('\n');
    const std::string_view text = rest.substr(0, end);
    call(routes, text, text.size() % 2 == 0);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  // What the backend would evaluate in the page for each event delivered.
  for (const std::string& script : host.delivered) {
    if (script.empty()) __builtin_trap();
  }
  return 0;
}
