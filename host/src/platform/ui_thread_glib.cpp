// GLib implementation of the UI-thread hand-off. The queue and the wake-up
// use std::mutex and std::condition_variable so that the hand-off is visible
// to ThreadSanitizer, which does not see GLib's own futex-based locks.
#include "platform/ui_thread.h"

#include <glib.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace lumaroc::platform {
namespace {

struct Call {
  const std::function<void()>* fn;
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
};

std::mutex queue_mutex;
std::deque<Call*> queue;

gboolean drain(gpointer) {
  for (;;) {
    Call* call = nullptr;
    {
      std::lock_guard lock(queue_mutex);
      if (queue.empty()) break;
      call = queue.front();
      queue.pop_front();
    }
    (*call->fn)();
    {
      std::lock_guard lock(call->m);
      call->done = true;
      call->cv.notify_one();
    }
  }
  return G_SOURCE_REMOVE;
}

}  // namespace

bool is_ui_thread() { return g_main_context_is_owner(g_main_context_default()); }

void run_on_ui_thread(const std::function<void()>& fn) {
  GMainContext* ctx = g_main_context_default();
  if (g_main_context_is_owner(ctx)) {
    fn();
    return;
  }
  // No loop runs yet (start-up, or a program without one): whoever can take
  // the context is the UI thread for this call.
  if (g_main_context_acquire(ctx)) {
    fn();
    g_main_context_release(ctx);
    return;
  }
  Call call{&fn, {}, {}, false};
  {
    std::lock_guard lock(queue_mutex);
    queue.push_back(&call);
  }
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(source, drain, nullptr, nullptr);
  g_source_attach(source, ctx);
  g_source_unref(source);
  std::unique_lock lock(call.m);
  call.cv.wait(lock, [&] { return call.done; });
}

int run_beside_main_loop(const std::function<int()>& body) {
  struct Run {
    const std::function<int()>* body;
    std::unique_ptr<GMainLoop, decltype(&g_main_loop_unref)> loop;
    int rc = 1;
    std::thread worker;
  } run{&body, {g_main_loop_new(nullptr, FALSE), &g_main_loop_unref}, 1, {}};
  g_idle_add(
      [](gpointer data) -> gboolean {
        auto* r = static_cast<Run*>(data);
        r->worker = std::thread([r] {
          r->rc = (*r->body)();
          g_main_loop_quit(r->loop.get());
        });
        return G_SOURCE_REMOVE;
      },
      &run);
  g_main_loop_run(run.loop.get());
  run.worker.join();
  return run.rc;
}

}  // namespace lumaroc::platform
