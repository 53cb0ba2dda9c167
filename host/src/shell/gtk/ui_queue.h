// Closures posted to the GTK main loop from any thread, run in order of
// posting. After close() (the loop has ended) posts are refused and
// pending closures are dropped unrun.
#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace lumaroc::shell::gtk {

class UiQueue {
 public:
  UiQueue() = default;
  UiQueue(const UiQueue&) = delete;
  UiQueue& operator=(const UiQueue&) = delete;
  ~UiQueue();

  // False when the queue is closed (the closure is dropped).
  bool post(std::function<void()> closure);
  // UI thread only.
  void close();

 private:
  static int drain(void* self);

  std::mutex mutex_;
  std::deque<std::function<void()>> pending_;  // guarded by mutex_
  unsigned source_ = 0;                        // guarded by mutex_; 0: none scheduled
  bool closed_ = false;                        // guarded by mutex_
};

}  // namespace lumaroc::shell::gtk
