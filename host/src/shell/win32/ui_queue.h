// Closures posted to the UI thread's message loop from any thread, run in
// order of posting. After close() (the loop has ended) posts are refused
// and pending closures are dropped unrun.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <mutex>

namespace lumaroc::shell::win32 {

class UiQueue {
 public:
  static constexpr UINT kDrainMessage = WM_APP + 0x40;

  // `target` is a window of the UI thread whose procedure calls drain()
  // on kDrainMessage.
  explicit UiQueue(HWND target) : target_(target) {}
  UiQueue(const UiQueue&) = delete;
  UiQueue& operator=(const UiQueue&) = delete;

  // False when the queue is closed (the closure is dropped).
  bool post(std::function<void()> closure);
  // UI thread only.
  void drain();
  void close();

 private:
  HWND target_;
  std::mutex mutex_;
  std::deque<std::function<void()>> pending_;  // guarded by mutex_
  bool scheduled_ = false;                     // guarded by mutex_
  bool closed_ = false;                        // guarded by mutex_
};

}  // namespace lumaroc::shell::win32
