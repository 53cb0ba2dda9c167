// The hand-off to the UI thread and its one shutdown rule: a thread waiting
// for the UI thread is released when that thread ends, and later work is
// refused instead of waiting for a loop that will not run again.
// Threaded: also run under ThreadSanitizer.
#include <gtest/gtest.h>
#include <glib.h>

#include <atomic>
#include <future>
#include <thread>

#include "platform/ui_thread.h"

namespace lumaroc::platform {
namespace {

// One story in one test: the UI thread is claimed and ended once per process.
TEST(UiThread, WaitersAreReleasedAndLaterWorkRefusedOnceTheUiThreadEnds) {
  claim_ui_thread();
  ASSERT_TRUE(is_ui_thread());

  // While the loop runs, a call from another thread runs there, in order.
  std::atomic<int> step{0};
  auto first = std::async(std::launch::async, [&] {
    EXPECT_FALSE(is_ui_thread());
    return run_on_ui_thread([&] {
      EXPECT_TRUE(is_ui_thread());
      step = 1;
    });
  });
  while (step.load() != 1) g_main_context_iteration(nullptr, TRUE);
  EXPECT_TRUE(first.get());

  // A call made while the loop no longer runs waits until the UI thread
  // ends, then returns false without having run.
  std::atomic<bool> ran_late{false};
  auto late = std::async(std::launch::async, [&] { return run_on_ui_thread([&] { ran_late = true; }); });
  while (g_main_context_pending(nullptr) == FALSE) std::this_thread::yield();  // the call is queued
  end_ui_thread();
  EXPECT_FALSE(late.get());
  EXPECT_FALSE(ran_late.load());

  // After the end: posts are refused, other threads get false at once, and
  // the UI thread itself still runs its own calls directly.
  EXPECT_FALSE(post_to_ui_thread([] { ADD_FAILURE() << "ran after the end"; }));
  EXPECT_FALSE(std::async(std::launch::async, [] { return run_on_ui_thread([] {}); }).get());
  bool ran_here = false;
  EXPECT_TRUE(run_on_ui_thread([&] { ran_here = true; }));
  EXPECT_TRUE(ran_here);
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

}  // namespace
}  // namespace lumaroc::platform
