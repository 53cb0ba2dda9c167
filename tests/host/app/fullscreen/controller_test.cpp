// The fullscreen controller's window calls, masks, flags and call order,
// checked against the recording window-call layer; its answers and
// FullscreenState through both halves, including a failed handle and a
// poisoned mutex.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/fullscreen/fullscreen.h"
#include "recording_window_calls.h"

using namespace lumaroc;
using namespace lumaroc::fullscreen;
using lumaroc::testing::recorded;
using lumaroc::testing::recording_window_calls;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

const std::vector<std::string> kEntryCalls = {
    "GetWindowLongPtrW(GWL_STYLE)",
    "GetWindowLongPtrW(GWL_EXSTYLE)",
    "GetWindowPlacement(length=44)",
    "DwmSetWindowAttribute(20, 0x1, 4)",
    // 0x95CF0000 without WS_OVERLAPPEDWINDOW's bits, with WS_POPUP and
    // WS_VISIBLE, zero-extended: the frame bits go, WS_MAXIMIZE and
    // WS_CLIPSIBLINGS stay.
    "SetWindowLongPtrW(GWL_STYLE, 0x95000000)",
    "SetWindowLongPtrW(GWL_EXSTYLE, 0x80040000)",
    "DwmSetWindowAttribute(34, 0xFFFFFFFF, 4)",
    "MonitorFromWindow(2)",
    "GetMonitorInfoW(0x77, cbSize=40)",
    "SetWindowPos(HWND_TOP, -1920, 0, 1920, 1080, 0x70)",
    "UpdateWindow()",
};

const std::vector<std::string> kExitCalls = {
    "SetWindowLongPtrW(GWL_STYLE, 0x95CF0000)",
    "SetWindowLongPtrW(GWL_EXSTYLE, 0x80040100)",
    "DwmSetWindowAttribute(34, 0xFFFFFFFF, 4)",
    "SetWindowPlacement(length=44, show=3, normal=-1700,100,-700,900)",
    "SetWindowPos(HWND_TOP, 0, 0, 0, 0, 0x67)",
    "UpdateWindow()",
};

class Controller : public ::testing::Test {
 protected:
  void SetUp() override {
    recorded() = {};
    // A maximised, visible overlapped window on a monitor left of the
    // primary one. The style has its top bit set, as GetWindowLongPtrW
    // returns it sign-extended.
    recorded().style = static_cast<std::int32_t>(0x95CF0000);
    recorded().ex_style = static_cast<std::int32_t>(0x80040100);
    recorded().placement = {44, 0, 3, {-1, -1}, {-1, -1}, {-1700, 100, -700, 900}};
    recorded().monitor = {-1920, 0, 0, 1080};
  }

  // Runs a toggle; the UI stand-in marks the calls made inside it, and the
  // settle delay runs `during_delay`.
  shell::Result<bool> toggle(std::optional<platform::HWND> hwnd = recorded().hwnd) {
    ToggleRuntime runtime{
        [this](const std::function<void()>& fn) {
          ++ui_closures;
          recorded().inside_ui = true;
          fn();
          recorded().inside_ui = false;
        },
        [this](std::chrono::milliseconds d) {
          sleeps.push_back(d);
          if (during_delay) during_delay();
        },
    };
    return toggle_fullscreen(recording_window_calls(), hwnd, state, runtime);
  }

  // Enters fullscreen as the set-up of a test about leaving it, then clears
  // the log of calls.
  void enter() {
    auto entered = toggle();
    ASSERT_TRUE(entered.ok()) << entered.error();
    ASSERT_TRUE(entered.value());
    recorded().log.clear();
  }

  // A settle-delay probe: notes the flag as "old value" or "new value", then
  // the answer of an overlapping toggle, which must make no window call.
  std::function<void()> record_flag_and_overlap(std::vector<std::string>& seen) {
    return [this, &seen] {
      auto flag = get_fullscreen_state(state);
      seen.push_back(flag.ok() && !flag.value() ? "old value" : "new value");
      const auto calls_before = recorded().log.size();
      auto overlapping = toggle();
      seen.push_back(overlapping.ok() ? "taken" : overlapping.error());
      EXPECT_EQ(recorded().log.size(), calls_before);  // the refused toggle made no call
    };
  }

