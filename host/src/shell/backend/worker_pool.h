// The worker pool for asynchronous commands. Each queued task gets a thread
// of its own when no idle one is free, so a task that waits (a timer, a
// future of the UI thread) never holds up another task.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace lumaroc::shell {

class WorkerPool {
 public:
  WorkerPool() = default;
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;
  // Drops tasks not yet started and joins the threads after their current
  // task.
  ~WorkerPool();

  void spawn(std::function<void()> task);

  // A wait that blocks the calling task only.
  static void sleep_for(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

  std::size_t thread_count() const;

 private:
  void work();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;  // guarded by mutex_
  std::vector<std::thread> threads_;         // guarded by mutex_
  std::size_t idle_ = 0;                     // guarded by mutex_
  bool stopping_ = false;                    // guarded by mutex_
};

}  // namespace lumaroc::shell
