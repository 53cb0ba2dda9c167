// Test windows and the UI thread's message loop for the Wine tests.
#include "message_loop.h"

#include <memory>

namespace lumaroc::wine_test {
namespace {

// Creates the test windows and keeps the UI thread's message queue moving while tests wait. On a
// worker, run_on_ui_and_wait posts a heap-allocated closure to that thread and blocks; pump_for,
// on which the other waits are built, takes it from the queue, runs it and frees it. The UI thread
// must therefore be pumping while a worker waits, or the worker stays blocked.
constexpr UINT kRunClosure = WM_APP + 1;
constexpr wchar_t kClassName[] = L"LumarocWineTest";

const DWORD ui_thread = GetCurrentThreadId();  // static initialisation runs on the main thread

ATOM test_class() {
  static const ATOM atom = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kClassName;
    return RegisterClassExW(&wc);
  }();
  return atom;
}

}  // namespace

TestWindow::TestWindow(int x, int y, int width, int height) {
  test_class();
  hwnd_ = CreateWindowExW(0, kClassName, L"Lumaroc", WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, width, height, nullptr,
                          nullptr, GetModuleHandleW(nullptr), nullptr);
  UpdateWindow(hwnd_);
  const RECT wanted{x, y, x + width, y + height};
  wait_until_settled(hwnd_, &wanted);
}

TestWindow::~TestWindow() {
  if (hwnd_ != nullptr) DestroyWindow(hwnd_);
  pump_for(std::chrono::milliseconds(20));
}

void pump_for(std::chrono::milliseconds duration) {
  const auto end = std::chrono::steady_clock::now() + duration;
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // A message posted to the thread has no window, so DispatchMessageW would deliver it
      // nowhere; it has to be caught here.
      if (msg.hwnd == nullptr && msg.message == kRunClosure) {
        std::unique_ptr<std::function<void()>> closure(reinterpret_cast<std::function<void()>*>(msg.lParam));
        (*closure)();
        continue;
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= end) return;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count();
    // Sleeps until input arrives or the time is up, so a posted closure need not wait for the full
    // duration.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left), QS_ALLINPUT);
  }
}

void wait_until_settled(HWND hwnd, const RECT* expected) {
  using namespace std::chrono;
  // One deadline covers all three waits; when it passes, the function returns without reporting
  // it.
  const auto deadline = steady_clock::now() + seconds(5);
  while (GetForegroundWindow() != hwnd && steady_clock::now() < deadline) pump_for(milliseconds(20));
  const auto is = [](const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  };
  while (expected != nullptr && !is(window_rect(hwnd), *expected) && steady_clock::now() < deadline) {
    pump_for(milliseconds(20));
  }
  RECT last = window_rect(hwnd);
  // A change of the rectangle restarts the 300 ms of quiet.
  auto stable_since = steady_clock::now();
  while (steady_clock::now() - stable_since < milliseconds(300) && steady_clock::now() < deadline) {
    pump_for(milliseconds(20));
    const RECT now = window_rect(hwnd);
    if (!is(now, last)) {
      last = now;
      stable_since = steady_clock::now();
    }
  }
}

void pump_until_ready(std::future<void>& future) {
  while (future.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) pump_for(std::chrono::milliseconds(5));
  future.get();
}

void run_on_ui_and_wait(const std::function<void()>& fn) {
  // Posting to itself and then waiting would block the one thread able to run the closure.
  if (GetCurrentThreadId() == ui_thread) {
    fn();
    return;
  }
  std::promise<void> done;
  std::future<void> result = done.get_future();
  // Captures by reference, which relies on result.get() below holding this frame until the closure
  // has reported. The catch keeps exceptions out of the message loop and hands them to the worker.
  auto closure = std::make_unique<std::function<void()>>([&] {
    try {
      fn();
      done.set_value();
    } catch (...) {
      done.set_exception(std::current_exception());
    }
  });
  // If posting fails, the unique_ptr still frees the closure. After a success the UI thread may
  // already have deleted it, so nothing here may touch it beyond giving up the pointer.
  if (!PostThreadMessageW(ui_thread, kRunClosure, 0, reinterpret_cast<LPARAM>(closure.get()))) {
    throw std::future_error(std::future_errc::broken_promise);
  }
  closure.release();  // the UI thread owns it now
  result.get();
}

RECT window_rect(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

DWORD style_of(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)); }
DWORD ex_style_of(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE)); }

}  // namespace lumaroc::wine_test
