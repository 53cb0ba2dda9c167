// The UI thread of the Wine tests (the test program's main thread): test
// windows owned by it, and the message pumping that a worker's window calls
// and posted closures wait for, as the reader's event loop does.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <future>

namespace lumaroc::wine_test {

// An overlapped, visible window of the test class (white background),
// destroyed with this object.
class TestWindow {
 public:
  TestWindow(int x, int y, int width, int height);
  ~TestWindow();
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;
  HWND hwnd() const { return hwnd_; }

 private:
  HWND hwnd_ = nullptr;
};

// Waits (handling messages) until the window manager has taken the new
// window (it has activated it), its rectangle is `expected` when given, and
// it has stopped changing: a window manager that frames a window late would
// otherwise undo changes made before. A busy machine can hold the framing
// back past any quiet spell, hence the expected rectangle where it is known.
void wait_until_settled(HWND hwnd, const RECT* expected = nullptr);

// Handles this thread's messages (and posted closures) for `duration`.
void pump_for(std::chrono::milliseconds duration);

// Handles this thread's messages until `future` is ready, then answers it.
void pump_until_ready(std::future<void>& future);
template <class T>
T pump_until(std::future<T>& future) {
  while (future.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) pump_for(std::chrono::milliseconds(5));
  return future.get();
}

// From a worker: runs `fn` on the UI thread through its message queue and
// returns when it has run (throws what it threw).
void run_on_ui_and_wait(const std::function<void()>& fn);

RECT window_rect(HWND hwnd);
DWORD style_of(HWND hwnd);
DWORD ex_style_of(HWND hwnd);

}  // namespace lumaroc::wine_test
