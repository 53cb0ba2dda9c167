// Toggles on worker threads racing flag reads on the UI thread and prewarm
// calls on other workers, on a real window: every call answers, nothing
// deadlocks, and the flag ends where the successful toggles put it. Built
// with ThreadSanitizer too (scripts/tsan.sh).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>
#include <vector>

#include "desktop_support.h"
#include "app/fullscreen/prewarm.h"
#include "platform/background.h"
#include "platform/window_calls.h"

using namespace lumaroc;
using namespace lumaroc::testing;

namespace {

// The counters are atomic because the UI thread raises them while the test thread owns the struct.
// The state is only borrowed, so it has to outlive the timeout source that uses this reader.
struct UiReader {
  FullscreenStateMutex* state;
  std::atomic<int> reads{0};
  std::atomic<int> failures{0};
};

gboolean read_flag_on_ui(gpointer data) {
  auto* reader = static_cast<UiReader*>(data);
  if (!fullscreen::get_fullscreen_state(*reader->state).ok()) reader->failures++;
  reader->reads++;
  // Continuing keeps the timer firing until the test removes the source by its id.
  return G_SOURCE_CONTINUE;
}

TEST(Race, TogglesStateReadsAndPrewarmsNeitherRaceNorDeadlock) {
  GtkWindow* window = nullptr;
  on_ui([&] {
    window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    gtk_window_set_default_size(window, 480, 320);
    gtk_widget_show_all(GTK_WIDGET(window));
  });
  ASSERT_TRUE(wait_until([&] { return gtk_widget_get_mapped(GTK_WIDGET(window)); }));
  const auto hwnd = static_cast<platform::HWND>(window);

  FullscreenStateMutex state;
  UiReader reader{&state};
  guint source = 0;
  // The source keeps a pointer to the local reader, so it has to be removed before this test
  // returns.
  on_ui([&] { source = g_timeout_add(2, read_flag_on_ui, &reader); });

  std::atomic<int> switched{0}, refused{0}, other_errors{0}, prewarm_errors{0};
  std::vector<std::future<void>> tasks;
  for (int t = 0; t < 2; ++t) {
    tasks.push_back(std::async(std::launch::async, [&] {
      for (int i = 0; i < 8; ++i) {
        auto answer = toggle(window, state);
        if (answer.ok()) {
          switched++;
        } else if (answer.error() == fullscreen::kSwitchBusy) {
          // With two workers toggling one state, a refusal is an expected answer and not an error.
          // It still uses up one of the eight tries; the pause spaces the next try out, as a
          // switch holds the state busy for its whole settle delay.
          refused++;
          std::this_thread::sleep_for(std::chrono::milliseconds(15));
        } else {
          other_errors++;
        }
      }
    }));
  }
  for (int t = 0; t < 2; ++t) {
    // The loop variable is captured by value, since it changes while the task may still be
    // starting; everything else outlives the tasks and is taken by reference.
    tasks.push_back(std::async(std::launch::async, [&, t] {
      PrewarmTarget target{hwnd, [&](shell::Rgba c) { return platform::set_window_background(hwnd, c); }};
      for (int i = 0; i < 40; ++i) {
        // The two workers start on opposite colours and alternate, so hex and rgb() parsing both
        // run, and the window is repainted in changing colours.
        const char* color = (i + t) % 2 == 0 ? "#1e1e1e" : "rgb(255, 255, 255)";
        if (!prewarm_window(platform::system_window_calls(), target, color).ok()) prewarm_errors++;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }));
  }
  // The wait has a limit because the destructor of a future from std::async blocks until its task
  // ends: a plain failed assertion would hang here. The 120 s count for each task in turn.
  for (auto& task : tasks) {
    if (task.wait_for(std::chrono::seconds(120)) != std::future_status::ready) {
      std::fprintf(stderr, "deadlock: a command did not answer within 120 s\n");
      std::abort();  // threads that never end cannot be joined
    }
  }

  // Removal runs on the thread that runs the callback, so no read can be halfway through; after it
  // the counters are final and the reader may go out of scope.
  on_ui([&] { g_source_remove(source); });
  EXPECT_EQ(other_errors.load(), 0);
  EXPECT_EQ(prewarm_errors.load(), 0);
  EXPECT_EQ(reader.failures.load(), 0);
  EXPECT_GT(reader.reads.load(), 0);
  // Two workers with eight tries each give 16 answers, each either a switch or a refusal once
  // other errors are ruled out.
  EXPECT_EQ(switched.load() + refused.load(), 16);
  EXPECT_GT(switched.load(), 0);
  auto flag = fullscreen::get_fullscreen_state(state);
  ASSERT_TRUE(flag.ok());
  // The flag starts false and each successful toggle flips it, so it must equal the parity of the
  // count: 5 switches leave it true, 6 leave it false.
  EXPECT_EQ(flag.value(), switched.load() % 2 == 1);
  if (flag.value()) {
    ASSERT_TRUE(toggle(window, state).ok());
  }
  on_ui([&] { gtk_widget_destroy(GTK_WIDGET(window)); });
}

}  // namespace
