// The borderless fullscreen controller behind the commands toggle_fullscreen
// and get_fullscreen_state: strips the window's frame and stretches it over
// its monitor, and restores the saved style, extended style and placement
// on the way back.
//
// Threads: toggle_fullscreen runs on a worker. Its locked part (lock, entry
// or exit path, unlock) runs as one closure on the UI thread, where the
// window calls need not wait for anyone, while the worker waits for the
// closure without holding anything. So no thread ever holds the
// FullscreenState lock while waiting for the UI thread, and
// get_fullscreen_state, which locks on the UI thread, waits at most for the
// worker's brief second lock.
// The settle delay runs on the worker, outside the lock.
//
// A toggle that arrives while another is between its window change and its
// flag change (the saved fields disagree with the flag exactly then) is
// refused with kSwitchBusy, not queued: the page client drops a switch that
// is asked for while one runs, too.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/fullscreen/fullscreen_state.h"
#include "platform/window_calls.h"
#include "shell/api/command_context.h"
#include "shell/api/result.h"

namespace lumaroc::fullscreen {

inline constexpr std::string_view kNoWindowHandle = "获取窗口句柄失败";
inline constexpr std::string_view kSwitchBusy = "全屏切换正在进行，请稍后再试";
inline constexpr std::chrono::milliseconds kSettleDelay{80};

// The locked first half of a toggle: lock, entry or exit path, unlock.
// Answers the flag value `was` that the second half flips, or an error.
shell::Result<bool> begin_toggle(const platform::WindowCalls& calls, platform::HWND hwnd, FullscreenStateMutex& state);

// The second half, after the settle delay: lock again, flip the flag.
shell::Result<bool> finish_toggle(FullscreenStateMutex& state, bool was);

// What a toggle needs around the two halves.
struct ToggleRuntime {
  // Runs the closure on the UI thread and returns when it has run; throws
  // what the closure threw, or std::future_error when the UI thread is gone.
  std::function<void(const std::function<void()>&)> run_on_ui_and_wait;
  // Waits without holding anything (the framework's timer wait).
  std::function<void(std::chrono::milliseconds)> sleep_for;
};

// The whole command: handle check, first half on the UI thread, settle
// delay, second half; answers the new flag.
shell::Result<bool> toggle_fullscreen(const platform::WindowCalls& calls, std::optional<platform::HWND> hwnd,
                                      FullscreenStateMutex& state, const ToggleRuntime& runtime);

// The current flag; the one reading of it, behind the command as well.
shell::Result<bool> get_fullscreen_state(FullscreenStateMutex& state);

// Command handlers for the host command table. get_fullscreen_state runs on
// the UI thread and locks the managed state briefly.
shell::CommandResult toggle_fullscreen_command(const shell::CommandContext& context, const nlohmann::json& args);
shell::CommandResult get_fullscreen_state_command(const shell::CommandContext& context, const nlohmann::json& args);

// The same handler over other window calls (for tests).
shell::CommandResult toggle_fullscreen_command_with(const platform::WindowCalls& calls,
                                                    const shell::CommandContext& context);

}  // namespace lumaroc::fullscreen
