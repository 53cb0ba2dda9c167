// The fullscreen controller on a real window with the system's user32 and
// dwmapi: the toggle runs on a worker, its window calls on the UI thread,
// as in the reader. The screen is 1920 × 1080 (see run_wine_tests.sh).
#include <gtest/gtest.h>

#include <thread>

#include "app/fullscreen/fullscreen.h"
#include "message_loop.h"

// RECT is a global type: its operators must be global for the test macros.
static bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

static std::ostream& operator<<(std::ostream& out, const RECT& r) {
  return out << "(" << r.left << ", " << r.top << ") - (" << r.right << ", " << r.bottom << ")";
}

namespace lumaroc::wine_test {
namespace {

constexpr RECT kScreen{0, 0, 1920, 1080};

// The window's rectangle once it equals `expected`, or after two seconds:
// under X the window manager applies a change some time after the call.
RECT settled_rect(HWND hwnd, const RECT& expected) {
  for (int i = 0; i < 40 && !(window_rect(hwnd) == expected); ++i) pump_for(std::chrono::milliseconds(50));
  return window_rect(hwnd);
}

// One toggle_fullscreen as the reader runs it: on a worker, with the UI
// thread (this one) handling messages meanwhile.
bool toggle(HWND hwnd, FullscreenStateMutex& state) {
  const fullscreen::ToggleRuntime runtime{
      run_on_ui_and_wait, [](std::chrono::milliseconds delay) { std::this_thread::sleep_for(delay); }};
  auto answer = std::async(std::launch::async, [&] {
    return fullscreen::toggle_fullscreen(platform::system_window_calls(), hwnd, state, runtime);
  });
  const shell::Result<bool> result = pump_until(answer);
  EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error());
  pump_for(std::chrono::milliseconds(50));
  return result.ok() && result.value();
}

TEST(Fullscreen, ScreenIsTheExpectedOne) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info));
  ASSERT_EQ(info.rcMonitor, kScreen);
}

TEST(Fullscreen, FirstToggleMakesAPopupOverTheMonitor) {
  TestWindow window(360, 140, 1200, 800);
  const HWND hwnd = window.hwnd();
  const DWORD style = style_of(hwnd);
  const DWORD ex = ex_style_of(hwnd);
  ASSERT_EQ(window_rect(hwnd), (RECT{360, 140, 1560, 940}));
  ASSERT_EQ(style & WS_OVERLAPPEDWINDOW, static_cast<DWORD>(WS_OVERLAPPEDWINDOW));
  FullscreenStateMutex state;

  EXPECT_TRUE(toggle(hwnd, state));
  EXPECT_EQ(settled_rect(hwnd, kScreen), kScreen);
  EXPECT_EQ(style_of(hwnd), (style & 0x6F30FFFFu) | 0x90000000u);
  EXPECT_EQ(style_of(hwnd) & (WS_CAPTION | WS_THICKFRAME | WS_SYSMENU), 0u);
  EXPECT_EQ(ex_style_of(hwnd), ex & ~static_cast<DWORD>(WS_EX_WINDOWEDGE));
  EXPECT_TRUE(IsWindowVisible(hwnd));
  auto s = state.lock();
  ASSERT_TRUE(s);
  EXPECT_TRUE((*s)->is_fullscreen);
  EXPECT_EQ((*s)->saved_style, style);
  EXPECT_EQ((*s)->saved_ex_style, ex);
}

TEST(Fullscreen, SecondToggleRestoresEverything) {
  TestWindow window(360, 140, 1200, 800);
  const HWND hwnd = window.hwnd();
  const RECT before = window_rect(hwnd);
  const DWORD style = style_of(hwnd);
  const DWORD ex = ex_style_of(hwnd);
  FullscreenStateMutex state;
  ASSERT_TRUE(toggle(hwnd, state));
  ASSERT_EQ(settled_rect(hwnd, kScreen), kScreen);

  EXPECT_FALSE(toggle(hwnd, state));
  EXPECT_EQ(settled_rect(hwnd, before), before);
  EXPECT_EQ(style_of(hwnd), style);
  EXPECT_EQ(ex_style_of(hwnd), ex);
  auto s = state.lock();
  ASSERT_TRUE(s);
  EXPECT_FALSE((*s)->is_fullscreen);
  EXPECT_FALSE((*s)->saved_style || (*s)->saved_ex_style || (*s)->saved_placement);
}

TEST(Fullscreen, MaximisedWindowComesBackMaximised) {
  TestWindow window(360, 140, 1200, 800);
  const HWND hwnd = window.hwnd();
  const RECT normal = window_rect(hwnd);
  ShowWindow(hwnd, SW_MAXIMIZE);
  wait_until_settled(hwnd);
  ASSERT_TRUE(IsZoomed(hwnd));
  const RECT maximised = window_rect(hwnd);
  const DWORD style = style_of(hwnd);
  const DWORD ex = ex_style_of(hwnd);
  FullscreenStateMutex state;

  EXPECT_TRUE(toggle(hwnd, state));
  EXPECT_EQ(settled_rect(hwnd, kScreen), kScreen);
  EXPECT_EQ(style_of(hwnd) & (WS_CAPTION | WS_THICKFRAME), 0u);
  EXPECT_NE(style_of(hwnd) & WS_POPUP, 0u);

  EXPECT_FALSE(toggle(hwnd, state));
  EXPECT_EQ(settled_rect(hwnd, maximised), maximised);
  EXPECT_TRUE(IsZoomed(hwnd));
  EXPECT_EQ(style_of(hwnd), style);
  EXPECT_EQ(ex_style_of(hwnd), ex);

  // The normal position survived the round trip too.
  ShowWindow(hwnd, SW_RESTORE);
  pump_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(IsZoomed(hwnd));
  EXPECT_EQ(settled_rect(hwnd, normal), normal);
}

}  // namespace
}  // namespace lumaroc::wine_test