  FullscreenState snapshot() { return **state.lock(); }

  FullscreenStateMutex state;
  int ui_closures = 0;
  std::vector<std::chrono::milliseconds> sleeps;
  std::function<void()> during_delay;
};

TEST_F(Controller, EntryMakesTheExactCallsAndSavesTheWindow) {
  auto first = toggle();
  ASSERT_TRUE(first.ok()) << first.error();
  EXPECT_TRUE(first.value());
  EXPECT_EQ(recorded().log, kEntryCalls);
  FullscreenState s = snapshot();
  EXPECT_TRUE(s.is_fullscreen);
  EXPECT_EQ(s.saved_style, 0x95CF0000u);
  EXPECT_EQ(s.saved_ex_style, 0x80040100u);
  ASSERT_TRUE(s.saved_placement.has_value());
  EXPECT_EQ(s.saved_placement->show_cmd, 3u);
  EXPECT_EQ(s.saved_placement->normal_position.left, -1700);
}

TEST_F(Controller, ExitMakesTheExactCallsAndRestoresWhatWasSaved) {
  ASSERT_NO_FATAL_FAILURE(enter());
  auto second = toggle();
  ASSERT_TRUE(second.ok()) << second.error();
  EXPECT_FALSE(second.value());
  EXPECT_EQ(recorded().log, kExitCalls);
  FullscreenState s = snapshot();
  EXPECT_FALSE(s.is_fullscreen);
  EXPECT_FALSE(s.saved_style || s.saved_ex_style || s.saved_placement);

  // Each toggle: one closure on the UI thread, one settle delay of 80 ms.
  EXPECT_EQ(ui_closures, 2);
  EXPECT_THAT(sleeps, ElementsAre(std::chrono::milliseconds(80), std::chrono::milliseconds(80)));
}

TEST_F(Controller, FailingWindowCallsAreIgnoredOnEntry) {
  recorded().fail_all = true;
  auto first = toggle();
  ASSERT_TRUE(first.ok());
  EXPECT_TRUE(first.value());
  std::vector<std::string> expected = kEntryCalls;
  expected[4] = "SetWindowLongPtrW(GWL_STYLE, 0x90000000)";  // style read as 0
  expected[5] = "SetWindowLongPtrW(GWL_EXSTYLE, 0x0)";
  expected[8] = "GetMonitorInfoW(0x0, cbSize=40)";
  expected[9] = "SetWindowPos(HWND_TOP, 0, 0, 0, 0, 0x70)";  // zeroed monitor info
  EXPECT_EQ(recorded().log, expected);
  // The placement is saved even though reading it failed: zeros, length 44.
  FullscreenState s = snapshot();
  ASSERT_TRUE(s.saved_placement.has_value());
  EXPECT_EQ(s.saved_placement->length, 44u);
  EXPECT_EQ(s.saved_placement->show_cmd, 0u);
}

TEST_F(Controller, FailingWindowCallsAreIgnoredOnExit) {
  recorded().fail_all = true;
  ASSERT_NO_FATAL_FAILURE(enter());
  auto second = toggle();
  ASSERT_TRUE(second.ok());
  EXPECT_FALSE(second.value());
  EXPECT_EQ(recorded().log.size(), kExitCalls.size());
}

TEST_F(Controller, EntryChangesTheFlagOnlyAfterTheSettleDelayAndRefusesAnOverlappingToggle) {
  std::vector<std::string> seen;
  during_delay = record_flag_and_overlap(seen);
  auto first = toggle();
  ASSERT_TRUE(first.ok());
  EXPECT_THAT(seen, ElementsAre("old value", std::string(kSwitchBusy)));
  auto after = get_fullscreen_state(state);
  ASSERT_TRUE(after.ok());
  EXPECT_TRUE(after.value());
}

TEST_F(Controller, ExitRefusesAnOverlappingToggle) {
  ASSERT_NO_FATAL_FAILURE(enter());
  std::vector<std::string> seen;
  during_delay = record_flag_and_overlap(seen);
  auto second = toggle();  // leaving: the flag stays true during the delay
  ASSERT_TRUE(second.ok());
  EXPECT_FALSE(second.value());
  EXPECT_EQ(seen[1], kSwitchBusy);
}

