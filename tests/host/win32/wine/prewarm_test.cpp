// The prewarm on a real window: the native background fill in the page's
// colour, read back from the screen, through the system's calls.
#include <gtest/gtest.h>

#include "app/fullscreen/prewarm.h"
#include "message_loop.h"
#include "platform/background.h"

namespace lumaroc::wine_test {
namespace {

COLORREF centre_pixel(HWND hwnd) {
  RECT client{};
  GetClientRect(hwnd, &client);
  HDC dc = GetDC(hwnd);
  const COLORREF pixel = GetPixel(dc, client.right / 2, client.bottom / 2);
  ReleaseDC(hwnd, dc);
  return pixel;
}

// prewarm_window with the reader's background setter reduced to its
// native part (the web view's part needs WebView2).
shell::Status prewarm(HWND hwnd, std::string_view color) {
  PrewarmTarget target;
  target.hwnd = hwnd;
  target.set_background = [hwnd](shell::Rgba c) { return platform::set_window_background(hwnd, c); };
  return prewarm_window(platform::system_window_calls(), target, color);
}

TEST(Prewarm, PaintsTheWindowInThePageColourAWorkerAsksFor) {
  TestWindow window(100, 100, 640, 480);
  ASSERT_EQ(centre_pixel(window.hwnd()), RGB(255, 255, 255));  // the class's own white

  // A worker asks, the UI thread paints.
  auto dark = std::async(std::launch::async, [&] { return prewarm(window.hwnd(), "#1e1e1e"); });
  ASSERT_TRUE(pump_until(dark).ok());
  pump_for(std::chrono::milliseconds(100));
  EXPECT_EQ(centre_pixel(window.hwnd()), RGB(30, 30, 30));
}

TEST(Prewarm, RepaintsInAnRgbColourAskedOnTheUiThread) {
  TestWindow window(100, 100, 640, 480);
  ASSERT_TRUE(prewarm(window.hwnd(), "#1e1e1e").ok());
  ASSERT_TRUE(prewarm(window.hwnd(), "rgb(29, 30, 32)").ok());
  pump_for(std::chrono::milliseconds(100));
  EXPECT_EQ(centre_pixel(window.hwnd()), RGB(29, 30, 32));
}

TEST(Prewarm, BadColourPaintsNothing) {
  TestWindow window(100, 100, 640, 480);
  ASSERT_TRUE(prewarm(window.hwnd(), "#ffffff").ok());
  const shell::Status status = prewarm(window.hwnd(), "transparent");
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error(), "不支持的颜色: transparent");
  pump_for(std::chrono::milliseconds(100));
  EXPECT_EQ(centre_pixel(window.hwnd()), RGB(255, 255, 255));
}

TEST(Prewarm, GoneWindowIsAnError) {
  HWND gone = nullptr;
  {
    TestWindow window(100, 100, 320, 240);
    gone = window.hwnd();
  }
  EXPECT_FALSE(platform::set_window_background(gone, shell::Rgba{1, 2, 3, 255}).ok());
}

}  // namespace
}  // namespace lumaroc::wine_test
