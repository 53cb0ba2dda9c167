// Support for tests on a real GTK window: the main loop on the main thread,
// GoogleTest on a worker thread, and geometry and pixel readers.
#include "desktop_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "platform/ui_thread.h"
#include "platform/window_calls.h"

namespace lumaroc::testing {

// Callers capture locals by reference in fn; that holds because the call returns only after fn has
// run.
void on_ui(const std::function<void()>& fn) { platform::run_on_ui_thread(fn); }

bool wait_until(const std::function<bool()>& pred, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // The predicate is tried before the clock is read, so even a zero limit gives it one try, and a
  // condition that comes true during the last sleep still counts.
  for (;;) {
    bool ok = false;
    on_ui([&] { ok = pred(); });
    if (ok) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    // The sleep is on the calling thread, outside on_ui, so the main loop is free to handle the
    // events the predicate waits for.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

Geometry geometry_of(GtkWindow* window) {
  Geometry g;
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
  // A widget that is not realized has no GdkWindow. The zeroed result counts as unframed and not
  // maximised, so a wait for a frame simply goes on polling.
  if (gdk == nullptr) return g;
  // Extents and origin are both in root coordinates, which is what lets framed() compare them
  // field by field.
  gdk_window_get_frame_extents(gdk, &g.frame);
  gdk_window_get_origin(gdk, &g.client.x, &g.client.y);
  g.client.width = gdk_window_get_width(gdk);
  g.client.height = gdk_window_get_height(gdk);
  g.maximized = (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_MAXIMIZED) != 0;
  return g;
}

std::string describe(const GdkRectangle& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
         std::to_string(r.height);
}

bool same(const GdkRectangle& a, const GdkRectangle& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

void settle(GtkWindow* window, std::chrono::milliseconds quiet) {
  Geometry last;
  on_ui([&] { last = geometry_of(window); });
  // The quiet period starts afresh at each change: with 300 ms of quiet, a move seen at 200 ms
  // puts the earliest return at about 500 ms. A window that never rests ends the wait after five
  // seconds, with no failure reported, so callers still check the geometry they need.
  auto stable_since = std::chrono::steady_clock::now();
  const auto deadline = stable_since + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    Geometry now;
    on_ui([&] { now = geometry_of(window); });
    if (!same(now.frame, last.frame) || !same(now.client, last.client) || now.maximized != last.maximized) {
      last = now;
      stable_since = std::chrono::steady_clock::now();
    } else if (std::chrono::steady_clock::now() - stable_since >= quiet) {
      return;
    }
  }
}

GdkRectangle monitor_rect(GtkWindow* window) {
  GdkRectangle r{};
  on_ui([&] {
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
    gdk_monitor_get_geometry(gdk_display_get_monitor_at_window(display, gtk_widget_get_window(GTK_WIDGET(window))),
                             &r);
  });
  return r;
}

shell::Result<bool> toggle(GtkWindow* window, FullscreenStateMutex& state, const std::function<void()>& during_delay) {
  fullscreen::ToggleRuntime runtime{
      [](const std::function<void()>& fn) { platform::run_on_ui_thread(fn); },
      [&](std::chrono::milliseconds d) {
        // The start is taken before the probe runs, so the probe's time is part of the delay: of
        // 80 ms, a 30 ms probe leaves 50 ms to sleep, and a probe longer than 80 ms leaves none.
        const auto start = std::chrono::steady_clock::now();
        if (during_delay) during_delay();
        std::this_thread::sleep_until(start + d);
      },
  };
  return fullscreen::toggle_fullscreen(platform::system_window_calls(), static_cast<platform::HWND>(window), state,
                                       runtime);
}

Pixel screen_pixel(int x, int y) {
  Pixel p;
  GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), x, y, 1, 1);
  // A failed read keeps the -1 channels, which equal no real colour; zeros would pass for black.
  if (pixbuf == nullptr) return p;
  const guchar* px = gdk_pixbuf_get_pixels(pixbuf);
  // With a single pixel there is no row stride to reckon with: the first three bytes are red,
  // green and blue.
  p = {px[0], px[1], px[2]};
  g_object_unref(pixbuf);
  return p;
}

void maybe_screenshot(const std::string& name) {
  const char* dir = std::getenv("LUMAROC_SCREENSHOT_DIR");
  if (dir == nullptr) return;
  GdkWindow* root = gdk_get_default_root_window();
  GdkPixbuf* pixbuf =
      gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root), gdk_window_get_height(root));
  if (pixbuf == nullptr) return;
  gdk_pixbuf_save(pixbuf, (std::string(dir) + "/" + name + ".png").c_str(), "png", nullptr, nullptr);
  g_object_unref(pixbuf);
}

}  // namespace lumaroc::testing

// GoogleTest on a worker, the main loop on the main thread.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Both initialisers take argc and argv by address and remove the options they recognise, so GTK
  // sees what GoogleTest left. GTK has to be initialised before any test creates a window.
  gtk_init(&argc, &argv);
  return lumaroc::platform::run_beside_main_loop([] { return RUN_ALL_TESTS(); });
}
