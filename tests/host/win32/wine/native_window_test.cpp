// The reader's window on the system's user32: the configured main window
// (centred, 1200 × 800 inside, at least 600 × 400 inside, its title, the
// executable's icon), the icon made from RGBA pixels, and the UI queue that
// brings workers' answers to the UI thread.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "message_loop.h"
#include "shell/win32/native_window.h"
#include "shell/win32/ui_queue.h"

namespace lumaroc::wine_test {
namespace {

using namespace shell::win32;

// Opens real windows and reads back their size, position, title, style and icon through user32,
// then checks the queue that hands closures to the window's thread. One configuration, kMain,
// feeds both the window's creation and the minimum size that the window procedure reports, so the
// two agree. The queue tests reach their UiQueue through test_queue, which the procedure drains
// when a drain message is dispatched, so the tests have to pump messages for posted closures to
// run.
shell::WindowConfig main_window() {
  shell::WindowConfig c;
  c.label = "main";
  c.url = "index.html";
  c.title = "Lumaroc";
  c.inner_size = {1200, 800};
  c.min_inner_size = shell::Size{600, 400};
  c.center = true;
  return c;
}

const shell::WindowConfig kMain = main_window();

// The reader's window procedure, reduced to the minimum size and the queue.
UiQueue* test_queue = nullptr;
LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_GETMINMAXINFO) {
    // The minimum is configured as an inner size, while Windows expects the outer one here, so it
    // is converted at the window's own DPI.
    reinterpret_cast<MINMAXINFO*>(lparam)->ptMinTrackSize = min_track_size(kMain, GetDpiForWindow(hwnd));
    return 0;
  }
  // test_queue is null in the ReaderWindow tests, where a drain message falls through to the
  // default procedure.
  if (message == UiQueue::kDrainMessage && test_queue != nullptr) test_queue->drain();
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

class ReaderWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(register_window_class(GetModuleHandleW(nullptr), procedure)); }
  void SetUp() override {
    hwnd_ = create_window(GetModuleHandleW(nullptr), kMain, nullptr);
    ASSERT_NE(hwnd_, nullptr);
    show_window(hwnd_, kMain);
    wait_until_settled(hwnd_);
  }
  void TearDown() override {
    // GoogleTest runs TearDown even when SetUp failed, so the handle may still be null here.
    if (hwnd_ != nullptr) DestroyWindow(hwnd_);
    pump_for(std::chrono::milliseconds(20));
  }
  HWND hwnd_ = nullptr;
};

TEST_F(ReaderWindow, OpensCentredWithTheConfiguredInnerSizeTitleAndIcon) {
  ASSERT_EQ(GetDpiForWindow(hwnd_), 96u);
  RECT client{};
  GetClientRect(hwnd_, &client);
  EXPECT_EQ(client.right, 1200);
  EXPECT_EQ(client.bottom, 800);

  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT outer = window_rect(hwnd_);
  const RECT& work = monitor.rcWork;
  // Compares doubled centres to avoid a division, and allows 1 for rounding: in a work area from 0
  // to 1920, a 1217-wide window at 351 gives 351 + 1568 = 1919.
  EXPECT_LE(std::abs((outer.left + outer.right) - (work.left + work.right)), 1);
  EXPECT_LE(std::abs((outer.top + outer.bottom) - (work.top + work.bottom)), 1);

  wchar_t title[32] = {};
  GetWindowTextW(hwnd_, title, 32);
  EXPECT_STREQ(title, L"Lumaroc");
  EXPECT_NE(GetClassLongPtrW(hwnd_, GCLP_HICON), 0);
  EXPECT_NE(GetClassLongPtrW(hwnd_, GCLP_HICONSM), 0);
  const DWORD style = style_of(hwnd_);
  // WS_CAPTION is made of two bits, so a non-zero result would not prove it; the whole mask must
  // match.
  EXPECT_EQ(style & WS_CAPTION, static_cast<DWORD>(WS_CAPTION));
  EXPECT_NE(style & WS_THICKFRAME, 0u);
  EXPECT_NE(style & WS_VISIBLE, 0u);
}

TEST_F(ReaderWindow, CannotBeMadeSmallerThanTheMinimum) {
  SetWindowPos(hwnd_, nullptr, 0, 0, 200, 150, SWP_NOMOVE | SWP_NOZORDER);
  pump_for(std::chrono::milliseconds(200));
  RECT client{};
  GetClientRect(hwnd_, &client);
  EXPECT_EQ(client.right, 600);
  EXPECT_EQ(client.bottom, 400);
}

TEST(WindowIcon, MadeFromRgbaPixels) {
  std::vector<std::uint8_t> rgba(32 * 32 * 4, 0);
  for (std::size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 3] = 255;  // opaque red
  const IconPtr icon = make_icon(shell::WindowIcon{rgba, 32, 32});
  ASSERT_TRUE(icon);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(icon.get(), &info));
  BITMAP bitmap{};
  GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
  EXPECT_EQ(bitmap.bmWidth, 32);
  EXPECT_EQ(bitmap.bmHeight, 32);
  // GetIconInfo hands out copies of both bitmaps, which the caller owns and must delete; the icon
  // keeps its own.
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
}

TEST(WindowIcon, NoneFromPixelsOfTheWrongSize) {
  const std::vector<std::uint8_t> rgba(32 * 32 * 4, 255);
  EXPECT_FALSE(make_icon(shell::WindowIcon{std::span(rgba).first(100), 32, 32}));
}

// A window whose procedure drains `queue`, the UI queue on it. (A window of
// 100 × 100 at the corner never gets that rectangle here: TestWindow would
// wait its five seconds for it.)
struct QueueOnWindow {
  QueueOnWindow() { test_queue = &queue; }
  // Runs before the members are destroyed, so that messages sent while the window goes away cannot
  // reach a dead queue.
  ~QueueOnWindow() { test_queue = nullptr; }
  static HWND with_procedure(HWND hwnd) {
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
    return hwnd;
  }
  // Declared before queue, whose initialiser needs the handle; destruction in reverse order ends
  // the queue while its window still exists.
  TestWindow window{100, 100, 320, 240};
  UiQueue queue{with_procedure(window.hwnd())};
};

TEST(UiQueue, RunsWorkersClosuresOnTheUiThreadInOrder) {
  QueueOnWindow on;
  UiQueue& queue = on.queue;
  const DWORD ui = GetCurrentThreadId();
  std::vector<int> order;
  bool all_on_ui = true;
  auto worker = std::async(std::launch::async, [&] {
    for (int i = 0; i < 50; ++i) {
      EXPECT_TRUE(queue.post([&, i] {
        order.push_back(i);
        all_on_ui = all_on_ui && GetCurrentThreadId() == ui;
      }));
    }
  });
  pump_until_ready(worker);
  // The worker is ready once its last post returns, which may be before that closure has run; this
  // pump lets the rest drain.
  pump_for(std::chrono::milliseconds(100));
  ASSERT_EQ(order.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
  EXPECT_TRUE(all_on_ui);
}

TEST(UiQueue, RefusesClosuresOnceClosed) {
  QueueOnWindow on;
  UiQueue& queue = on.queue;
  std::vector<int> order;
  queue.close();
  EXPECT_FALSE(queue.post([&] { order.push_back(-1); }));
  pump_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(order.empty());
}

}  // namespace
}  // namespace lumaroc::wine_test
