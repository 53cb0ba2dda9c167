// Times toggle_fullscreen from call to answer on a real window, N round
// trips (2N toggles; N from the first argument, 20 by default), against the
// time the window really takes to change: the same window calls made
// directly, without the controller (styles, placement, position, repaint),
// in turns with the toggles. A connection of the benchmark's own to the X
// server watches the window's ConfigureNotify events, and a change lasts
// from its first call to the event that gives the window its new size (the
// monitor's on entry, the old one on exit). By design the answer waits 80 ms
// after the change, so the floor is the direct change plus those 80 ms: a
// controller that waits longer, or is slow to change the window, misses.
#include <gtk/gtk.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "app/fullscreen/fullscreen.h"
#include "platform/ui_thread.h"
#include "platform/window_calls.h"

// After our headers: Xlib defines macros (Status, None, Success) that they use as names.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

namespace {

using namespace lumaroc;
using Clock = std::chrono::steady_clock;

int round_trips = 20;
// The wait after the window has changed that every answer includes by design.
constexpr double kDesignedSettleMs = 80.0;

// Reads the window's size changes from the X server on a thread of its own.
class SizeWatcher {
 public:
  explicit SizeWatcher(::Window window) : display_(XOpenDisplay(nullptr)), window_(window) {
    if (display_ == nullptr) return;
    XSelectInput(display_, window_, StructureNotifyMask);
    XSync(display_, False);
    thread_ = std::thread([this] { loop(); });
  }
  ~SizeWatcher() {
    if (display_ == nullptr) return;
    stop_ = true;
    // An event of our own wakes the loop out of XNextEvent.
    XEvent wake{};
    wake.xclient.type = ClientMessage;
    wake.xclient.window = window_;
    wake.xclient.format = 32;
    XSendEvent(display_, window_, False, StructureNotifyMask, &wake);
    XFlush(display_);
    thread_.join();
    XCloseDisplay(display_);
  }
  bool ok() const { return display_ != nullptr; }

  // Expects the window at width × height from now on.
  void expect(int width, int height) {
    std::lock_guard lock(mutex_);
    want_w_ = width;
    want_h_ = height;
    reached_.reset();
  }
  // When the expected size arrived, waiting up to `limit` for it.
  std::optional<Clock::time_point> reached(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, limit, [&] { return reached_.has_value(); });
    return reached_;
  }

 private:
  void loop() {
    while (!stop_) {
      XEvent event;
      XNextEvent(display_, &event);
      const auto at = Clock::now();
      if (event.type != ConfigureNotify) continue;
      std::lock_guard lock(mutex_);
      if (!reached_ && event.xconfigure.width == want_w_ && event.xconfigure.height == want_h_) {
        reached_ = at;
        changed_.notify_all();
      }
    }
  }

  Display* display_;
  ::Window window_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable changed_;
  int want_w_ = 0, want_h_ = 0;
  std::optional<Clock::time_point> reached_;
};

// The controller's window calls without the controller: what any switch of
// this window to fullscreen and back has to do.
struct DirectSwitch {
  const platform::WindowCalls& calls = platform::system_window_calls();
  platform::HWND hwnd;
  platform::LONG_PTR style = 0, ex_style = 0;
  platform::WINDOWPLACEMENT placement{};

  // Of the window as it is now, windowed.
  void save() {
    style = calls.get_window_long_ptr(hwnd, platform::GWL_STYLE);
    ex_style = calls.get_window_long_ptr(hwnd, platform::GWL_EXSTYLE);
    placement = {};
    placement.length = sizeof placement;
    calls.get_window_placement(hwnd, &placement);
  }
  void enter() {
    save();
    // No frame, a popup; the window edge cleared.
    calls.set_window_long_ptr(hwnd, platform::GWL_STYLE, (style & 0x6F30FFFF) | 0x90000000);
    calls.set_window_long_ptr(hwnd, platform::GWL_EXSTYLE, ex_style & 0xFFFFFEFF);
    platform::MONITORINFO info{};
    info.cbSize = sizeof info;
    calls.get_monitor_info(calls.monitor_from_window(hwnd, platform::MONITOR_DEFAULTTONEAREST), &info);
    const auto& m = info.rcMonitor;
    calls.set_window_pos(hwnd, nullptr, m.left, m.top, m.right - m.left, m.bottom - m.top,
                         platform::SWP_NOACTIVATE | platform::SWP_FRAMECHANGED | platform::SWP_SHOWWINDOW);
    calls.update_window(hwnd);
  }
  void leave() {
    calls.set_window_long_ptr(hwnd, platform::GWL_STYLE, style);
    calls.set_window_long_ptr(hwnd, platform::GWL_EXSTYLE, ex_style);
    calls.set_window_placement(hwnd, &placement);
    calls.set_window_pos(hwnd, nullptr, 0, 0, 0, 0,
                         platform::SWP_NOSIZE | platform::SWP_NOMOVE | platform::SWP_NOZORDER |
                             platform::SWP_FRAMECHANGED | platform::SWP_SHOWWINDOW);
    calls.update_window(hwnd);
  }
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const auto n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int measure() {
  GtkWindow* window = nullptr;
  platform::run_on_ui_thread([&] {
    window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    gtk_window_set_default_size(window, 800, 600);
    gtk_widget_show_all(GTK_WIDGET(window));
  });
  for (int i = 0; i < 200; ++i) {  // let the window manager map it
    bool mapped = false;
    platform::run_on_ui_thread([&] { mapped = gtk_widget_get_mapped(GTK_WIDGET(window)); });
    if (mapped) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));

