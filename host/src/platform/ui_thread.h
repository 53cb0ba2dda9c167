// Runs window code on the UI thread (the thread that owns GLib's default
// main context) and waits for it, the way a Win32 call made from another
// thread waits for the window's thread to process its message.
#pragma once

#include <functional>

namespace lumaroc::platform {

// True on the thread that owns the default main context (or could take it).
bool is_ui_thread();

// Queues fn to run on the UI thread and returns at once. Closures run in the
// order they were posted, from any thread, once the default main context is
// iterated.
void post_to_ui_thread(std::function<void()> fn);

// Calls fn on the UI thread: directly when already there, otherwise through
// the queue of post_to_ui_thread, and returns when fn has run.
void run_on_ui_thread(const std::function<void()>& fn);

// For programs whose work runs off the UI thread, as commands do (tests,
// benchmarks): runs the default main loop on this thread and `body` on a
// new thread started from inside the loop, so the loop owns the context
// before `body` hands it work; returns `body`'s result once it has ended.
int run_beside_main_loop(const std::function<int()>& body);

}  // namespace lumaroc::platform
