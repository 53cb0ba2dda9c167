// Support for tests on a real GTK window: GoogleTest runs on a worker
// thread while the main thread runs the GTK main loop (the UI thread), as
// commands do in the reader.
#pragma once

#include <gtk/gtk.h>

#include <chrono>
#include <functional>
#include <string>

#include "app/fullscreen/fullscreen.h"
#include "app/fullscreen/fullscreen_state.h"

namespace lumaroc::testing {

// Runs fn on the UI thread and waits for it.
void on_ui(const std::function<void()>& fn);

// Polls pred on the UI thread every 20 ms until it holds or `limit` passes.
// Every wait is for something that must happen, so the limit only ends a
// failing test: it is long, since a busy two-core machine can take several
// seconds to start a web process or repaint.
bool wait_until(const std::function<bool()>& pred, std::chrono::milliseconds limit = std::chrono::seconds(60));

// Lets the window manager and GTK settle: waits until the window's geometry
// has not changed for `quiet`.
void settle(GtkWindow* window, std::chrono::milliseconds quiet = std::chrono::milliseconds(300));

struct Geometry {
  GdkRectangle frame{};   // the window manager's frame, in root coordinates
  GdkRectangle client{};  // the GtkWindow's own X window
  bool maximized = false;
  bool framed() const {
    return frame.x != client.x || frame.y != client.y || frame.width != client.width ||
           frame.height != client.height;
  }
};
Geometry geometry_of(GtkWindow* window);  // call on the UI thread
std::string describe(const GdkRectangle& r);
bool same(const GdkRectangle& a, const GdkRectangle& b);

// The monitor rectangle of the screen.
GdkRectangle monitor_rect(GtkWindow* window);

// A toggle as the reader runs it: the locked half on the UI thread, the
// settle delay on this thread; `during_delay` runs at its start.
shell::Result<bool> toggle(GtkWindow* window, FullscreenStateMutex& state,
                           const std::function<void()>& during_delay = nullptr);

// The pixel at (x, y) of the screen, read from the X server.
struct Pixel {
  int r = -1, g = -1, b = -1;
};
Pixel screen_pixel(int x, int y);  // call on the UI thread
// Saves the screen as PNG when LUMAROC_SCREENSHOT_DIR is set.
void maybe_screenshot(const std::string& name);  // call on the UI thread

}  // namespace lumaroc::testing
