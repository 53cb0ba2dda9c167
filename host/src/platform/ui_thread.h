// Runs window code on the UI thread (the thread that owns GLib's default
// main context) and waits for it, the way a Win32 call made from another
// thread waits for the window's thread to process its message.
#pragma once

#include <functional>

namespace lumaroc::platform {

// True on the thread that owns the default main context (or could take it).
bool is_ui_thread();

// Calls fn on the UI thread: directly when already there, otherwise through
// an idle source of the default main context, and returns when fn has run.
// Calls from one thread run in the order they were made.
void run_on_ui_thread(const std::function<void()>& fn);

// For programs whose work runs off the UI thread, as commands do (tests,
// benchmarks): runs the default main loop on this thread and `body` on a
// new thread started from inside the loop, so the loop owns the context
// before `body` hands it work; returns `body`'s result once it has ended.
int run_beside_main_loop(const std::function<int()>& body);

}  // namespace lumaroc::platform
