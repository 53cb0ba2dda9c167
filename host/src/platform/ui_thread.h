// Runs window code on the UI thread (the thread that owns GLib's default
// main context) and waits for it, the way a Win32 call made from another
// thread waits for the window's thread to process its message.
#pragma once

#include <cassert>
#include <functional>

namespace lumaroc::platform {

// Names the calling thread as the UI thread for the rest of the process
// (the thread that initialises the toolkit and runs its loop).
void claim_ui_thread();

// True on the claimed UI thread; before a claim, on the thread that owns
// the default main context.
bool is_ui_thread();

// Queues fn to run on the UI thread and returns at once. Closures run in the
// order they were posted, from any thread, once the default main context is
// iterated. False (fn dropped unrun) once the UI thread has ended.
bool post_to_ui_thread(std::function<void()> fn);

// Calls fn on the UI thread: directly when already there, otherwise through
// the queue of post_to_ui_thread, and returns when fn has run. False when
// fn did not run because the UI thread has ended.
bool run_on_ui_thread(const std::function<void()>& fn);

// The one shutdown rule, called on the UI thread once its loop has ended for
// good: pending closures are dropped unrun (their waiters return false),
// later posts are refused, and work that other threads want done there is
// refused instead of waiting for a loop that will not run again.
void end_ui_thread();

// For programs whose work runs off the UI thread, as commands do (tests,
// benchmarks): runs the default main loop on this thread and `body` on a
// new thread started from inside the loop, so the loop owns the context
// before `body` hands it work; returns `body`'s result once it has ended.
int run_beside_main_loop(const std::function<int()>& body);

}  // namespace lumaroc::platform

// For functions that touch the toolkit's objects; checked in debug builds.
#define LUMAROC_ASSERT_UI_THREAD() assert(::lumaroc::platform::is_ui_thread())
