// The fullscreen controller and the prewarm on a real GTK window under a
// window manager: frame, monitor coverage, exact restore, maximised
// restore, the flag during the settle delay, and painted backgrounds.
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <thread>
#include <vector>

#include "desktop_support.h"
#include "app/fullscreen/prewarm.h"
#include "platform/background.h"
#include "platform/ui_thread.h"
#include "platform/window_calls.h"

using namespace lumaroc;
using namespace lumaroc::testing;
using platform::system_window_calls;

namespace {

constexpr int kBorder = 24;  // a strip of window background around the content

class RealWindow : public ::testing::Test {
 protected:
  void open(bool with_web_view, int x = 100, int y = 80) {
    on_ui([&] {
      window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
      gtk_window_set_title(window_, "Lumaroc");
      gtk_window_set_default_size(window_, 640, 400);
      gtk_window_move(window_, x, y);
      // The border keeps the child off the window's edge, so that the window's own background can
      // be sampled apart from the web view's.
      gtk_container_set_border_width(GTK_CONTAINER(window_), kBorder);
      if (with_web_view) {
        view_ = WEBKIT_WEB_VIEW(webkit_web_view_new());
        webkit_web_view_load_html(view_, "<!doctype html><html><body></body></html>", nullptr);
        gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
      } else {
        gtk_container_add(GTK_CONTAINER(window_), gtk_drawing_area_new());
      }
      gtk_widget_show_all(GTK_WIDGET(window_));
    });
    // Being mapped is not enough: the window manager may add its frame later, and the rectangles
    // that tests save as "before" must already include it.
    ASSERT_TRUE(wait_until([&] {
      const Geometry g = geometry_of(window_);
      return gtk_widget_get_mapped(GTK_WIDGET(window_)) && g.framed();
    })) << "the window manager did not frame the window";
    settle(window_);
    // The reader's pages prewarm at start, which is the layer's first touch.
    platform::DwmSetWindowAttribute(hwnd(), platform::DWMWA_USE_IMMERSIVE_DARK_MODE, &kOn, sizeof kOn);
  }

  // This also runs after a failed assertion, and for a test that never called open(), where the
  // pointer is still null. Destroying the toplevel destroys its child too, so view_ needs no
  // release of its own.
  void TearDown() override {
    if (window_ != nullptr) on_ui([&] { gtk_widget_destroy(GTK_WIDGET(window_)); });
  }

  platform::HWND hwnd() const { return static_cast<platform::HWND>(window_); }

  // Meant for the test thread, as it hops to the UI thread itself; closures already running there
  // call geometry_of directly.
  Geometry geometry() {
    Geometry g;
    on_ui([&] { g = geometry_of(window_); });
    return g;
  }

  // Waits until the client covers `monitor` and the frame is gone.
  ::testing::AssertionResult covers_monitor(const GdkRectangle& monitor) {
    // Both conditions are needed: a client of the monitor's size could still sit inside a frame
    // that hangs over the screen's edges.
    if (wait_until([&] {
          const Geometry g = geometry_of(window_);
          return same(g.client, monitor) && !g.framed();
        })) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "client " << describe(geometry().client) << " frame "
                                         << describe(geometry().frame) << " monitor " << describe(monitor);
  }

  // Maximises the open window, keeping its normal and maximised geometry.
  void maximise() {
    // The normal rectangle has to be read before the request, as the window reports only its
    // current geometry.
    normal_ = geometry();
    on_ui([&] { gtk_window_maximize(window_); });
    ASSERT_TRUE(wait_until([&] { return geometry_of(window_).maximized; }));
    // The maximised state can be seen before the final size, so the rectangle is read only once
    // the geometry has come to rest.
    settle(window_);
    maximized_ = geometry();
  }

  void enter_and_cover() {
    const GdkRectangle monitor = monitor_rect(window_);
    ASSERT_TRUE(toggle(window_, state_).value());
    EXPECT_TRUE(covers_monitor(monitor));
    settle(window_);
  }

