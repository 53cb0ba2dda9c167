// Times toggle_fullscreen from call to answer on a real window, N round
// trips (2N toggles; N from the first argument, 20 by default), against the 80 ms settle delay that every toggle
// waits out: prints each toggle's time and the ratio of the median to that
// floor.
#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "app/fullscreen/fullscreen.h"
#include "platform/ui_thread.h"
#include "platform/window_calls.h"

namespace {

using namespace lumaroc;
using Clock = std::chrono::steady_clock;

// Set in main before measuring starts and never below 1, which the median's index half - 1 relies
// on.
int round_trips = 20;

// Window calls go through run_on_ui_thread while the waits and the clock stay on this thread. The
// closures capture locals by reference and their results are read straight after, so each must
// have run before the call returns.
int measure() {
  GtkWindow* window = nullptr;
  platform::run_on_ui_thread([&] {
    window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    gtk_window_set_default_size(window, 800, 600);
    gtk_widget_show_all(GTK_WIDGET(window));
  });
  // Polls up to 200 times, 10 ms apart, so about two seconds, then goes on either way.
  for (int i = 0; i < 200; ++i) {  // let the window manager map it
    bool mapped = false;
    platform::run_on_ui_thread([&] { mapped = gtk_widget_get_mapped(GTK_WIDGET(window)); });
    if (mapped) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // GTK's mapped flag can be set before the window manager has finished placing the window, hence
  // the extra wait.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));

  FullscreenStateMutex state;
  // The sleep is a real one, so the settle delay is part of every measured time.
  const fullscreen::ToggleRuntime runtime{
      [](const std::function<void()>& fn) { platform::run_on_ui_thread(fn); },
      [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); },
  };
  std::vector<double> ms;
  // An even count leaves the window as it began, out of fullscreen.
  const int toggles = 2 * round_trips;
  for (int i = 0; i < toggles; ++i) {
    const auto start = Clock::now();
    auto answer = fullscreen::toggle_fullscreen(platform::system_window_calls(), static_cast<platform::HWND>(window),
                                                state, runtime);
    const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // The answer is the new state: toggle 0 enters and must give true, toggle 1 leaves and must
    // give false.
    if (!answer.ok() || answer.value() != (i % 2 == 0)) {
      std::fprintf(stderr, "toggle %d answered wrongly\n", i);
      return 1;
    }
    ms.push_back(elapsed);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));  // the page's cool-down
  }
  const double floor_ms = static_cast<double>(fullscreen::kSettleDelay.count());
  std::vector<double> sorted = ms;
  std::sort(sorted.begin(), sorted.end());
  const auto half = static_cast<std::size_t>(round_trips);
  // The count is even, so the two middle values are averaged: 20 round trips give 40 times, and
  // the median uses indexes 19 and 20.
  const double median = (sorted[half - 1] + sorted[half]) / 2;
  double mean = 0;
  for (double v : ms) mean += v;
  mean /= static_cast<double>(ms.size());
  std::printf("toggle_fullscreen call to answer, %d round trips (%d toggles), ms:", round_trips, toggles);
  for (double v : ms) std::printf(" %.1f", v);
  std::printf("\nmin %.2f  median %.2f  mean %.2f  max %.2f  (floor %.0f)\n", sorted.front(), median, mean,
              sorted.back(), floor_ms);
  // A median of 84 ms over the 80 ms floor prints 1.050.
  std::printf("ratio toggle_fullscreen_median_over_floor = %.3f (goal ≤ 1.25)\n", median / floor_ms);
  std::printf("figure toggle_fullscreen_max_over_floor = %.3f ×\n", sorted.back() / floor_ms);
  platform::run_on_ui_thread([&] { gtk_widget_destroy(GTK_WIDGET(window)); });
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  // atoi gives 0 for text that is not a number, which max raises to one round trip.
  if (argc > 1) round_trips = std::max(1, std::atoi(argv[1]));
  return platform::run_beside_main_loop(measure);
}