TEST_F(Controller, NoHandleAnswersAtOnceAndTouchesNothing) {
  auto answer = toggle(std::nullopt);
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error(), "获取窗口句柄失败");
  EXPECT_THAT(recorded().log, IsEmpty());
  EXPECT_THAT(sleeps, IsEmpty());
  EXPECT_EQ(ui_closures, 0);
  auto flag = get_fullscreen_state(state);
  ASSERT_TRUE(flag.ok());
  EXPECT_FALSE(flag.value());
}

void poison(FullscreenStateMutex& state) {
  try {
    auto guard = state.lock();
    throw std::runtime_error("a holder failed");
  } catch (const std::runtime_error&) {
  }
}

TEST_F(Controller, PoisonedBeforeTheFirstLockChangesNothing) {
  poison(state);
  auto answer = toggle();
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error(), "poisoned lock: another task failed inside");
  EXPECT_THAT(recorded().log, IsEmpty());
  EXPECT_THAT(sleeps, IsEmpty());
  auto flag = get_fullscreen_state(state);
  ASSERT_FALSE(flag.ok());
  EXPECT_EQ(flag.error(), "poisoned lock: another task failed inside");
}

TEST_F(Controller, PoisonedDuringTheSettleDelayKeepsTheWindowChange) {
  during_delay = [&] { poison(state); };
  auto answer = toggle();
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error(), "poisoned lock: another task failed inside");
  EXPECT_EQ(recorded().log, kEntryCalls);
}

TEST_F(Controller, AFailureInsideTheLockedHalfPoisonsTheState) {
  // The UI closure fails while it holds the lock (as a window call that
  // threw would); the worker sees the failure and the lock stays poisoned.
  ToggleRuntime runtime{[this](const std::function<void()>&) {
                          auto guard = state.lock();
                          throw std::runtime_error("UI closure failed");
                        },
                        [](std::chrono::milliseconds) {}};
  auto answer = toggle_fullscreen(recording_window_calls(), recorded().hwnd, state, runtime);
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error(), "poisoned lock: another task failed inside");
  EXPECT_EQ(get_fullscreen_state(state).error(), "poisoned lock: another task failed inside");
}

// The handler against a command context: the locked half goes through
// run_on_ui (post_to_ui), the delay through sleep_for, the answer is JSON.
class ToggleCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    recorded() = {};
    managed.manage<FullscreenStateMutex>();
    context.window_label = "main";
    context.managed = &managed;
    context.native_window = [this]() -> shell::Result<void*> {
      if (!handle_ok) return shell::Error{"no window"};
      return recorded().hwnd;
    };
    context.sleep_for = [](std::chrono::milliseconds) {};
    context.post_to_ui = [this](std::function<void()> fn) {
      ++posts;
      recorded().inside_ui = true;
      fn();
      recorded().inside_ui = false;
    };
  }

  shell::CommandResult run() { return toggle_fullscreen_command_with(recording_window_calls(), context); }

  shell::ManagedState managed;
  int posts = 0;
  bool handle_ok = true;
  shell::CommandContext context;
};

TEST_F(ToggleCommand, AnswersThroughTheCommandContext) {
  auto on = run();
  ASSERT_TRUE(on.ok());
  EXPECT_EQ(on.value(), nlohmann::json(true));
  EXPECT_TRUE(get_fullscreen_state(managed.get<FullscreenStateMutex>()).value());
  auto off = run();
  ASSERT_TRUE(off.ok());
  EXPECT_EQ(off.value(), nlohmann::json(false));
  EXPECT_EQ(posts, 2);
  for (const auto& line : recorded().log) EXPECT_EQ(line.find('['), std::string::npos) << line;
}

TEST_F(ToggleCommand, NoWindowHandleAnswersTheHandleError) {
  handle_ok = false;
  auto failed = run();
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error(), "获取窗口句柄失败");
}

TEST_F(ToggleCommand, AGoneUiThreadAnswersTheHandleError) {
  // The UI thread is gone: its closures are dropped.
  context.post_to_ui = [](std::function<void()>) {};
  auto gone = run();
  ASSERT_FALSE(gone.ok());
  EXPECT_EQ(gone.error(), "获取窗口句柄失败");
}

}  // namespace
