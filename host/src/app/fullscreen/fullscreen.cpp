// The fullscreen controller's entry and exit paths and its two commands.
// Every window call's failure is ignored: the path goes on and the command
// answers the flipped flag.
#include "app/fullscreen/fullscreen.h"

#include <future>
#include <string>
#include <utility>

namespace lumaroc::fullscreen {
namespace {

using namespace platform;

// Entry drops the frame (caption, system menu, sizing border, minimise and
// maximise boxes) and the raised edge, and makes the window a visible popup.
constexpr std::uint32_t kFrameStyles = WS_OVERLAPPEDWINDOW;
constexpr std::uint32_t kFrameExStyles = WS_EX_WINDOWEDGE;
constexpr std::uint32_t kFullscreenStyles = WS_POPUP | WS_VISIBLE;
constexpr UINT kEntryPosFlags = SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_SHOWWINDOW;
// Exit keeps the restored placement's position, size and stacking.
constexpr UINT kExitPosFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_SHOWWINDOW;

shell::Error error(std::string_view text) { return shell::Error{std::string(text)}; }

LONG_PTR zero_extended(std::uint32_t word) { return static_cast<LONG_PTR>(word); }

WindowPlacement to_saved(const WINDOWPLACEMENT& p) {
  WindowPlacement s;
  s.length = p.length;
  s.flags = p.flags;
  s.show_cmd = p.showCmd;
  s.min_position = {p.ptMinPosition.x, p.ptMinPosition.y};
  s.max_position = {p.ptMaxPosition.x, p.ptMaxPosition.y};
  s.normal_position = {p.rcNormalPosition.left, p.rcNormalPosition.top, p.rcNormalPosition.right,
                       p.rcNormalPosition.bottom};
  return s;
}

WINDOWPLACEMENT from_saved(const WindowPlacement& s) {
  WINDOWPLACEMENT p{};
  p.length = s.length;
  p.flags = s.flags;
  p.showCmd = s.show_cmd;
  p.ptMinPosition = {s.min_position.x, s.min_position.y};
  p.ptMaxPosition = {s.max_position.x, s.max_position.y};
  p.rcNormalPosition = {s.normal_position.left, s.normal_position.top, s.normal_position.right,
                        s.normal_position.bottom};
  return p;
}

void set_dword_attribute(const WindowCalls& calls, HWND hwnd, DWORD attribute, DWORD value) {
  calls.dwm_set_window_attribute(hwnd, attribute, &value, sizeof value);
}

// Saves the style words and the placement that leaving restores. A failed
// read saves what the call left: zeros, or the placement's length alone.
void save_window(const WindowCalls& calls, HWND hwnd, FullscreenState& s) {
  s.saved_style = static_cast<std::uint32_t>(calls.get_window_long_ptr(hwnd, GWL_STYLE));
  s.saved_ex_style = static_cast<std::uint32_t>(calls.get_window_long_ptr(hwnd, GWL_EXSTYLE));
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(WINDOWPLACEMENT);
  calls.get_window_placement(hwnd, &placement);
  s.saved_placement = to_saved(placement);
}

void strip_frame(const WindowCalls& calls, HWND hwnd, std::uint32_t style, std::uint32_t ex_style) {
  calls.set_window_long_ptr(hwnd, GWL_STYLE, zero_extended((style & ~kFrameStyles) | kFullscreenStyles));
  calls.set_window_long_ptr(hwnd, GWL_EXSTYLE, zero_extended(ex_style & ~kFrameExStyles));
  set_dword_attribute(calls, hwnd, DWMWA_BORDER_COLOR, DWMWA_COLOR_DEFAULT);
}

// Stretches the window over the whole of its monitor (taskbar included).
void cover_monitor(const WindowCalls& calls, HWND hwnd) {
  HMONITOR monitor = calls.monitor_from_window(hwnd, MONITOR_DEFAULTTONEAREST);
  MONITORINFO info{};
  info.cbSize = sizeof(MONITORINFO);
  calls.get_monitor_info(monitor, &info);
  const RECT& m = info.rcMonitor;
  calls.set_window_pos(hwnd, HWND_TOP, m.left, m.top, m.right - m.left, m.bottom - m.top, kEntryPosFlags);
}

void enter(const WindowCalls& calls, HWND hwnd, FullscreenState& s) {
  save_window(calls, hwnd, s);
  set_dword_attribute(calls, hwnd, DWMWA_USE_IMMERSIVE_DARK_MODE, 1);
  strip_frame(calls, hwnd, *s.saved_style, *s.saved_ex_style);
  cover_monitor(calls, hwnd);
  calls.update_window(hwnd);
}

// Puts back whatever was saved; a field that is missing is left as it is.
void restore_window(const WindowCalls& calls, HWND hwnd, const FullscreenState& s) {
  if (s.saved_style) calls.set_window_long_ptr(hwnd, GWL_STYLE, zero_extended(*s.saved_style));
  if (s.saved_ex_style) calls.set_window_long_ptr(hwnd, GWL_EXSTYLE, zero_extended(*s.saved_ex_style));
  set_dword_attribute(calls, hwnd, DWMWA_BORDER_COLOR, DWMWA_COLOR_DEFAULT);
  if (s.saved_placement) {
    const WINDOWPLACEMENT placement = from_saved(*s.saved_placement);
    calls.set_window_placement(hwnd, &placement);
  }
}

void leave(const WindowCalls& calls, HWND hwnd, FullscreenState& s) {
  restore_window(calls, hwnd, s);
  calls.set_window_pos(hwnd, HWND_TOP, 0, 0, 0, 0, kExitPosFlags);
  calls.update_window(hwnd);
  s.saved_placement.reset();
  s.saved_style.reset();
  s.saved_ex_style.reset();
}

}  // namespace

shell::Result<bool> begin_toggle(const WindowCalls& calls, HWND hwnd, FullscreenStateMutex& state) {
  auto guard = state.lock();
  if (!guard) return error(shell::kPoisonedLockText);
  FullscreenState& s = **guard;
  // Entering: saved fields present, flag still false; leaving: the other
  // way round. Either means another toggle has not flipped the flag yet.
  if (s.saved_style.has_value() != s.is_fullscreen) return error(kSwitchBusy);
  const bool was = s.is_fullscreen;
  if (was) {
    leave(calls, hwnd, s);
  } else {
    enter(calls, hwnd, s);
  }
  return was;
}

shell::Result<bool> finish_toggle(FullscreenStateMutex& state, bool was) {
  auto guard = state.lock();
  if (!guard) return error(shell::kPoisonedLockText);
  (*guard)->is_fullscreen = !was;
  return !was;
}

shell::Result<bool> toggle_fullscreen(const WindowCalls& calls, std::optional<HWND> hwnd, FullscreenStateMutex& state,
                                      const ToggleRuntime& runtime) {
  if (!hwnd) return error(kNoWindowHandle);
  std::optional<shell::Result<bool>> first;
  try {
    runtime.run_on_ui_and_wait([&] { first.emplace(begin_toggle(calls, *hwnd, state)); });
  } catch (const std::future_error&) {
    return error(kNoWindowHandle);  // the UI thread, and with it the window, is gone
  } catch (...) {
    return error(shell::kPoisonedLockText);  // the first half failed while it held the lock
  }
  if (!first || !first->ok()) return first ? *first : shell::Result<bool>(error(kNoWindowHandle));
  const bool was = first->value();
  runtime.sleep_for(kSettleDelay);
  return finish_toggle(state, was);
}

shell::Result<bool> get_fullscreen_state(FullscreenStateMutex& state) {
  auto guard = state.lock();
  if (!guard) return error(shell::kPoisonedLockText);
  return (*guard)->is_fullscreen;
}

shell::CommandResult toggle_fullscreen_command_with(const WindowCalls& calls, const shell::CommandContext& context) {
  std::optional<HWND> hwnd;
  if (auto handle = context.native_window(); handle.ok() && handle.value() != nullptr) {
    hwnd = static_cast<HWND>(handle.value());
  }
  ToggleRuntime runtime{
      [&context](const std::function<void()>& fn) { context.run_on_ui([&fn] { fn(); }).get(); },
      context.sleep_for,
  };
  auto answer = toggle_fullscreen(calls, hwnd, context.state<FullscreenStateMutex>(), runtime);
  if (!answer.ok()) return shell::Error{answer.error()};
  return nlohmann::json(answer.value());
}

shell::CommandResult toggle_fullscreen_command(const shell::CommandContext& context, const nlohmann::json&) {
  return toggle_fullscreen_command_with(system_window_calls(), context);
}

shell::CommandResult get_fullscreen_state_command(const shell::CommandContext& context, const nlohmann::json&) {
  auto flag = get_fullscreen_state(context.state<FullscreenStateMutex>());
  if (!flag.ok()) return shell::Error{flag.error()};
  return nlohmann::json(flag.value());
}

}  // namespace lumaroc::fullscreen
