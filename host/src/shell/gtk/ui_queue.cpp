// UiQueue: one idle source drains the queue; it is scheduled when the first
// closure arrives on an empty queue.
#include "shell/gtk/ui_queue.h"

#include <glib.h>

#include <utility>

namespace lumaroc::shell::gtk {

UiQueue::~UiQueue() { close(); }

bool UiQueue::post(std::function<void()> closure) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (closed_) return false;
  pending_.push_back(std::move(closure));
  if (source_ == 0) source_ = g_idle_add_full(G_PRIORITY_DEFAULT, &UiQueue::drain, this, nullptr);
  return true;
}

void UiQueue::close() {
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
    if (source_ != 0) g_source_remove(source_);
    source_ = 0;
    dropped.swap(pending_);
  }
  // Destroyed outside the lock: a dropped closure may own futures' promises.
}

int UiQueue::drain(void* data) {
  auto* self = static_cast<UiQueue*>(data);
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard<std::mutex> lock(self->mutex_);
    batch.swap(self->pending_);
    self->source_ = 0;
  }
  for (auto& closure : batch) closure();
  return G_SOURCE_REMOVE;
}

}  // namespace lumaroc::shell::gtk