  // Waits until the window is maximised again in the rectangle it had.
  bool back_maximised() {
    // The state alone would accept a window marked maximised in a wrong rectangle, and the
    // rectangles alone a normal window of the same size.
    const bool back = wait_until([&] {
      const Geometry g = geometry_of(window_);
      return g.maximized && same(g.frame, maximized_.frame) && same(g.client, maximized_.client);
    });
    // Settling happens on failure as well, so that the rectangle printed by the caller is a
    // resting one.
    settle(window_);
    return back;
  }

  // The attribute call takes a pointer and a size, so the value has to be an object with an
  // address, not a literal.
  static constexpr platform::DWORD kOn = 1;
  GtkWindow* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  // GoogleTest builds a new fixture for each test, so each one starts with the flag false and
  // nothing saved.
  FullscreenStateMutex state_;
  Geometry normal_, maximized_;
};

TEST_F(RealWindow, StyleWordReflectsTheFrame) {
  open(false);
  // The style is a 32-bit word in a wider signed integer; narrowing it drops any sign extension
  // before the masks are applied.
  const auto style = static_cast<std::uint32_t>(platform::GetWindowLongPtrW(hwnd(), platform::GWL_STYLE));
  // The mask holds several bits, so it is compared with itself to demand all of them; a non-zero
  // test would accept any single one.
  EXPECT_EQ(style & platform::WS_OVERLAPPEDWINDOW, platform::WS_OVERLAPPEDWINDOW);
  EXPECT_NE(style & platform::WS_VISIBLE, 0u);
  EXPECT_EQ(style & (platform::WS_POPUP | platform::WS_MAXIMIZE), 0u);
}

TEST_F(RealWindow, EnteringCoversTheMonitorWithoutAFrame) {
  open(false);
  const GdkRectangle monitor = monitor_rect(window_);

  // The optional tells a probe that never ran from one that read false: an empty value equals
  // neither answer, so the check below fails in that case too.
  std::optional<bool> during;
  auto on = toggle(window_, state_, [&] {
    // The read goes to the UI thread while the toggle waits on this one, so it also shows that the
    // state can be locked during the settle delay.
    on_ui([&] { during = fullscreen::get_fullscreen_state(state_).value(); });
  });
  ASSERT_TRUE(on.ok()) << on.error();
  EXPECT_TRUE(on.value());
  EXPECT_EQ(during, false) << "the flag changed before the settle delay ended";
  EXPECT_TRUE(fullscreen::get_fullscreen_state(state_).value());

  EXPECT_TRUE(covers_monitor(monitor));
  settle(window_);
  const auto style = static_cast<std::uint32_t>(platform::GetWindowLongPtrW(hwnd(), platform::GWL_STYLE));
  EXPECT_EQ(style & platform::WS_CAPTION, 0u);
  EXPECT_NE(style & platform::WS_POPUP, 0u);
  on_ui([] { maybe_screenshot("fullscreen-on"); });
}

TEST_F(RealWindow, LeavingRestoresTheFrameExactly) {
  open(false);
  const Geometry before = geometry();
  ASSERT_TRUE(toggle(window_, state_).value());
  // The window must really have reached fullscreen first; otherwise one that never moved would
  // pass as restored.
  ASSERT_TRUE(covers_monitor(monitor_rect(window_)));
  settle(window_);

  std::optional<bool> during;
  auto off = toggle(window_, state_, [&] {
    on_ui([&] { during = fullscreen::get_fullscreen_state(state_).value(); });
  });
  ASSERT_TRUE(off.ok()) << off.error();
  EXPECT_FALSE(off.value());
  EXPECT_EQ(during, true);
  EXPECT_FALSE(fullscreen::get_fullscreen_state(state_).value());

  EXPECT_TRUE(wait_until([&] {
    const Geometry g = geometry_of(window_);
    return same(g.frame, before.frame) && same(g.client, before.client);
  })) << "frame " << describe(geometry().frame) << " want " << describe(before.frame) << "; client "
      << describe(geometry().client) << " want " << describe(before.client);
  // The first wait catches the moment the old rectangles come back; the second comparison, after
  // settling, catches a window that moves on from there, for instance by the width of its frame.
  settle(window_);
  const Geometry after = geometry();
  EXPECT_TRUE(same(after.frame, before.frame)) << describe(after.frame);
  EXPECT_TRUE(same(after.client, before.client)) << describe(after.client);
  on_ui([] { maybe_screenshot("fullscreen-off"); });
}

// Every geometry the window takes on the way in is the one before or the
// one after: the frame goes in the same step as the move and the resize,
// and the move never arrives without the resize. (GDK reads a configure
// event's position from the server when it handles the event; on the way
// in that is never behind the size, on the way out it can be, so only the
// way in is watched here.)
TEST_F(RealWindow, EnteringGoesStraightToTheMonitorRectangle) {
  open(false);
  const Geometry before = geometry();
  const GdkRectangle monitor = monitor_rect(window_);
  // The list is filled by the handler on the UI thread and read there too, after the disconnect,
  // so it needs no lock. It has to outlive the handler, which keeps a bare pointer to it.
  std::vector<GdkRectangle> seen;
  gulong handler = 0;
  on_ui([&] {
    // The unary plus turns the lambda into a plain function pointer, which the cast in G_CALLBACK
    // needs. Returning FALSE lets GTK's own handling of the event go on; TRUE would stop it and
    // disturb the resize under test.
    handler = g_signal_connect(window_, "configure-event", G_CALLBACK(+[](GtkWidget*, GdkEventConfigure* e, gpointer p) {
      static_cast<std::vector<GdkRectangle>*>(p)->push_back({e->x, e->y, e->width, e->height});
      return FALSE;
    }), &seen);
  });

  ASSERT_TRUE(toggle(window_, state_).value());
  ASSERT_TRUE(wait_until([&] { return same(geometry_of(window_).client, monitor); }));
  settle(window_);
  on_ui([&] {
    g_signal_handler_disconnect(window_, handler);
    for (const GdkRectangle& r : seen) {
      // A client still 640x400 but already at the monitor's origin, or one of the monitor's size
      // still at the old origin, matches neither rectangle and fails here.
      EXPECT_TRUE(same(r, before.client) || same(r, monitor))
          << "the client passed through " << describe(r) << " between " << describe(before.client) << " and "
          << describe(monitor);
    }
  });
}

TEST_F(RealWindow, AMaximisedWindowComesBackMaximised) {
  open(false);
  // A fatal assertion inside a helper only returns from that helper; the wrapper makes it end the
  // test as well, so later steps don't compare against geometry that was never saved.
  ASSERT_NO_FATAL_FAILURE(maximise());
  ASSERT_NO_FATAL_FAILURE(enter_and_cover());

  // The answer is the new flag, so false means that this toggle left fullscreen.
  ASSERT_FALSE(toggle(window_, state_).value());
  EXPECT_TRUE(back_maximised()) << "frame " << describe(geometry().frame) << " want " << describe(maximized_.frame);
}

TEST_F(RealWindow, AMaximisedWindowKeepsItsNormalRectangleThroughFullscreen) {
  open(false);
  ASSERT_NO_FATAL_FAILURE(maximise());
  ASSERT_NO_FATAL_FAILURE(enter_and_cover());
  ASSERT_FALSE(toggle(window_, state_).value());
  ASSERT_TRUE(back_maximised()) << "frame " << describe(geometry().frame) << " want " << describe(maximized_.frame);

  // Unmaximising returns to the rectangle it had before maximising.
  on_ui([&] { gtk_window_unmaximize(window_); });
  // Coming back maximised does not prove this: the window could look right while the maximised or
  // monitor rectangle had replaced its normal one. Only unmaximising brings the normal one to
  // light.
  EXPECT_TRUE(wait_until([&] {
    const Geometry g = geometry_of(window_);
    return !g.maximized && same(g.frame, normal_.frame) && same(g.client, normal_.client);
  })) << "frame " << describe(geometry().frame) << " want " << describe(normal_.frame);
}

TEST_F(RealWindow, NoHandleChangesNothing) {
  // No window is opened, and the runtime's functions are empty. Calling an empty std::function
  // would throw, so the missing handle must be answered before either is used.
  auto answer = fullscreen::toggle_fullscreen(system_window_calls(), std::nullopt, state_, {});
  EXPECT_EQ(answer.error(), "获取窗口句柄失败");
  EXPECT_FALSE(fullscreen::get_fullscreen_state(state_).value());
}

TEST_F(RealWindow, PrewarmPaintsWindowAndWebViewInThePageColour) {
  open(true);
  // The loaded page sets no background of its own, so the colour given to the web view shows
  // through its empty body.
  ASSERT_TRUE(wait_until([&] { return !webkit_web_view_is_loading(view_); }));
  // Both backgrounds start white-ish; a wrong colour stays visible.
  PrewarmTarget target{hwnd(), [&](shell::Rgba c) -> shell::Status {
                         // The window is painted first, and a failure there is answered before the
                         // web view is touched.
                         if (auto status = platform::set_window_background(hwnd(), c); !status.ok()) return status;
                         on_ui([&] {
                           // GdkRGBA channels run from 0 to 1, so 30 becomes about 0.118. The
                           // divisor is a double because integer division would turn each channel
                           // below 255 into 0.
                           const GdkRGBA rgba{c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0};
                           webkit_web_view_set_background_color(view_, &rgba);
                         });
                         return {};
                       }};
  const auto status = prewarm_window(system_window_calls(), target, "#1e1e1e");
  ASSERT_TRUE(status.ok()) << status.error();

  const Geometry g = geometry();
  // Half of the 24-pixel border puts the first point in the middle of the strip: with the client
  // at x = 100 it is 112, while the web view starts at 124. The second point is the centre of the
  // client, well inside the web view.
  const int border_x = g.client.x + kBorder / 2, border_y = g.client.y + g.client.height / 2;
  const int view_x = g.client.x + g.client.width / 2, view_y = g.client.y + g.client.height / 2;
  Pixel border, view;
  const bool painted = wait_until([&] {
    border = screen_pixel(border_x, border_y);
    view = screen_pixel(view_x, view_y);
    // Hex 1e is 30, and the match is exact. A failed read gives -1 and so only prolongs the wait.
    return border.r == 30 && border.g == 30 && border.b == 30 && view.r == 30 && view.g == 30 && view.b == 30;
  });
  on_ui([] { maybe_screenshot("prewarm"); });
  EXPECT_TRUE(painted) << "window " << border.r << "," << border.g << "," << border.b << "; web view " << view.r
                       << "," << view.g << "," << view.b;

  // The dark-mode attribute asked the window manager for the dark frame.
  std::string variant;
  on_ui([&] {
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window_));
    GdkAtom type;
    gint format = 0, length = 0;
    guchar* data = nullptr;
    if (gdk_property_get(gdk, gdk_atom_intern_static_string("_GTK_THEME_VARIANT"),
                         gdk_atom_intern_static_string("UTF8_STRING"), 0, 64, FALSE, &type, &format, &length,
                         &data)) {
      // The length given back bounds the copy, so no terminator is relied on. The buffer belongs
      // to the caller and is freed here; if the property is absent, the string stays empty and the
      // check below fails.
      variant.assign(reinterpret_cast<char*>(data), static_cast<std::size_t>(length));
      g_free(data);
    }
  });
  EXPECT_EQ(variant, "dark");
}

}  // namespace
