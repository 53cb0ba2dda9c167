// GLib implementation of the UI-thread hand-off. Closures wait in a queue
// guarded by std::mutex and are run by one GSource that lives as long as
// the process; other threads only wake the context. Nothing GLib allocates
// is thus created on one thread and freed on another, and every hand-off
// goes through locks that ThreadSanitizer sees (it does not see GLib's own).
// Once the UI thread has ended, the queue refuses work, so no thread waits
// for a loop that will not run again.
#include "platform/ui_thread.h"

#include <glib.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace lumaroc::platform {
namespace {

struct Queue {
  std::mutex mutex;
  std::deque<std::function<void()>> closures;  // guarded by mutex
  bool ended = false;                          // guarded by mutex
  GMainContext* context = nullptr;             // set once, with the source
  std::atomic<std::thread::id> ui_thread{};    // none until claimed
};

// Never destroyed: closures may still be posted while the process exits.
Queue& queue() {
  static auto* q = new Queue;
  return *q;
}

bool pending() {
  Queue& q = queue();
  std::lock_guard lock(q.mutex);
  return !q.closures.empty();
}

gboolean prepare(GSource*, gint* timeout) {
  *timeout = -1;
  return pending() ? TRUE : FALSE;
}

gboolean check(GSource*) { return pending() ? TRUE : FALSE; }

// Runs one closure at a time, taken under the lock and run outside it, so a
// closure may post again or run a nested main loop (the source may recurse).
gboolean dispatch(GSource*, GSourceFunc, gpointer) {
  Queue& q = queue();
  for (;;) {
    std::function<void()> closure;
    {
      std::lock_guard lock(q.mutex);
      if (q.closures.empty()) break;
      closure = std::move(q.closures.front());
      q.closures.pop_front();
    }
    closure();
  }
  return G_SOURCE_CONTINUE;
}

GSourceFuncs source_funcs = {prepare, check, dispatch, nullptr, nullptr, nullptr};

// The one source, attached to the default main context on first use.
GMainContext* attached_context() {
  static std::once_flag once;
  std::call_once(once, [] {
    GMainContext* ctx = g_main_context_default();
    GSource* source = g_source_new(&source_funcs, sizeof(GSource));
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_can_recurse(source, TRUE);
    g_source_set_name(source, "lumaroc ui queue");
    g_source_attach(source, ctx);  // the context keeps it for the process's life
    g_source_unref(source);
    queue().context = ctx;
  });
  return queue().context;
}

}  // namespace

void claim_ui_thread() {
  // The default context (its wake-up descriptor included) and our source are
  // made here, on the thread that will iterate them, before any other thread
  // can post.
  attached_context();
  queue().ui_thread.store(std::this_thread::get_id());
}

bool is_ui_thread() {
  const std::thread::id claimed = queue().ui_thread.load();
  if (claimed != std::thread::id{}) return claimed == std::this_thread::get_id();
  return g_main_context_is_owner(g_main_context_default()) != FALSE;
}

bool post_to_ui_thread(std::function<void()> fn) {
  GMainContext* ctx = attached_context();
  {
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    if (q.ended) return false;
    q.closures.push_back(std::move(fn));
  }
  g_main_context_wakeup(ctx);
  return true;
}

bool run_on_ui_thread(const std::function<void()>& fn) {
  if (is_ui_thread()) {
    fn();
    return true;
  }
  // No UI thread named (a program without one): whoever can take the
  // context is the UI thread for this call.
  GMainContext* ctx = g_main_context_default();
  if (queue().ui_thread.load() == std::thread::id{} && g_main_context_acquire(ctx)) {
    fn();
    g_main_context_release(ctx);
    return true;
  }
  struct Done {
    std::mutex m;
    std::condition_variable cv;
    bool finished = false;  // guarded by m: the closure is gone, run or dropped
    bool ran = false;       // guarded by m
  };
  // Wakes the waiter when the closure is destroyed, so a closure dropped by
  // end_ui_thread() releases it as surely as one that ran.
  struct Finish {
    explicit Finish(std::shared_ptr<Done> d) : done(std::move(d)) {}
    Finish(const Finish&) = delete;
    Finish& operator=(const Finish&) = delete;
    std::shared_ptr<Done> done;
    ~Finish() {
      std::lock_guard lock(done->m);
      done->finished = true;
      done->cv.notify_one();
    }
  };
  auto done = std::make_shared<Done>();
  const bool posted = post_to_ui_thread([&fn, done, finish = std::make_shared<Finish>(done)] {
    fn();
    std::lock_guard lock(done->m);
    done->ran = true;
  });
  if (!posted) return false;
  std::unique_lock lock(done->m);
  done->cv.wait(lock, [&] { return done->finished; });
  return done->ran;
}

void end_ui_thread() {
  std::deque<std::function<void()>> dropped;
  {
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    q.ended = true;
    dropped.swap(q.closures);
  }
  // Destroyed outside the lock: a dropped closure may wake a waiter or
  // break a promise, whose owner may post again.
}

int run_beside_main_loop(const std::function<int()>& body) {
  struct Run {
    const std::function<int()>* body;
    std::unique_ptr<GMainLoop, decltype(&g_main_loop_unref)> loop;
    int rc = 1;
    std::thread worker;
  } run{&body, {g_main_loop_new(nullptr, FALSE), &g_main_loop_unref}, 1, {}};
  claim_ui_thread();
  g_idle_add(
      [](gpointer data) -> gboolean {
        auto* r = static_cast<Run*>(data);
        r->worker = std::thread([r] {
          r->rc = (*r->body)();
          // Quit from the loop's own thread: the loop object is GLib's.
          post_to_ui_thread([r] { g_main_loop_quit(r->loop.get()); });
        });
        return G_SOURCE_REMOVE;
      },
      &run);
  g_main_loop_run(run.loop.get());
  end_ui_thread();
  run.worker.join();
  return run.rc;
}

}  // namespace lumaroc::platform
