// UiQueue: one drain on the platform's UI queue empties this queue; it is
// scheduled when the first closure arrives on an empty queue.
#include "shell/gtk/ui_queue.h"

#include <utility>

#include "platform/ui_thread.h"

namespace lumaroc::shell::gtk {

UiQueue::UiQueue() : state_(std::make_shared<State>()) {}

UiQueue::~UiQueue() { close(); }

bool UiQueue::post(std::function<void()> closure) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  if (state_->closed) return false;
  state_->pending.push_back(std::move(closure));
  if (!state_->scheduled) {
    state_->scheduled = true;
    platform::post_to_ui_thread([state = state_] { drain(state); });
  }
  return true;
}

void UiQueue::close() {
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->closed = true;
    dropped.swap(state_->pending);
  }
  // Destroyed outside the lock: a dropped closure may own futures' promises.
}

void UiQueue::drain(const std::shared_ptr<State>& state) {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard<std::mutex> lock(state->mutex);
    batch.swap(state->pending);
    state->scheduled = false;
  }
  for (auto& closure : batch) closure();
}

}  // namespace lumaroc::shell::gtk