  ::Window xid = 0;
  int windowed_w = 0, windowed_h = 0, screen_w = 0, screen_h = 0;
  platform::run_on_ui_thread([&] {
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
    xid = gdk_x11_window_get_xid(gdk);
    windowed_w = gdk_window_get_width(gdk);
    windowed_h = gdk_window_get_height(gdk);
    GdkRectangle monitor;
    gdk_monitor_get_geometry(gdk_display_get_monitor_at_window(gdk_window_get_display(gdk), gdk), &monitor);
    screen_w = monitor.width;
    screen_h = monitor.height;
  });
  SizeWatcher watcher(xid);
  if (!watcher.ok()) {
    std::fprintf(stderr, "cannot open a second connection to the X server\n");
    return 1;
  }

  FullscreenStateMutex state;
  const fullscreen::ToggleRuntime runtime{
      [](const std::function<void()>& fn) { platform::run_on_ui_thread(fn); },
      [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); },
  };
  DirectSwitch direct{.hwnd = static_cast<platform::HWND>(window)};
  platform::run_on_ui_thread([&] { direct.save(); });
  std::vector<double> answer_ms, change_ms, direct_ms;
  // Waits for the expected size; milliseconds from `start`, or none.
  const auto change_since = [&](Clock::time_point start) -> std::optional<double> {
    const auto changed = watcher.reached(std::chrono::milliseconds(2000));
    if (!changed) return std::nullopt;
    return std::chrono::duration<double, std::milli>(*changed - start).count();
  };
  const int toggles = 2 * round_trips;
  for (int i = 0; i < toggles; ++i) {
    const bool entering = i % 2 == 0;
    const int want_w = entering ? screen_w : windowed_w, want_h = entering ? screen_h : windowed_h;
    watcher.expect(want_w, want_h);
    const auto start = Clock::now();
    auto answer = fullscreen::toggle_fullscreen(platform::system_window_calls(), static_cast<platform::HWND>(window),
                                                state, runtime);
    const auto answered = Clock::now();
    if (!answer.ok() || answer.value() != entering) {
      std::fprintf(stderr, "toggle %d answered wrongly\n", i);
      return 1;
    }
    const auto change = change_since(start);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));  // the page's cool-down
    // The same change made directly, back to the state the toggle left.
    watcher.expect(entering ? windowed_w : screen_w, entering ? windowed_h : screen_h);
    platform::run_on_ui_thread([&] { entering ? direct.leave() : direct.enter(); });
    if (!change) {
      std::fprintf(stderr, "toggle %d: the window never reached %s size\n", i, entering ? "the monitor's" : "its old");
      return 1;
    }
    if (!watcher.reached(std::chrono::milliseconds(2000))) {
      std::fprintf(stderr, "toggle %d: the direct change back never reached its size\n", i);
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    watcher.expect(want_w, want_h);
    const auto direct_start = Clock::now();
    platform::run_on_ui_thread([&] { entering ? direct.enter() : direct.leave(); });
    const auto direct_change = change_since(direct_start);
    if (!direct_change) {
      std::fprintf(stderr, "direct change %d: the window never reached its new size\n", i);
      return 1;
    }
    answer_ms.push_back(std::chrono::duration<double, std::milli>(answered - start).count());
    change_ms.push_back(*change);
    direct_ms.push_back(*direct_change);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
  }
  std::printf("toggle_fullscreen on a plain window, %d round trips (%d toggles); call to answer / to the new size "
              "at the X server / the same change made directly, ms:",
              round_trips, toggles);
  for (int i = 0; i < toggles; ++i) std::printf(" %.1f/%.1f/%.1f", answer_ms[i], change_ms[i], direct_ms[i]);
  const double answer = median(answer_ms), floor = median(direct_ms) + kDesignedSettleMs;
  std::printf("\nfigure toggle_fullscreen_answer = %.2f ms\n", answer);
  std::printf("figure toggle_fullscreen_answer_max = %.2f ms\n", *std::max_element(answer_ms.begin(), answer_ms.end()));
  std::printf("figure toggle_fullscreen_window_change = %.2f ms\n", median(change_ms));
  std::printf("figure direct_window_change = %.2f ms\n", median(direct_ms));
  std::printf("ratio toggle_fullscreen_over_change_and_settle = %.3f (goal ≤ 1.25)\n", answer / floor);
  platform::run_on_ui_thread([&] { gtk_widget_destroy(GTK_WIDGET(window)); });
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  if (argc > 1) round_trips = std::max(1, std::atoi(argv[1]));
  return platform::run_beside_main_loop(measure);
}
