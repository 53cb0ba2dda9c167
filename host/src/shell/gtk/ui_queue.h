// Closures posted to the GTK main loop from any thread, run in order of
// posting. After close() (the loop has ended) posts are refused and
// pending closures are dropped unrun.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace lumaroc::shell::gtk {

class UiQueue {
 public:
  UiQueue();
  UiQueue(const UiQueue&) = delete;
  UiQueue& operator=(const UiQueue&) = delete;
  ~UiQueue();

  // False when the queue is closed (the closure is dropped).
  bool post(std::function<void()> closure);
  // UI thread only.
  void close();

 private:
  struct State {
    std::mutex mutex;
    std::deque<std::function<void()>> pending;  // guarded by mutex
    bool scheduled = false;                     // guarded by mutex: a drain is on the UI queue
    bool closed = false;                        // guarded by mutex
  };
  static void drain(const std::shared_ptr<State>& state);

  // Shared with the drain on the UI queue, which may run after this object
  // is gone and then finds it closed.
  std::shared_ptr<State> state_;
};

}  // namespace lumaroc::shell::gtk
